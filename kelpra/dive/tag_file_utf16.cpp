/*
 * Converts names between bytes and 16-bit units without losing bytes that are not UTF-8.
 * DecodeUtf8 decides what counts as valid, both for NameToUtf16 and for IsValidUtf8; Utf16ToName
 * undoes the conversion, turning escaped units back into single bytes.
 */
#include "kelpra/dive/tag_file_utf16.h"

namespace {

constexpr char16_t kEscapeBase = 0xDC00;
constexpr char32_t kReplacement = 0xFFFD;

// Length of the valid UTF-8 sequence at p (its code point in cp), or 0.
size_t DecodeUtf8(const unsigned char* p, size_t left, char32_t& cp) {
  // Reads p[0] before looking at left, so the caller must have at least one byte.
  unsigned char b = p[0];
  if (b < 0x80) {
    cp = b;
    return 1;
  }
  size_t length;
  char32_t minimum;
  if (b >= 0xC2 && b <= 0xDF) {
    length = 2, minimum = 0x80, cp = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    length = 3, minimum = 0x800, cp = b & 0x0F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    length = 4, minimum = 0x10000, cp = b & 0x07;
  } else {
    return 0;
  }
  if (left < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((p[i] & 0xC0) != 0x80) return 0;
    cp = cp << 6 | (p[i] & 0x3F);
  }
  bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
  // The minimum refuses overlong forms: E0 80 80 gives 0, below 0x800. Refusing surrogates keeps
  // escapes unambiguous: the bytes ED B2 80 would decode to U+DC80, which reads back as the single
  // byte 80, so they are escaped one by one instead.
  return cp < minimum || cp > 0x10FFFF || surrogate ? 0 : length;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | cp >> 6);
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | cp >> 12);
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | cp >> 18);
    out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

std::u16string NameToUtf16(std::string_view name) {
  std::u16string out;
  out.reserve(name.size());
  const auto* p = reinterpret_cast<const unsigned char*>(name.data());
  for (size_t i = 0; i < name.size();) {
    char32_t cp;
    size_t length = DecodeUtf8(p + i, name.size() - i, cp);
    if (length == 0) {
      // Only one byte is escaped, and decoding starts again at the next, so valid characters after
      // a stray byte are kept.
      out += static_cast<char16_t>(kEscapeBase + p[i]);
      ++i;
      continue;
    }
    i += length;
    if (cp < 0x10000) {
      out += static_cast<char16_t>(cp);
    } else {
      // U+1F600 leaves 0xF600, which gives the pair D83D DE00.
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    }
  }
  return out;
}

std::string Utf16ToName(std::u16string_view text) {
  std::string out;
  out.reserve(text.size() * 3);
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t unit = text[i];
    bool high = unit >= 0xD800 && unit <= 0xDBFF;
    // Pairs are tested before escapes because the low half may lie in the escape range: D800 DC80
    // is U+10080, not a stray byte 80.
    if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      AppendUtf8(out, 0x10000 + (static_cast<char32_t>(unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else if (unit >= kEscapeBase + 0x80 && unit <= kEscapeBase + 0xFF) {
      out += static_cast<char>(unit - kEscapeBase);
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      AppendUtf8(out, kReplacement);
    } else {
      AppendUtf8(out, unit);
    }
  }
  return out;
}

bool IsValidUtf8(std::string_view name) {
  const auto* p = reinterpret_cast<const unsigned char*>(name.data());
  for (size_t i = 0; i < name.size();) {
    char32_t cp;
    size_t length = DecodeUtf8(p + i, name.size() - i, cp);
    if (length == 0) return false;
    i += length;
  }
  return true;
}
