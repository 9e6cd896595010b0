#!/usr/bin/env python3
"""Writes a Word document (flat ODF text, about 1 MB of text) and a
presentation (flat ODF, one slide per few lines, with notes) from a UTF-8
text, for LibreOffice to turn into .doc and .ppt.
    make_office_docs.py TEXT OUT_FOLDER"""

import sys
from xml.sax.saxutils import escape

NS = ('xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
      'xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" '
      'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" '
      'xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0" '
      'xmlns:presentation="urn:oasis:names:tc:opendocument:xmlns:presentation:1.0" '
      'xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0" '
      'xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" office:version="1.2"')


def main():
    lines = [l.strip() for l in open(sys.argv[1], encoding="utf-8") if l.strip()]
    out = sys.argv[2]
    with open(out + "/doc.fodt", "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<office:document %s '
                'office:mimetype="application/vnd.oasis.opendocument.text"><office:body><office:text>' % NS)
        for line in lines:
            f.write("<text:p>%s</text:p>\n" % escape(line))
        f.write("</office:text></office:body></office:document>\n")
    with open(out + "/ppt.fodp", "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<office:document %s '
                'office:mimetype="application/vnd.oasis.opendocument.presentation">'
                '<office:automatic-styles><style:page-layout style:name="PM1"/></office:automatic-styles>'
                '<office:master-styles><style:master-page style:name="Default" style:page-layout-name="PM1"/>'
                '</office:master-styles><office:body><office:presentation>' % NS)
        frame = ('<draw:frame presentation:class="%s" svg:x="1cm" svg:y="%dcm" svg:width="24cm" svg:height="4cm">'
                 '<draw:text-box>%s</draw:text-box></draw:frame>')
        for n in range(0, len(lines) // 4, 6):
            body = "".join("<text:p>%s</text:p>" % escape(l) for l in lines[n + 1:n + 5])
            f.write('<draw:page draw:name="p%d" draw:master-page-name="Default">' % n)
            f.write(frame % ("title", 1, "<text:p>%s</text:p>" % escape(lines[n])))
            f.write(frame % ("outline", 6, body))
            f.write("<presentation:notes>%s</presentation:notes>" %
                    (frame % ("notes", 12, "<text:p>%s</text:p>" % escape(lines[n + 5]))))
            f.write("</draw:page>\n")
        f.write("</office:presentation></office:body></office:document>\n")


if __name__ == "__main__":
    main()
