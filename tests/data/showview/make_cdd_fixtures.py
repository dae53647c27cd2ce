#!/usr/bin/python3
"""Makes the CDD fixtures of the Show View content tests with openpyxl and LibreOffice.

  Gala CDD.xlsx         three sheets: "Cover" (no header), "Rehearsal" (a small CDD) and
                        "Keynote run of show" (the CDD, with slide pictures in its Slides column
                        and poster pictures in two poster columns)
  Gala CDD.csv          the keynote sheet saved as CSV by LibreOffice
  Single sheet CDD.xlsx that CSV saved back as a one-sheet workbook by LibreOffice (no pictures)
  No header.xlsx        a sheet whose header row lies below the searched rows, with a picture

Needs python3-openpyxl, python3-pil and libreoffice-calc-nogui. Run it from this folder; the
tests only read what it wrote.
"""
import io
import os
import shutil
import subprocess
import tempfile

from openpyxl import Workbook
from openpyxl.drawing.image import Image
from PIL import Image as PILImage

HERE = os.path.dirname(os.path.abspath(__file__))


def picture(colour, fmt="PNG"):
    """A tiny picture of one colour; the same colour gives the same bytes."""
    data = io.BytesIO()
    PILImage.new("RGB", (8, 6), colour).save(data, fmt)
    return data.getvalue()


def place(sheet, data, cell):
    image = Image(io.BytesIO(data))
    sheet.add_image(image, cell)


HEADER = ["Section", "Speaker", "Slides", "Talk Track", "Production Notes",
          "Customer Poster L", "Customer Poster R", "Graphic Overlays"]

ROWS = [
    ["Gala 2026 \u2014 Keynote run of show"],
    HEADER,
    ["Walk-in"],
    ["Opening\nWelcome video", "Dana Ruiz", "Title", "Good evening, everyone",
     "Camera: wide\nLights = dim", "Screen L rotation:\nKeynote\nAgenda", "N/A",
     "Lower third: Dana Ruiz"],
    ["Agenda", "Dana Ruiz", "Agenda", "Here is what we will cover", "", "Keynote", "Agenda"],
    ["Roadmap", "Sam Lee", "Roadmap", "Looking ahead to next year", "Hold for applause",
     "[same as above]"],
    ["Customer story", "Ana Park", "Story", "Meet our customer", "Video: roll clip",
     "Customer logo"],
    ["Demo", "Sam Lee", "Demo", "Let me show you", "", "Keynote\nAgenda"],
    ["Backpocket: Q&A", "", "Q&A", "", "", "Left: Q&A slide", "n/a"],
    [],
    ["Close", "Dana Ruiz", "Thanks", "Thank you all", "Lights: house up"],
]


def keynote_sheet(sheet):
    for row in ROWS:
        sheet.append(row)
    red, blue, green = picture("red"), picture("blue"), picture("green")
    # Slide pictures (column C); the section row has one too.
    place(sheet, picture("gray"), "C3")
    place(sheet, picture("orange", "JPEG"), "C4")
    place(sheet, picture("purple"), "C5")
    place(sheet, picture("yellow"), "C6")  # listed first: the row's picture
    place(sheet, picture("black"), "C6")
    # Posters: rows 4-6 show the same two, row 7 another, row 8 the first two again, row 9 one
    # picture placed twice.
    for row in (4, 5, 6, 8):
        place(sheet, blue, "G%d" % row)  # listed before the left column's picture
        place(sheet, red, "F%d" % row)
    place(sheet, green, "F7")
    place(sheet, green, "F9")
    place(sheet, green, "G9")


def gala_workbook(path):
    book = Workbook()
    cover = book.active
    cover.title = "Cover"
    cover.append(["Gala 2026"])
    cover.append(["Prepared by the events team"])
    rehearsal = book.create_sheet("Rehearsal")
    rehearsal.append(["Section", "Slides"])
    rehearsal.append(["Soundcheck", "1"])
    keynote_sheet(book.create_sheet("Keynote run of show"))
    book.save(path)


def no_header_workbook(path):
    book = Workbook()
    sheet = book.active
    sheet.title = "Run of show"
    for i in range(60):
        sheet.append(["Note %d" % (i + 1)])
    sheet.append(["Section", "Slides"])  # row index 60: past the searched rows
    sheet.append(["Intro", "1"])
    place(sheet, picture("red"), "B62")
    book.save(path)


def soffice(*arguments):
    subprocess.run(["soffice", "--headless", "--norestore", *arguments], check=True,
                   stdout=subprocess.DEVNULL)


def main():
    gala = os.path.join(HERE, "Gala CDD.xlsx")
    gala_workbook(gala)
    no_header_workbook(os.path.join(HERE, "No header.xlsx"))
    with tempfile.TemporaryDirectory() as work:
        # Comma, double quote, UTF-8, first line 1, ..., sheet 3.
        soffice("--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,"
                "false,false,3", "--outdir", work, gala)
        produced = [name for name in os.listdir(work) if name.endswith(".csv")]
        assert len(produced) == 1, produced
        shutil.copy(os.path.join(work, produced[0]), os.path.join(HERE, "Gala CDD.csv"))
        single = os.path.join(work, "Single sheet CDD.csv")
        shutil.copy(os.path.join(HERE, "Gala CDD.csv"), single)
        soffice("--infilter=Text - txt - csv (StarCalc):44,34,76,1", "--convert-to",
                "xlsx:Calc MS Excel 2007 XML", "--outdir", HERE, single)


if __name__ == "__main__":
    main()
