// Turns a page's content streams into text in content-stream order: strings
// decoded through the current font into Shift_JIS, line breaks where the
// text moves to another line, a space where a gap on the same line is wider
// than the space threshold, overprinted duplicates (fake bold) dropped.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "voranaocx/pdf/pdf_lexer.h"
#include "voranaocx/pdf/text_state.h"

namespace voranaocx::pdf {

// A page's fonts by resource name.
using FontTable = std::vector<std::pair<std::string, const CPdfFont*>>;

class CPdfTextExtractor {
 public:
  // Pending text is written out whenever it reaches this many bytes.
  static constexpr size_t kMaxPending = 1024;
  static constexpr size_t kMaxPrevious = 255;

  // threshold: the gap (percent of the font size) that makes a space.
  explicit CPdfTextExtractor(int spaceThreshold = 92) : threshold_(spaceThreshold / 100.0) {}

  // Back to the initial state, for the next page node.
  void Reset() { state_ = TextState(); }
  // Appends the text of one content stream to out, which never grows beyond
  // limit bytes.
  void Extract(std::string_view content, const FontTable& fonts, std::string& out, size_t limit);

 private:
  void Operator(std::string_view op, Lexer& lexer, const FontTable& fonts);
  void SelectFont(const FontTable& fonts);
  void NextLine();
  void Show();
  void ShowDirect();
  void Advance(std::string_view text);
  void UpdatePosition();
  void Write(std::string_view bytes);
  void AppendCodes(std::string_view codes, bool literal);
  void AppendSimpleCode(uint8_t code, bool literal, std::string_view codes, size_t& k);
  void AppendUnicode(std::u16string_view units);
  void AddPending(std::string_view bytes);

  double threshold_;
  TextState state_;
  std::string* out_ = nullptr;
  size_t limit_ = 0;
};

}  // namespace voranaocx::pdf
