"""Writes the XlsxWriter workbook fixtures: make_xlsxwriter.py RED.png BLUE.png OUTDIR."""
import datetime
import os
import sys

import xlsxwriter

red, blue, outdir = sys.argv[1], sys.argv[2], sys.argv[3]


def dated(book, sheet):
    """Built-in and custom date and time formats, one per row: format, value."""
    rows = [
        (14, datetime.datetime(2024, 1, 1)),
        (15, datetime.datetime(2024, 12, 25)),
        (22, datetime.datetime(2024, 1, 1, 12, 0)),
        (18, datetime.time(18, 0)),
        (20, datetime.time(0, 0)),
        (21, datetime.time(0, 0, 1)),
        (46, 1.5),
        ("yyyy-mm-dd", datetime.datetime(2024, 3, 15)),
        ('0 "days"', 3),
        ("[Red]0.00", 2.5),
        ("[h]:mm", 0.75),
    ]
    for row, (code, value) in enumerate(rows):
        style = book.add_format({"num_format": code})
        sheet.write(row, 0, str(code))
        if isinstance(value, (datetime.datetime, datetime.time)):
            sheet.write_datetime(row, 1, value, style)
        else:
            sheet.write_number(row, 1, value, style)


# Shared strings, pictures anchored in a drawing, built-in date formats, a hidden sheet.
book = xlsxwriter.Workbook(os.path.join(outdir, "xlsxwriter.xlsx"))
show = book.add_worksheet("Show")
show.write_row(0, 0, ["Cue", "Slide", "Poster"])
show.write_row(1, 0, [1, "Opening"])
show.write_row(2, 0, [2, "Keynote"])
show.write_boolean(3, 0, True)
show.write_boolean(3, 1, False)
show.write_formula(4, 0, '="Total"&" run"', None, "Total run")
show.write_formula(4, 1, "=1/0", None, "#DIV/0!")
show.insert_image(0, 1, red)  # B1: one picture in the header row
show.insert_image(2, 1, red, {"x_offset": 4, "y_offset": 2})  # B3
show.insert_image(2, 2, blue)  # C3
dates = book.add_worksheet("Dates")
dated(book, dates)
hidden = book.add_worksheet("Backstage")
hidden.write(0, 0, "Hidden text")
hidden.hide()
book.close()

# Inline strings: XlsxWriter writes every string in place in its constant-memory mode.
book = xlsxwriter.Workbook(os.path.join(outdir, "xlsxwriter-inline.xlsx"), {"constant_memory": True})
sheet = book.add_worksheet("Inline")
sheet.write_row(0, 0, ["Cue", "Slide"])
sheet.write_row(1, 0, ["  padded  ", "Opening"])
sheet.write_row(3, 2, ["after a gap"])
book.close()

# The 1904 date system: the same dates must come out the same.
book = xlsxwriter.Workbook(os.path.join(outdir, "xlsxwriter-1904.xlsx"), {"date_1904": True})
dated(book, book.add_worksheet("Dates"))
book.close()
