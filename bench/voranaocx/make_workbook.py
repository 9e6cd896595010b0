#!/usr/bin/env python3
"""Writes a workbook (flat ODF spreadsheet) from a UTF-8 text for
LibreOffice to turn into .xls: one row per line, the line in column A, then
a number, a percentage and a date; a sheet per 5000 rows.
    make_workbook.py TEXT OUT_FOLDER"""

import sys
from xml.sax.saxutils import escape

NS = ('xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
      'xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" '
      'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" '
      'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
      'xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0" office:version="1.2"')
STYLES = ('<office:automatic-styles>'
          '<number:percentage-style style:name="N1"><number:number number:decimal-places="1" number:min-integer-digits="1"/>'
          '<number:text>%</number:text></number:percentage-style>'
          '<number:date-style style:name="N2"><number:year number:style="long"/><number:text>/</number:text>'
          '<number:month number:style="long"/><number:text>/</number:text><number:day number:style="long"/>'
          '</number:date-style>'
          '<style:style style:name="ceP" style:family="table-cell" style:data-style-name="N1"/>'
          '<style:style style:name="ceD" style:family="table-cell" style:data-style-name="N2"/>'
          '</office:automatic-styles>')
ROWS_PER_SHEET = 5000


def main():
    lines = [l.strip() for l in open(sys.argv[1], encoding="utf-8") if l.strip()]
    with open(sys.argv[2] + "/book.fods", "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<office:document %s '
                'office:mimetype="application/vnd.oasis.opendocument.spreadsheet">%s'
                '<office:body><office:spreadsheet>' % (NS, STYLES))
        for n, line in enumerate(lines):
            if n % ROWS_PER_SHEET == 0:
                if n:
                    f.write("</table:table>\n")
                f.write('<table:table table:name="表%d">' % (n // ROWS_PER_SHEET + 1))
            f.write('<table:table-row><table:table-cell office:value-type="string"><text:p>%s</text:p>'
                    '</table:table-cell><table:table-cell office:value-type="float" office:value="%d"/>'
                    '<table:table-cell table:style-name="ceP" office:value-type="percentage" office:value="%.3f"/>'
                    '<table:table-cell table:style-name="ceD" office:value-type="date" office:date-value="2024-%02d-%02d"/>'
                    '</table:table-row>\n' % (escape(line), n, (n % 1000) / 1000, n % 12 + 1, n % 28 + 1))
        f.write("</table:table></office:spreadsheet></office:body></office:document>\n")


if __name__ == "__main__":
    main()
