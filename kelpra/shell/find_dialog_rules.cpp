/*
 * Works on the dialog's texts as plain values. The boxes hold UTF-8 while their limits count
 * Shift_JIS bytes, so the length rules measure each character in Shift_JIS and cut only between
 * characters. The other rules recognise a registered keyword's frame and build the area's path
 * list.
 */
#include "kelpra/shell/find_dialog_rules.h"

#include <algorithm>
#include <vector>

#include "kelpra/dive/file_spec.h"
#include "kelpra/keywords/meta_string_array.h"
#include "platform/codepage.h"

CBoxKeyword KeywordFromBox(std::string_view utf8) {
  CBoxKeyword box;
  std::string sjis;
  box.unheld = !platform::Utf8ToCp932(utf8, sjis);
  size_t end = 0;
  while (end < sjis.size()) {
    size_t next = end + (platform::IsSjisLead(static_cast<unsigned char>(sjis[end])) ? 2 : 1);
    // With 254 bytes taken, a double-byte character would end at 256, over the limit of 255, so
    // the cut stays at 254.
    if (next > kKeywordBoxBytes || next > sjis.size()) break;
    end = next;
  }
  box.keyword = CDString(std::string_view(sjis).substr(0, end));
  return box;
}

namespace {

struct CCharSpan {
  size_t start;  // UTF-8 byte offset
  size_t length;
  size_t sjisBytes;
};

size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

// The characters of a UTF-8 text with the bytes each takes in Shift_JIS
// (a character without a Shift_JIS form becomes one substitute byte).
std::vector<CCharSpan> ShiftJisSpans(std::string_view utf8) {
  std::vector<CCharSpan> spans;
  std::string sjis;
  for (size_t at = 0; at < utf8.size();) {
    auto lead = static_cast<unsigned char>(utf8[at]);
    // A sequence broken off at the end of the text is clamped to the bytes that are left.
    size_t length = std::min(Utf8Length(lead), utf8.size() - at);
    size_t bytes = 1;
    if (lead >= 0x80) {
      sjis.clear();
      platform::Utf8ToCp932(utf8.substr(at, length), sjis);
      bytes = sjis.size();
    }
    spans.push_back({at, length, bytes});
    at += length;
  }
  return spans;
}

}  // namespace

CBoxText LimitShiftJisBytes(std::string_view utf8, size_t caret, size_t limit) {
  std::vector<CCharSpan> spans = ShiftJisSpans(utf8);
  size_t total = 0;
  for (const CCharSpan& span : spans) total += span.sjisBytes;
  std::vector<bool> dropped(spans.size(), false);
  auto drop = [&](size_t i) {
    dropped[i] = true;
    total -= spans[i].sjisBytes;
  };
  size_t beforeCaret = 0;
  while (beforeCaret < spans.size() && spans[beforeCaret].start < caret) ++beforeCaret;
  // Walks back from the caret: "abXYcd" with the caret at 4 and a limit of 4 loses Y, then X,
  // giving "abcd" with the caret at 2.
  for (size_t i = beforeCaret; total > limit && i > 0; --i) drop(i - 1);
  // Reached with work left only when everything before the caret is already gone.
  for (size_t i = spans.size(); total > limit && i > beforeCaret; --i) drop(i - 1);
  CBoxText box;
  box.text.reserve(utf8.size());
  for (size_t i = 0; i < spans.size(); ++i) {
    if (dropped[i]) continue;
    box.text.append(utf8.substr(spans[i].start, spans[i].length));
    // The caret ends up behind the last kept character that stood before it, or at 0 when none is
    // left.
    if (i < beforeCaret) box.caret = box.text.size();
  }
  return box;
}

bool IsLoneRegisteredKeyword(const CDString& keyword, const CMetaChars& metaChars) {
  // The reference form of an empty name is the opening and closing symbols.
  std::string frame = CMetaStringArray::ReferenceText(CDString(), metaChars).str();
  // Halving the frame relies on both symbols having the same length.
  std::string_view open = std::string_view(frame).substr(0, frame.size() / 2);
  std::string_view close = std::string_view(frame).substr(frame.size() / 2);
  std::string_view text = keyword.view();
  // The size test keeps the two symbols from matching the same bytes when they are alike.
  return text.size() >= frame.size() && text.starts_with(open) && text.ends_with(close);
}

std::string AreaWithFolder(const std::string& area, const std::string& folder, bool append) {
  CDPathSpec list(append ? area : std::string());
  list.Add(folder);
  return list.Text();
}
