#include "voranaocx/text/code_detect.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <optional>

namespace voranaocx {

namespace {
constexpr size_t kWindow = 1024;

unsigned char At(std::string_view s, size_t i) { return static_cast<unsigned char>(s[i]); }

// Position just after needle found in text from `from` on, ignoring ASCII case.
std::optional<size_t> FindAfterNoCase(std::string_view text, std::string_view needle, size_t from) {
  if (from > text.size()) return std::nullopt;
  auto it = std::search(text.begin() + from, text.end(), needle.begin(), needle.end(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  });
  if (it == text.end()) return std::nullopt;
  return static_cast<size_t>(it - text.begin()) + needle.size();
}

struct CharsetName {
  std::string_view name;
  TextCode code;
};

std::optional<TextCode> CodeOfValue(std::string_view text, size_t at, const std::array<CharsetName, 5>& names) {
  if (at < text.size() && (text[at] == '"' || text[at] == '\'')) ++at;
  std::string_view value = text.substr(std::min(at, text.size()));
  for (const CharsetName& entry : names) {
    if (entry.name.empty() || value.size() < entry.name.size()) continue;
    if (FindAfterNoCase(value.substr(0, entry.name.size()), entry.name, 0)) return entry.code;
  }
  return std::nullopt;
}

// The chain of markers ends at the value of its last one.
std::optional<size_t> FindChain(std::string_view text, std::initializer_list<std::string_view> markers) {
  size_t at = 0;
  for (std::string_view marker : markers) {
    auto next = FindAfterNoCase(text, marker, at);
    if (!next) return std::nullopt;
    at = *next;
  }
  return at;
}

std::optional<TextCode> DeclaredCode(std::string_view head) {
  static constexpr std::array<CharsetName, 5> kXml = {{{"UTF-8", TextCode::kUtf8},
                                                       {"Shift_JIS", TextCode::kSjis},
                                                       {"Windows-31J", TextCode::kSjis},
                                                       {"ISO-2022-JP", TextCode::kJis},
                                                       {"EUC-JP", TextCode::kEucJp}}};
  static constexpr std::array<CharsetName, 5> kHtml = {{{"UTF-8", TextCode::kUtf8},
                                                        {"Shift_JIS", TextCode::kSjis},
                                                        {"x-sjis", TextCode::kSjis},
                                                        {"ISO-2022-JP", TextCode::kJis},
                                                        {"EUC-JP", TextCode::kEucJp}}};
  if (auto at = FindChain(head, {"<?xml", "version=", "encoding="}))
    if (auto code = CodeOfValue(head, *at, kXml)) return code;
  if (auto at = FindChain(head, {"<HTML", "<META", "content=", "charset="}))
    if (auto code = CodeOfValue(head, *at, kHtml)) return code;
  return std::nullopt;
}

// Index of the first byte above 0x7F, or the size when there is none; eight
// bytes at a time, since plain ASCII texts are scanned to their end.
size_t FirstHighByte(std::string_view text) {
  constexpr uint64_t kHighBits = 0x8080808080808080u;
  size_t i = 0;
  for (uint64_t word; i + sizeof word <= text.size(); i += sizeof word) {
    std::memcpy(&word, text.data() + i, sizeof word);
    if (word & kHighBits) break;
  }
  while (i < text.size() && At(text, i) < 0x80) ++i;
  return i;
}

// Every byte above 0x7F in the window starts a well-formed sequence. The
// window is the first 1024 bytes or, when they are plain ASCII and so decide
// nothing (a licence header, say), the 1024 bytes from the first byte above
// 0x7F. Four-byte sequences are accepted too, or a text with one emoji would
// be read as Shift_JIS; a sequence cut by the window's end counts as well
// formed.
bool LooksLikeUtf8(std::string_view text) {
  if (text.size() < 2) return false;
  const size_t firstHigh = FirstHighByte(text);
  if (firstHigh == text.size()) return false;
  const size_t start = firstHigh < kWindow ? 0 : firstHigh;
  std::string_view head = text.substr(start, kWindow);
  const bool cut = start + head.size() < text.size();
  size_t i = firstHigh - start;
  while (i < head.size()) {
    unsigned char c = At(head, i);
    if (c < 0x80) { ++i; continue; }
    size_t trail = (c >= 0xC0 && c <= 0xDF) ? 1 : (c >= 0xE0 && c <= 0xEF) ? 2 : (c >= 0xF0 && c <= 0xF4) ? 3 : 0;
    if (trail == 0) return false;
    for (size_t k = 1; k <= trail; ++k) {
      if (i + k >= head.size()) return cut;
      if ((At(head, i + k) & 0xC0) != 0x80) return false;
    }
    i += trail + 1;
  }
  return true;
}

bool IsJisEscape(std::string_view text, size_t i) {
  if (i + 2 >= text.size()) return false;
  unsigned char a = At(text, i + 1), b = At(text, i + 2);
  return (a == '$' && (b == '@' || b == 'B')) || (a == '(' && (b == 'J' || b == 'B'));
}

// Index of the first byte from `from` on that is above 0x7F or an ESC, or the
// size; eight bytes at a time over the ASCII between Japanese characters.
size_t SkipPlainAscii(std::string_view text, size_t from) {
  constexpr uint64_t kOnes = 0x0101010101010101u;
  constexpr uint64_t kHighBits = 0x8080808080808080u;
  size_t i = from;
  for (uint64_t word; i + sizeof word <= text.size(); i += sizeof word) {
    std::memcpy(&word, text.data() + i, sizeof word);
    const uint64_t esc = word ^ (kOnes * 0x1B);
    if ((word & kHighBits) || ((esc - kOnes) & ~esc & kHighBits)) break;
  }
  while (i < text.size() && At(text, i) < 0x80 && At(text, i) != 0x1B) ++i;
  return i;
}

// A byte pair at a time: ASCII after a first byte, or a first byte of
// 0x80-0xA0, only Shift_JIS has; bytes above 0xFC, or a second byte above
// 0xEF after one of 0xE0 or more, only EUC-JP. Undecided texts are EUC-JP
// when they hold a pair that reads as half-width katakana.
TextCode ScanBytes(std::string_view text) {
  bool sawHalfWidth = false;
  const size_t n = text.size();
  for (size_t i = SkipPlainAscii(text, 0); i < n; i = SkipPlainAscii(text, i)) {
    unsigned char c = At(text, i);
    if (c == 0x1B) {
      if (IsJisEscape(text, i)) return TextCode::kJis;
      ++i;
      continue;
    }
    if (c <= 0xA0) return TextCode::kSjis;
    if (c > 0xFC) return TextCode::kEucJp;
    if (c <= 0xDF) sawHalfWidth = true;
    if (i + 1 == n) break;
    unsigned char second = At(text, i + 1);
    if (second == 0x1B && IsJisEscape(text, i + 1)) return TextCode::kJis;
    if (second <= 0xA0) return TextCode::kSjis;
    if (second > 0xFC) return TextCode::kEucJp;
    if (c >= 0xE0) {
      if (second > 0xEF) return TextCode::kEucJp;
    } else if (second <= 0xDF) {
      sawHalfWidth = true;
    }
    i += 2;
  }
  return sawHalfWidth ? TextCode::kEucJp : TextCode::kSjis;
}
}  // namespace

TextCode DetectCode(std::string_view text) {
  if (text.size() >= 2) {
    unsigned char a = At(text, 0), b = At(text, 1);
    if ((a == 0xFF && b == 0xFE) || (a == 0xFE && b == 0xFF)) return TextCode::kUtf16;
  }
  if (text.size() >= 4 && (text.substr(0, 4) == std::string_view("<\0?\0", 4) ||
                           text.substr(0, 4) == std::string_view("\0<\0?", 4)))
    return TextCode::kUtf16;
  if (text.size() > 7)
    if (auto declared = DeclaredCode(text.substr(0, kWindow))) return *declared;
  if (LooksLikeUtf8(text)) return TextCode::kUtf8;
  if (text.empty()) return TextCode::kSjis;
  return ScanBytes(text);
}

}  // namespace voranaocx
