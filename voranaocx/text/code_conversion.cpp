#include "voranaocx/text/code_conversion.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/codepage.h"

namespace voranaocx {

namespace {
constexpr unsigned char kEsc = 0x1B;

bool IsJisByte(unsigned char c) { return c >= 0x21 && c <= 0x7E; }

// Room at the end of out for a conversion that writes at most `limit` bytes
// through a pointer, cut to what was written when it ends.
class ShorterText {
 public:
  ShorterText(size_t limit, std::string& out) : out_(out), start_(out.size()) { out.resize(start_ + limit); }
  char* Start() { return out_.data() + start_; }
  void End(const char* to) { out_.resize(static_cast<size_t>(to - out_.data())); }

 private:
  std::string& out_;
  size_t start_;
};

// The character of UTF-8 text p[0, n) at i, moving i past it; U+003F for a
// malformed or truncated sequence, so that one bad byte never hides the rest.
// Values beyond Unicode and surrogates are returned as they were encoded.
char32_t NextUtf8(const unsigned char* p, size_t n, size_t& i) {
  unsigned char c = p[i];
  if (c < 0x80) {
    ++i;
    return c;
  }
  size_t length = c >= 0xFC ? 6 : c >= 0xF8 ? 5 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
  if (length == 0 || c >= 0xFE || i + length > n) {
    ++i;
    return U'?';
  }
  char32_t cp = c & (0x7F >> length);
  size_t k = 1;
  for (; k < length && (p[i + k] & 0xC0) == 0x80; ++k) cp = (cp << 6) | (p[i + k] & 0x3F);
  i += k;
  return k < length ? U'?' : cp;
}

bool IsUtf16Unit(char32_t cp) { return cp <= 0xFFFF && !(cp >= 0xD800 && cp <= 0xDFFF); }

void AppendUnit(char32_t cp, std::u16string& out) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    out += u'?';
  } else if (cp > 0xFFFF) {
    cp -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (cp >> 10));
    out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
  } else {
    out += static_cast<char16_t>(cp);
  }
}
}  // namespace

void JisToSjis(std::string_view in, std::string& out) {
  ShorterText room(in.size(), out);
  char* to = room.Start();
  bool doubleByte = false;
  size_t i = 0;
  const size_t n = in.size();
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(in[i]);
    if (c == 0) break;
    if (c == kEsc && i + 1 < n) {
      unsigned char a = static_cast<unsigned char>(in[i + 1]);
      unsigned char b = i + 2 < n ? static_cast<unsigned char>(in[i + 2]) : 0;
      if (a == '(' && (b == 'B' || b == 'J')) { doubleByte = false; i += 3; continue; }
      if (a == '$' && (b == '@' || b == 'B')) { doubleByte = true; i += 3; continue; }
      if (a == 'K') { doubleByte = true; i += 2; continue; }
      if (a == 'H') { doubleByte = false; i += 2; continue; }
    }
    if (doubleByte && IsJisByte(c) && i + 1 < n && IsJisByte(static_cast<unsigned char>(in[i + 1]))) {
      to = PutJisAsSjis(c, static_cast<unsigned char>(in[i + 1]), to);
      i += 2;
      continue;
    }
    *to++ = static_cast<char>(c);
    ++i;
  }
  room.End(to);
}

void EucJpToSjis(std::string_view in, std::string& out) {
  ShorterText room(in.size(), out);
  char* to = room.Start();
  size_t i = 0;
  const size_t n = in.size();
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(in[i]);
    if (c == 0) break;
    if (c == 0x8E && i + 1 < n) {  // SS2: one half-width katakana byte follows
      *to++ = in[i + 1];
      i += 2;
    } else if (c >= 0xA0 && i + 1 < n) {
      to = PutJisAsSjis(c & 0x7F, static_cast<unsigned char>(in[i + 1]) & 0x7F, to);
      i += 2;
    } else if (c >= 0xA0) {
      break;  // a lone first byte at the end has no character
    } else {
      *to++ = static_cast<char>(c);
      ++i;
    }
  }
  room.End(to);
}

void Utf8ToUtf16(std::string_view in, std::u16string& out) {
  out.reserve(out.size() + in.size());
  const auto* p = reinterpret_cast<const unsigned char*>(in.data());
  for (size_t i = 0; i < in.size();) AppendUnit(NextUtf8(p, in.size(), i), out);
}

void Utf16ToSjis(std::u16string_view in, std::string& out, char substitute) {
  std::string_view bytes(reinterpret_cast<const char*>(in.data()), in.size() * 2);
  if constexpr (std::endian::native == std::endian::little) {
    platform::AppendUtf16LeAsCp932(bytes, substitute, out);
  } else {
    std::string swapped(bytes);
    for (size_t i = 0; i + 1 < swapped.size(); i += 2) std::swap(swapped[i], swapped[i + 1]);
    platform::AppendUtf16LeAsCp932(swapped, substitute, out);
  }
}

void Utf16LeToSjis(std::string_view bytes, std::string& out) { platform::AppendUtf16LeAsCp932(bytes, '?', out); }

void Utf16BytesToSjis(std::string_view in, std::string& out) {
  bool bigEndian = false;
  if (in.size() >= 2 && static_cast<unsigned char>(in[0]) == 0xFF && static_cast<unsigned char>(in[1]) == 0xFE) {
    in.remove_prefix(2);
  } else if (in.size() >= 2 && static_cast<unsigned char>(in[0]) == 0xFE && static_cast<unsigned char>(in[1]) == 0xFF) {
    in.remove_prefix(2);
    bigEndian = true;
  } else if (in.size() >= 2 && in[0] == '\0' && in[1] != '\0') {
    bigEndian = true;  // an XML declaration in big-endian UTF-16 without a mark
  }
  std::u16string units(in.size() / 2, u'\0');
  for (size_t k = 0; k < units.size(); ++k) {
    auto lo = static_cast<unsigned char>(in[2 * k + (bigEndian ? 1 : 0)]);
    auto hi = static_cast<unsigned char>(in[2 * k + (bigEndian ? 0 : 1)]);
    units[k] = static_cast<char16_t>(lo | (hi << 8));
  }
  Utf16ToSjis(units, out);
}

namespace {
// What Utf16ToSjis makes of each character on its own, so that UTF-8 text
// converts by lookup with the same result as through UTF-16 and iconv.
struct SjisOfUnits {
  std::vector<uint16_t> codes;  // per UTF-16 unit: below 0x100 one byte, else lead and trail
  std::string beyondBmp;        // any character beyond the BMP (code page 932 has none)
};

// Every unit through iconv, each followed by a line feed that splits the
// result. Empty codes, where iconv answers in a way the table cannot hold,
// send conversions through iconv itself.
SjisOfUnits BuildSjisOfUnits() {
  // iconv goes over a call's input again before each character it cannot
  // convert, and most units have no code page 932 form: short calls keep the
  // whole build to milliseconds.
  constexpr size_t kUnitsPerCall = 16;
  std::string sjis;
  std::u16string units;
  for (char32_t cp = 0; cp <= 0xFFFF; ++cp) {
    if (!IsUtf16Unit(cp)) continue;
    units += static_cast<char16_t>(cp);
    units += u'\n';
    if (units.size() == 2 * kUnitsPerCall) {
      Utf16ToSjis(units, sjis);
      units.clear();
    }
  }
  Utf16ToSjis(units, sjis);
  SjisOfUnits table;
  table.codes.assign(0x10000, '?');
  size_t at = 0;
  for (char32_t cp = 0; cp <= 0xFFFF; ++cp) {
    if (!IsUtf16Unit(cp)) continue;
    size_t end = cp == U'\n' ? at + 1 : sjis.find('\n', at);
    if (end == std::string::npos || end == at || end - at > 2 || end >= sjis.size() || sjis[end] != '\n') return {};
    uint16_t code = static_cast<unsigned char>(sjis[at]);
    if (end - at == 2) code = static_cast<uint16_t>(code << 8 | static_cast<unsigned char>(sjis[at + 1]));
    if (end - at == 2 && code < 0x100) return {};
    table.codes[cp] = code;
    at = end + 1;
  }
  Utf16ToSjis(u"\U00010000", table.beyondBmp);
  if (at != sjis.size() || table.beyondBmp.size() > 4) return {};
  return table;
}
}  // namespace

void Utf8ToSjis(std::string_view in, std::string& out) {
  static const SjisOfUnits table = BuildSjisOfUnits();
  if (table.codes.empty()) {
    std::u16string units;
    Utf8ToUtf16(in, units);
    Utf16ToSjis(units, out);
    return;
  }
  // Every character takes at least as many bytes in UTF-8 as in the result.
  ShorterText room(in.size(), out);
  char* to = room.Start();
  const auto* p = reinterpret_cast<const unsigned char*>(in.data());
  for (size_t i = 0; i < in.size();) {
    char32_t cp = NextUtf8(p, in.size(), i);
    if (cp > 0xFFFF && cp <= 0x10FFFF) {
      to = std::copy(table.beyondBmp.begin(), table.beyondBmp.end(), to);
      continue;
    }
    const uint16_t code = table.codes[IsUtf16Unit(cp) ? cp : U'?'];
    if (code >= 0x100) *to++ = static_cast<char>(code >> 8);
    *to++ = static_cast<char>(code & 0xFF);
  }
  room.End(to);
}

void ToSjis(std::string_view in, TextCode code, std::string& out) {
  switch (code) {
    case TextCode::kJis: return JisToSjis(in, out);
    case TextCode::kEucJp: return EucJpToSjis(in, out);
    case TextCode::kUtf8: return Utf8ToSjis(in, out);
    case TextCode::kUtf16: return Utf16BytesToSjis(in, out);
    case TextCode::kSjis:
    case TextCode::kDetect: out.append(in); return;
  }
}

}  // namespace voranaocx
