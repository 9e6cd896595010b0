// A forgiving scanner for HTML, XML and SGML: start tags, end tags, empty
// elements and the text runs between them, in document order.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "voranaocx/engine/message_pump.h"

namespace voranaocx {

struct MarkupAttribute {
  std::string_view name;
  std::string_view value;
};

struct MarkupToken {
  enum class Kind { kStartTag, kEndTag, kEmptyElement, kText };
  static constexpr size_t kMaxAttributes = 10;

  Kind kind = Kind::kText;
  std::string_view name;  // tags: up to the first blank, "/" or ">"
  std::string_view text;  // text runs: leading white space dropped, but one
                          // blank kept when a blank stood right before the
                          // text (all of it kept when the scanner keeps it)
  std::array<MarkupAttribute, kMaxAttributes> attributes{};
  size_t attributeCount = 0;

  // Name compared by prefix without regard to ASCII case.
  bool NameStartsWith(std::string_view prefix) const;
};

class CTagScanner {
 public:
  // Pages keep their white space, which a browser shows as a blank; data
  // files (the XML of office documents) do not.
  enum class WhiteSpace { kTrim, kKeep };
  explicit CTagScanner(std::string_view markup, WhiteSpace whiteSpace = WhiteSpace::kTrim)
      : markup_(markup), whiteSpace_(whiteSpace) {}

  // The next token; false at the end. Comments are skipped; runs of white
  // space alone give no token unless kept; a "<" that cannot open a tag is
  // text.
  bool Next(MarkupToken& token);
  // Moves on to the next end tag named endName (ignoring case) without
  // looking inside: script bodies are not markup.
  void SkipRawTextUntil(std::string_view endName);

 private:
  bool OpensTag(size_t at) const;
  void ReadTag(MarkupToken& token);
  void ReadAttributes(MarkupToken& token);

  std::string_view markup_;
  WhiteSpace whiteSpace_;
  size_t pos_ = 0;
  // A stopped dive need not wait for the rest of a large document.
  CStopSteps stopSteps_{1024};
};

bool StartsWithNoCase(std::string_view text, std::string_view prefix);

}  // namespace voranaocx
