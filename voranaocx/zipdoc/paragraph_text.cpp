/*
 * Turns the XML of one part into lines of text, by one of two routes over the same tag scanner.
 * AppendWordText keeps no state between tokens: it copies each run and ends a line at a closing
 * paragraph tag, even when the paragraph held no text. AppendParagraphText feeds a
 * CParagraphWriter, which remembers whether the current line holds anything and how deeply
 * paragraphs nest. Both append to out and leave what it already holds.
 */
#include "voranaocx/zipdoc/paragraph_text.h"

#include "voranaocx/markup/tag_scanner.h"
#include "voranaocx/zipdoc/xml_text.h"

namespace voranaocx {

namespace {
constexpr std::string_view kLineEnd = "\r\n";

bool IsParagraph(const MarkupToken& tag) {
  return NameEqualsNoCase(tag.name, "a:p") || NameEqualsNoCase(tag.name, "text:p") ||
         NameEqualsNoCase(tag.name, "text:h");
}

bool IsLineBreak(const MarkupToken& tag) {
  return NameEqualsNoCase(tag.name, "a:br") || NameEqualsNoCase(tag.name, "text:line-break");
}

// Writes line ends only after text, so empty paragraphs leave no blank lines.
class CParagraphWriter {
 public:
  explicit CParagraphWriter(std::string& out) : out_(out) {}

  void Token(const MarkupToken& token) {
    const bool opens = token.kind == MarkupToken::Kind::kStartTag;
    const bool closes = token.kind == MarkupToken::Kind::kEndTag;
    const bool standsAlone = token.kind == MarkupToken::Kind::kEmptyElement;
    if (token.kind == MarkupToken::Kind::kText) {
      Text(token.text);
    } else if (IsParagraph(token)) {
      EndLine();  // also before a paragraph nested in another (a text box)
      if (opens) ++depth_;
      // A stray end tag must not take the depth below zero: the next paragraph would then stand at
      // depth 0, and Text would break the line after each of its runs.
      if (closes && depth_ > 0) --depth_;
    } else if ((opens || standsAlone) && IsLineBreak(token)) {
      EndLine();
    } else if ((opens || standsAlone) && NameEqualsNoCase(token.name, "text:tab")) {
      Inline('\t');
    } else if ((opens || standsAlone) && NameEqualsNoCase(token.name, "text:s")) {
      Inline(' ');
    }
  }
  // A part cut inside a paragraph still ends its last line.
  void Finish() { EndLine(); }

 private:
  void Text(std::string_view run) {
    if (!AppendXmlText(run, out_)) return;
    lineOpen_ = true;
    if (depth_ == 0) EndLine();
  }
  // A tab or blank opens the line as text does, so a paragraph holding nothing else still gets its
  // line end.
  void Inline(char c) {
    out_ += c;
    lineOpen_ = true;
  }
  void EndLine() {
    if (lineOpen_) out_ += kLineEnd;
    lineOpen_ = false;
  }

  std::string& out_;
  int depth_ = 0;
  bool lineOpen_ = false;
};
}  // namespace

void AppendWordText(std::string_view xml, std::string& out) {
  CTagScanner scanner(xml);
  MarkupToken token;
  while (scanner.Next(token)) {
    switch (token.kind) {
      case MarkupToken::Kind::kText:
        AppendXmlText(token.text, out);
        break;
      case MarkupToken::Kind::kEndTag:
        // "w:pPr" closes inside its paragraph, ahead of the runs; counting it would put a blank
        // line before the text.
        if (token.NameStartsWith("w:p") && !token.NameStartsWith("w:pPr")) out += kLineEnd;
        break;
      case MarkupToken::Kind::kStartTag:
      case MarkupToken::Kind::kEmptyElement:
        if (token.NameStartsWith("text:tab")) out += '\t';
        break;
    }
  }
}

void AppendParagraphText(std::string_view xml, std::string& out) {
  CParagraphWriter writer(out);
  CTagScanner scanner(xml);
  MarkupToken token;
  while (scanner.Next(token)) writer.Token(token);
  writer.Finish();
}

}  // namespace voranaocx
