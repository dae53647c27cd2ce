#!/usr/bin/env bash
# Remakes the workbook fixtures of the exchange tests. Needs LibreOffice (libreoffice-calc-nogui)
# and python3-xlsxwriter; the tests only read the committed results.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

python3 "$here/make_picture.py" "$work/red.png" 200 30 30
python3 "$here/make_picture.py" "$work/blue.png" 30 30 200

sed "s|@PICTURE@|$(base64 -w0 "$work/red.png")|" "$here/libreoffice.fods.in" > "$work/libreoffice.fods"
soffice --headless -env:UserInstallation="file://$work/profile" \
    --convert-to xlsx:"Calc MS Excel 2007 XML" --outdir "$work" "$work/libreoffice.fods" >/dev/null
cp "$work/libreoffice.xlsx" "$here/libreoffice.xlsx"

/usr/bin/python3 "$here/make_xlsxwriter.py" "$work/red.png" "$work/blue.png" "$here"
