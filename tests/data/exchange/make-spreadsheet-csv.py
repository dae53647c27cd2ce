#!/usr/bin/env python3
"""Makes the CSV fixtures of cue stacks as a spreadsheet program writes them.

A small sheet of two stacks (typed cells: numbers, text with a comma, a double quote and a line
break, text timers, TRUE/FALSE booleans) is written as a flat OpenDocument spreadsheet and saved
by LibreOffice Calc (headless) through its "Text CSV" filter:

  libreoffice-text-csv.csv   comma, double quote, UTF-8, "Quote all text cells" off
  libreoffice-quoted-lf.csv  the same with "Quote all text cells" on
  libreoffice-utf8-bom.csv   the default output with the byte-order mark in front, as Excel's
                             "CSV UTF-8" writes it (this LibreOffice has no BOM option)

Needs libreoffice-calc-nogui. Run from anywhere; writes beside this script.
"""
import os
import pathlib
import shutil
import subprocess
import tempfile

HERE = pathlib.Path(__file__).resolve().parent

ROWS = [
    [("s", "Cue Stack"), ("s", "#"), ("s", "Description"), ("s", "LX"), ("s", "Timer"),
     ("s", "Strikethrough")],
    [("s", "Main"), ("n", 1), ("s", "Walk-in, music"), ("s", "LX 1"), ("s", "0:30"), ("b", False)],
    [("s", "Main"), ("n", 2), ("s", 'Say "hi"'), None, ("s", "1:00:00"), ("b", True)],
    [("s", "Main"), ("n", 3), ("s", "Two\nlines"), ("s", "LX 3"), None, ("b", False)],
    [("s", "Encore"), ("n", 1), ("s", "Bows \u2728"), None, ("s", "0:10"), ("b", False)],
]


def escape(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace('"', "&quot;")


def cell(value):
    if value is None:
        return "<table:table-cell/>"
    kind, content = value
    if kind == "n":
        return (f'<table:table-cell office:value-type="float" office:value="{content}">'
                f"<text:p>{content}</text:p></table:table-cell>")
    if kind == "b":
        word = "true" if content else "false"
        return (f'<table:table-cell table:style-name="ce1" office:value-type="boolean" '
                f'office:boolean-value="{word}">'
                f"<text:p>{word.upper()}</text:p></table:table-cell>")
    paragraphs = "".join(f"<text:p>{escape(line)}</text:p>" for line in content.split("\n"))
    return f'<table:table-cell office:value-type="string">{paragraphs}</table:table-cell>'


def flat_ods():
    rows = "".join("<table:table-row>" + "".join(cell(v) for v in row) + "</table:table-row>"
                   for row in ROWS)
    return f"""<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
  xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
  xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
  xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
  xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"
  office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:automatic-styles>
<number:boolean-style style:name="N99"><number:boolean/></number:boolean-style>
<style:style style:name="ce1" style:family="table-cell" style:data-style-name="N99"/>
</office:automatic-styles>
<office:body><office:spreadsheet><table:table table:name="Cues">{rows}</table:table>
</office:spreadsheet></office:body></office:document>
"""


def convert(source, options, work):
    out = work / "out"
    out.mkdir(exist_ok=True)
    profile = (work / "profile").as_uri()
    subprocess.run(["soffice", f"-env:UserInstallation={profile}", "--headless",
                    "--convert-to", f"csv:Text - txt - csv (StarCalc):{options}",
                    "--outdir", str(out), str(source)], check=True, capture_output=True)
    return (out / (source.stem + ".csv")).read_bytes()


def main():
    with tempfile.TemporaryDirectory() as tmp:
        work = pathlib.Path(tmp)
        source = work / "cues.fods"
        source.write_text(flat_ods(), encoding="utf-8")
        plain = convert(source, "44,34,76,1,,0,false", work)
        quoted = convert(source, "44,34,76,1,,0,true", work)
    (HERE / "libreoffice-text-csv.csv").write_bytes(plain)
    (HERE / "libreoffice-quoted-lf.csv").write_bytes(quoted)
    (HERE / "libreoffice-utf8-bom.csv").write_bytes(b"\xef\xbb\xbf" + plain)


if __name__ == "__main__":
    main()
