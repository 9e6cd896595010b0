// HTML, XML and SGML to text: the head, scripts and tags dropped, lines broken
// at block elements, table cells separated by tabs, list items numbered or
// bulleted, ruby readings rendered after the Ruby setting.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "voranaocx/markup/tag_scanner.h"

namespace voranaocx {

class CHtmlConverter {
 public:
  // ruby: 1 reading in full-width parentheses, 2 in double angle brackets
  // with a bar before the base where needed, anything else drops readings.
  explicit CHtmlConverter(int32_t ruby) : ruby_(ruby) {}

  // markup is Shift_JIS with CR LF line ends.
  std::string Convert(std::string_view markup);

 private:
  enum Block : int { kPreformatted = 0, kBulleted = 1, kNumbered = 2, kNormal = 3 };
  static constexpr size_t kMaxStack = 100;
  static constexpr int kMaxListDepth = 10;

  void StartTag(const MarkupToken& tag, CTagScanner& scanner);
  void EndTag(const MarkupToken& tag);
  void Text(std::string_view run);
  void Words(std::string_view words, bool preformatted);
  void PutPendingBlank(std::string_view words);
  void ListItem();
  void RubyStart(const MarkupToken& tag);
  void RubyEnd(const MarkupToken& tag);
  void Push(int block);
  int Pop();
  int Top() const { return stack_.back(); }
  void LineEnd();

  int32_t ruby_;
  std::string out_;
  bool inBody_ = true;
  bool inTitle_ = false;
  bool lineBreakAfterText_ = true;
  bool blankPending_ = false;    // white space seen since the last words
  bool lineEndPending_ = false;  // a line end among it
  bool lastWide_ = false;        // the last character written is double-byte
  bool inScript_ = false;
  bool suppressed_ = false;
  bool barPending_ = false;
  int lastClass_ = -1;
  std::vector<int> stack_{kNormal};
  int listDepth_ = 0;
  std::array<int, kMaxListDepth + 1> counters_{};
};

// The class of a Shift_JIS character that decides, in ruby mode 2, whether
// the base text needs a bar to show where it begins.
int RubyCharacterClass(uint16_t character);

}  // namespace voranaocx
