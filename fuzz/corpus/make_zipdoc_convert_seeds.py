#!/usr/bin/env python3
"""Writes the seeds of the zipdoc_convert target: one small document of each
kind, its members stored (not deflated) so that mutations reach the XML, and
one part's XML alone. The first byte picks the kind, as the target reads it."""

import io
import os
import zipfile

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "zipdoc_convert")
KINDS = ["docx", "xlsx", "pptx", "odt", "ods", "odp"]
XML_ALONE = len(KINDS)

WORD = ('<w:document><w:body><w:p><w:pPr/><w:r><w:t>全文</w:t></w:r><w:r><w:rPr><w:b/></w:rPr>'
        '<w:t xml:space="preserve">検索 &amp;&#x7167;</w:t></w:r><w:tab/></w:p></w:body></w:document>')
SHARED = ('<sst uniqueCount="2"><si><t>東京</t></si><si><r><t>漢</t></r><r><t>字</t></r>'
          '<rPh><t>カンジ</t></rPh></si></sst>')
STYLES = ('<styleSheet><numFmts><numFmt numFmtId="164" formatCode="0.00%"/>'
          '<numFmt numFmtId="165" formatCode="yyyy/mm/dd"/></numFmts>'
          '<cellXfs><xf numFmtId="0"/><xf numFmtId="164"/><xf numFmtId="165"/><xf numFmtId="14"/></cellXfs>'
          '</styleSheet>')
WORKBOOK = '<workbook><workbookPr date1904="1"/><sheets><sheet name="売上"/><sheet name="二"/></sheets></workbook>'
SHEET = ('<worksheet><cols><col min="1"/></cols><sheetData><row r="2"><c r="A2" t="s"><v>1</v></c>'
         '<c r="C2" s="1"><v>0.25</v></c><c s="2"><f>A1</f><v>40000</v></c>'
         '<c t="inlineStr"><is><t>その場</t></is></c></row><row/></sheetData></worksheet>')
SLIDE = '<p:sld><a:p><a:r><a:t>一枚</a:t></a:r><a:br/><a:r><a:t>目</a:t></a:r></a:p></p:sld>'
MANIFEST = '<manifest:manifest><manifest:file-entry manifest:full-path="/"/></manifest:manifest>'
TEXT = ('<office:document-content><office:automatic-styles><number:text>%</number:text>'
        '</office:automatic-styles><office:body><office:text><text:h>見出し</text:h>'
        '<text:p>半<text:span>太</text:span>字<text:tab/>a<text:s/>b<text:line-break/>c</text:p>'
        '</office:text></office:body></office:document-content>')
SPREADSHEET = ('<office:document-content><office:body><office:spreadsheet><table:table><table:table-row>'
               '<table:table-cell><text:p>1</text:p></table:table-cell>'
               '<table:table-cell table:number-columns-repeated="3"/></table:table-row></table:table>'
               '</office:spreadsheet></office:body></office:document-content>')

DOCUMENTS = {
    "docx": [("word/document.xml", WORD)],
    "xlsx": [("xl/sharedStrings.xml", SHARED), ("xl/styles.xml", STYLES), ("xl/workbook.xml", WORKBOOK),
             ("xl/worksheets/sheet1.xml", SHEET), ("xl/worksheets/sheet3.xml", SHEET)],
    "pptx": [("ppt/slides/slide2.xml", SLIDE), ("ppt/slides/slide1.xml", SLIDE)],
    "odt": [("META-INF/manifest.xml", MANIFEST), ("content.xml", TEXT)],
    "ods": [("META-INF/manifest.xml", MANIFEST), ("content.xml", SPREADSHEET)],
    "odp": [("content.xml", TEXT)],
}


def archive(members):
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_STORED) as z:
        for name, xml in members:
            z.writestr(name, xml.encode("utf-8"))
    return out.getvalue()


for kind, members in DOCUMENTS.items():
    with open(os.path.join(HERE, kind), "wb") as f:
        f.write(bytes([KINDS.index(kind)]) + archive(members))
with open(os.path.join(HERE, "xml"), "wb") as f:
    f.write(bytes([XML_ALONE]) + (SHARED + STYLES + WORKBOOK + SHEET + WORD + TEXT + SPREADSHEET).encode("utf-8"))
