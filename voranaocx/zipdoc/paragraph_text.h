// The text of word-processor, drawing and presentation parts: the runs of a
// paragraph joined (a word formatted in two ways stays whole), a line end
// after each paragraph.
#pragma once

#include <string>
#include <string_view>

namespace voranaocx {

// "word/document.xml": every run; the end of each "w:p..." element but
// "w:pPr..." (the paragraph and its kin) ends a line.
void AppendWordText(std::string_view xml, std::string& out);

// Slides and OpenDocument "content.xml": a paragraph ("a:p", "text:p",
// "text:h") that wrote text ends its line, as do line breaks; tabs and
// spacers give a tab and a blank; a run outside any paragraph (an
// annotation's author, a shape's title) gets a line of its own.
void AppendParagraphText(std::string_view xml, std::string& out);

}  // namespace voranaocx
