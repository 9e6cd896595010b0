#include "voranaocx/text/code_conversion.h"

#include <bit>
#include <utility>

#include "platform/codepage.h"

namespace voranaocx {

namespace {
constexpr unsigned char kEsc = 0x1B;

bool IsJisByte(unsigned char c) { return c >= 0x21 && c <= 0x7E; }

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
  out.reserve(out.size() + in.size());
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
      AppendJisAsSjis(c, static_cast<unsigned char>(in[i + 1]), out);
      i += 2;
      continue;
    }
    out += static_cast<char>(c);
    ++i;
  }
}

void EucJpToSjis(std::string_view in, std::string& out) {
  out.reserve(out.size() + in.size());
  size_t i = 0;
  const size_t n = in.size();
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(in[i]);
    if (c == 0) break;
    if (c == 0x8E && i + 1 < n) {  // SS2: one half-width katakana byte follows
      out += in[i + 1];
      i += 2;
    } else if (c >= 0xA0 && i + 1 < n) {
      AppendJisAsSjis(c & 0x7F, static_cast<unsigned char>(in[i + 1]) & 0x7F, out);
      i += 2;
    } else if (c >= 0xA0) {
      break;  // a lone first byte at the end has no character
    } else {
      out += static_cast<char>(c);
      ++i;
    }
  }
}

void Utf8ToUtf16(std::string_view in, std::u16string& out) {
  out.reserve(out.size() + in.size());
  const auto* p = reinterpret_cast<const unsigned char*>(in.data());
  const size_t n = in.size();
  size_t i = 0;
  while (i < n) {
    unsigned char c = p[i];
    if (c < 0x80) {
      out += static_cast<char16_t>(c);
      ++i;
      continue;
    }
    size_t length = c >= 0xFC ? 6 : c >= 0xF8 ? 5 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
    if (length == 0 || c >= 0xFE || i + length > n) {
      out += u'?';
      ++i;
      continue;
    }
    char32_t cp = c & (0x7F >> length);
    size_t k = 1;
    for (; k < length && (p[i + k] & 0xC0) == 0x80; ++k) cp = (cp << 6) | (p[i + k] & 0x3F);
    if (k < length) {
      out += u'?';
      i += k;
      continue;
    }
    AppendUnit(cp, out);
    i += length;
  }
}

void Utf16ToSjis(std::u16string_view in, std::string& out, char substitute) {
  static const platform::CodeConverter questionMark("CP932", "UTF-16LE", "?");
  static const platform::CodeConverter blank("CP932", "UTF-16LE", " ");
  const platform::CodeConverter& converter = substitute == ' ' ? blank : questionMark;
  std::string_view bytes(reinterpret_cast<const char*>(in.data()), in.size() * 2);
  if constexpr (std::endian::native == std::endian::little) {
    converter.Convert(bytes, out);
  } else {
    std::string swapped(bytes);
    for (size_t i = 0; i + 1 < swapped.size(); i += 2) std::swap(swapped[i], swapped[i + 1]);
    converter.Convert(swapped, out);
  }
}

void Utf16LeToSjis(std::string_view bytes, std::string& out) {
  if constexpr (std::endian::native == std::endian::little) {
    static const platform::CodeConverter converter("CP932", "UTF-16LE", "?");
    converter.Convert(bytes.substr(0, bytes.size() & ~size_t{1}), out);
  } else {
    std::u16string units(bytes.size() / 2, u'\0');
    for (size_t k = 0; k < units.size(); ++k)
      units[k] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * k]) |
                                       (static_cast<unsigned char>(bytes[2 * k + 1]) << 8));
    Utf16ToSjis(units, out);
  }
}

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

void Utf8ToSjis(std::string_view in, std::string& out) {
  std::u16string units;
  Utf8ToUtf16(in, units);
  Utf16ToSjis(units, out);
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
