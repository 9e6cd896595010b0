# Writes a Word document (.docx) of many paragraphs, whose word/document.xml
# inflates to about MB megabytes and takes seconds to convert:
#   make_big_docx.py OUT.docx MB
import sys
import zipfile

out, megabytes = sys.argv[1], int(sys.argv[2])
paragraph = (b'<w:p><w:r><w:rPr><w:b/></w:rPr><w:t>searchable text of paragraph %d</w:t></w:r>'
             b'<w:r><w:t xml:space="preserve"> with the word kelpra in it</w:t></w:r></w:p>')
body = []
size = 0
n = 0
while size < megabytes << 20:
    piece = paragraph % n
    body.append(piece)
    size += len(piece)
    n += 1
document = (b'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
            b'<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>'
            + b"".join(body) + b"</w:body></w:document>")
types = (b'<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
         b'<Default Extension="xml" ContentType="application/xml"/>'
         b'<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>'
         b"</Types>")
with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("[Content_Types].xml", types)
    z.writestr("word/document.xml", document)
