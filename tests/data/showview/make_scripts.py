#!/usr/bin/python3
"""Makes the demo-script Word documents the Show View content tests read.

Run from anywhere: ./make_scripts.py writes the .docx files beside itself. It needs Debian's
python3-docx and libreoffice-writer-nogui (soffice); the tests only read the committed files.
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

from docx import Document
from docx.shared import Pt

HERE = os.path.dirname(os.path.abspath(__file__))


def png(rgb):
    """A 2x2 PNG of one colour."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + bytes(rgb) * 2 for _ in range(2))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 2, 2, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def gif():
    """A 1x1 GIF."""
    return (b"GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00"
            b",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02D\x01\x00;")


def picture_file(folder, name, data):
    path = os.path.join(folder, name)
    with open(path, "wb") as out:
        out.write(data)
    return path


def set_cell(cell, lines):
    """Each line a paragraph; a line may be a list of (text, style) runs, style in
    {"", "strike", "dstrike", "strike-off"}."""
    first = True
    for line in lines:
        paragraph = cell.paragraphs[0] if first else cell.add_paragraph()
        first = False
        runs = line if isinstance(line, list) else [(line, "")]
        for text, style in runs:
            run = paragraph.add_run(text)
            if style == "strike":
                run.font.strike = True
            elif style == "dstrike":
                run.font.double_strike = True
            elif style == "strike-off":
                run.font.strike = False


def talk_screen(folder):
    """Layout 1: a Screen and a Talk Track column, pictures, struck runs, entities."""
    doc = Document()
    doc.add_paragraph("")  # an empty first paragraph: the title is the first non-empty one
    doc.add_paragraph("Search Demo Script")
    doc.add_paragraph("Presenter: Dana")
    table = doc.add_table(rows=6, cols=3)
    set_cell(table.cell(0, 0), ["#"])
    set_cell(table.cell(0, 1), ["Screen"])
    set_cell(table.cell(0, 2), ["Talk Track"])
    set_cell(table.cell(1, 0), ["1"])
    set_cell(table.cell(1, 1), ["Home page", "", "search box"])
    set_cell(table.cell(1, 2), ["Welcome to Search.", "", "Let\u2019s look for \u201Cshoes\u201D."])
    table.cell(1, 1).paragraphs[-1].add_run().add_picture(
        picture_file(folder, "red.png", png((255, 0, 0))), width=Pt(20))
    table.cell(1, 1).add_paragraph().add_run().add_picture(
        picture_file(folder, "blue.gif", gif()), width=Pt(20))
    set_cell(table.cell(2, 1), [[("Results", ""), (" (old)", "strike")]])
    set_cell(table.cell(2, 2), [[("Filters & sorting <fast> ", ""), ("never said", "dstrike"),
                                 ("\"quoted\" 'single'", "")],
                                [("kept ", ""), ("not struck", "strike-off")]])
    # Every word struck: the row is dropped and leaves a gap in the ids.
    set_cell(table.cell(3, 1), [[("Old page", "strike")]])
    set_cell(table.cell(3, 2), [[("Cut this.", "strike")]])
    set_cell(table.cell(4, 1), ["Checkout"])
    table.cell(4, 1).add_paragraph().add_run().add_picture(
        picture_file(folder, "blue2.gif", gif()), width=Pt(20))
    set_cell(table.cell(4, 2), ["Type &lt; to compare."])
    set_cell(table.cell(5, 2), ["Thanks."])
    doc.save(os.path.join(HERE, "talk-screen.docx"))


def vo_second_table():
    """A first table without a talk header (Voice over is not VO), then one with V/O."""
    doc = Document()
    doc.add_paragraph("Checkout walkthrough")
    first = doc.add_table(rows=2, cols=2)
    set_cell(first.cell(0, 0), ["Voice over"])
    set_cell(first.cell(0, 1), ["Demo"])
    set_cell(first.cell(1, 0), ["Not this one."])
    set_cell(first.cell(1, 1), ["Nor this."])
    doc.add_paragraph("")
    empty = doc.add_table(rows=3, cols=2)  # a talk header but nothing to read
    set_cell(empty.cell(0, 0), ["Talk"])
    set_cell(empty.cell(0, 1), ["Screen"])
    doc.add_paragraph("")
    second = doc.add_table(rows=3, cols=2)
    set_cell(second.cell(0, 0), ["Visual"])
    set_cell(second.cell(0, 1), ["Cue  V/O"])
    set_cell(second.cell(1, 0), ["Cart"])
    set_cell(second.cell(1, 1), ["Here is the cart."])
    set_cell(second.cell(2, 0), ["Pay"])
    set_cell(second.cell(2, 1), ["And we pay."])
    doc.save(os.path.join(HERE, "vo-second-table.docx"))


def script_and_screen_in_one_cell():
    doc = Document()
    doc.add_paragraph("Combined header")
    table = doc.add_table(rows=2, cols=2)
    set_cell(table.cell(0, 0), ["Script and Screen"])
    set_cell(table.cell(0, 1), ["Screen"])
    set_cell(table.cell(1, 0), ["Say this."])
    set_cell(table.cell(1, 1), ["Shown"])
    doc.save(os.path.join(HERE, "one-cell-header.docx"))


def no_talk_header(folder):
    """Layout 2: pictures pick the screen column; "personal" picks the talk column."""
    doc = Document()
    doc.add_paragraph("Dashboard tour")
    table = doc.add_table(rows=5, cols=3)
    set_cell(table.cell(0, 0), ["Shot"])
    set_cell(table.cell(0, 1), ["Message"])
    set_cell(table.cell(0, 2), ["Personal lines"])
    for row in (1, 2, 4):
        set_cell(table.cell(row, 0), ["Dashboard view %d" % row])
        table.cell(row, 0).add_paragraph().add_run().add_picture(
            picture_file(folder, "p%d.png" % row, png((0, 40 * row, 0))), width=Pt(20))
    set_cell(table.cell(1, 1), ["Speed matters"])
    set_cell(table.cell(1, 2), ["Look how fast the dashboard loads.", "Dashboard again."])
    set_cell(table.cell(2, 1), ["Key message: trust"])
    set_cell(table.cell(2, 2), ["Your data stays yours."])
    set_cell(table.cell(3, 1), ["Only a message"])
    set_cell(table.cell(4, 2), ["Dashboard, the end."])
    doc.save(os.path.join(HERE, "no-talk-header.docx"))


def two_columns():
    """Layout 2 without pictures: two columns have no screen column."""
    doc = Document()
    doc.add_paragraph("Two columns")
    table = doc.add_table(rows=3, cols=2)
    set_cell(table.cell(0, 0), ["Point"])
    set_cell(table.cell(0, 1), ["Words"])
    set_cell(table.cell(1, 0), ["Opening"])
    set_cell(table.cell(1, 1), ["Good morning."])
    set_cell(table.cell(2, 0), ["Close"])
    set_cell(table.cell(2, 1), ["Goodbye."])
    doc.save(os.path.join(HERE, "two-columns.docx"))


def gradient_png(width, height, top, bottom):
    """A PNG of the size fading from one colour at the top to another at the bottom."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    lines = []
    for y in range(height):
        t = y / max(height - 1, 1)
        rgb = bytes(int(a + (b - a) * t) for a, b in zip(top, bottom))
        lines.append(b"\x00" + rgb * width)
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(b"".join(lines), 9)) + chunk(b"IEND", b""))


def keynote_demo(folder):
    """A whole demo as a client sends it: numbered rows, a screen shot per row, stage
    directions in brackets among the lines to say."""
    doc = Document()
    doc.add_paragraph("Search Keynote Demo")
    doc.add_paragraph("Presenter: Dana Whitfield \u00B7 Version 3")
    rows = [
        ("Title slide: Search, reimagined",
         ["Good morning everyone, and welcome to the search keynote.",
          "Today I want to show you how finding things just got faster."]),
        ("Laptop: the new home page",
         ["[Walk to the demo laptop]", "Here is the new home page, clean and quiet.",
          "Let me open the search box at the top."]),
        ("Search results as you type",
         ["I type running shoes and press enter.", "Look at that: results appear as I type."]),
        ("Filters panel",
         ["Now click the blue button to open the filters.",
          "We can sort by price, size or colour."]),
        ("Product page",
         ["Let us pick the red pair on the left.", "Every detail is right here on one page."]),
        ("Checkout",
         ["[Click Add to cart]", "Checkout takes a single tap now.",
          "That is the whole journey in under a minute."]),
        ("Back to slides", ["Let us head back to the slides for what comes next."]),
    ]
    colours = [((40, 60, 120), (10, 15, 40)), ((230, 230, 235), (180, 185, 200)),
               ((250, 250, 250), (200, 220, 240)), ((30, 90, 200), (10, 40, 110)),
               ((200, 40, 40), (90, 10, 10)), ((40, 160, 90), (10, 70, 40)),
               ((40, 60, 120), (10, 15, 40))]
    table = doc.add_table(rows=len(rows) + 1, cols=3)
    set_cell(table.cell(0, 0), ["#"])
    set_cell(table.cell(0, 1), ["Screen"])
    set_cell(table.cell(0, 2), ["Talk Track"])
    for number, ((screen, talk), (top, bottom)) in enumerate(zip(rows, colours), start=1):
        set_cell(table.cell(number, 0), [str(number)])
        set_cell(table.cell(number, 1), [screen])
        table.cell(number, 1).add_paragraph().add_run().add_picture(
            picture_file(folder, "shot%d.png" % number, gradient_png(320, 180, top, bottom)),
            width=Pt(120))
        set_cell(table.cell(number, 2), talk)
    doc.save(os.path.join(HERE, "keynote-demo.docx"))


def title_only():
    doc = Document()
    doc.add_paragraph("Just a title")
    doc.save(os.path.join(HERE, "title-only.docx"))


def with_libreoffice(folder):
    """Documents written by LibreOffice Writer: paragraphs only, and a table with a struck run."""
    soffice = shutil.which("soffice")
    if not soffice:
        sys.exit("soffice not found: apt-get install libreoffice-writer-nogui")
    pages = {
        "lo-paragraphs": "<h1>Keynote Opening</h1><p>Good evening.</p><p></p>"
                         "<p>Tonight we launch.</p><p>Please welcome Dana.</p>",
        "lo-table": "<p>Launch Demo</p><table border='1'>"
                    "<tr><td>Talk</td><td>Screen</td></tr>"
                    "<tr><td>Start <s>slowly</s> here.</td><td>Home &amp; away</td></tr>"
                    "<tr><td>Finish.</td><td><s>Nothing</s></td></tr></table>",
    }
    for name, body in pages.items():
        source = os.path.join(folder, name + ".html")
        with open(source, "w", encoding="utf-8") as out:
            out.write("<html><head><meta charset='utf-8'></head><body>%s</body></html>" % body)
        subprocess.run([soffice, "--headless", "-env:UserInstallation=file://" + folder + "/profile",
                        "--convert-to", "docx:MS Word 2007 XML", "--outdir", folder, source],
                       check=True, stdout=subprocess.DEVNULL)
        shutil.copy(os.path.join(folder, name + ".docx"), os.path.join(HERE, name + ".docx"))


def main():
    with tempfile.TemporaryDirectory() as folder:
        talk_screen(folder)
        vo_second_table()
        script_and_screen_in_one_cell()
        no_talk_header(folder)
        two_columns()
        title_only()
        keynote_demo(folder)
        with_libreoffice(folder)


if __name__ == "__main__":
    main()
