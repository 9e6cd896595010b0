/*
 * Turns text in JIS, EUC-JP and the Unicode forms into Shift_JIS, appended to the caller's string.
 * ToSjis picks the converter by code number. The JIS and EUC-JP converters do their byte work
 * here, through a raw pointer into room that ShorterText adds and later trims, while the Unicode
 * ones hand over to the platform functions. Callers settle the code beforehand, since kDetect
 * starts no detection here.
 */
#include "voranaocx/text/code_conversion.h"

#include "platform/unicode/unicode_to_sjis.h"

namespace voranaocx {

namespace {
constexpr unsigned char kEsc = 0x1B;

bool IsJisByte(unsigned char c) { return c >= 0x21 && c <= 0x7E; }

// Room at the end of out for a conversion that writes at most `limit` bytes
// through a pointer, cut to what was written when it ends.
class ShorterText {
 public:
  // The resize may move out's buffer, so the input must not be a view of out, and out must not
  // grow between Start and End, or the pointer would dangle.
  ShorterText(size_t limit, std::string& out) : out_(out), start_(out.size()) { out.resize(start_ + limit); }
  char* Start() { return out_.data() + start_; }
  void End(const char* to) { out_.resize(static_cast<size_t>(to - out_.data())); }

 private:
  std::string& out_;
  size_t start_;
};
}  // namespace

void JisToSjis(std::string_view in, std::string& out) {
  // The input size is room enough: a pair gives two bytes, a single byte gives one and an escape
  // gives none.
  ShorterText room(in.size(), out);
  char* to = room.Start();
  bool doubleByte = false;
  size_t i = 0;
  const size_t n = in.size();
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(in[i]);
    if (c == 0) break;
    // A known escape sets the shift and writes nothing; with an unknown one, the ESC itself is
    // copied below as a plain byte.
    if (c == kEsc && i + 1 < n) {
      unsigned char a = static_cast<unsigned char>(in[i + 1]);
      unsigned char b = i + 2 < n ? static_cast<unsigned char>(in[i + 2]) : 0;
      if (a == '(' && (b == 'B' || b == 'J')) { doubleByte = false; i += 3; continue; }
      if (a == '$' && (b == '@' || b == 'B')) { doubleByte = true; i += 3; continue; }
      if (a == 'K') { doubleByte = true; i += 2; continue; }
      if (a == 'H') { doubleByte = false; i += 2; continue; }
    }
    // Both bytes must be in range, so a line end or a lone last byte is copied singly and the
    // shift stays on. The pair 24 22 becomes 82 A0.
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
      // Clearing the top bits gives the JIS pair: A4 A2 becomes 24 22, written as 82 A0.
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

void Utf16ToSjis(std::u16string_view in, std::string& out) { platform::AppendUtf16AsSjis(in, out); }

void Utf16LeToSjis(std::string_view bytes, std::string& out) { platform::AppendUtf16LeAsSjis(bytes, out); }

void Utf16BytesToSjis(std::string_view in, std::string& out) {
  bool bigEndian = false;
  if (in.size() >= 2 && static_cast<unsigned char>(in[0]) == 0xFF && static_cast<unsigned char>(in[1]) == 0xFE) {
    in.remove_prefix(2);
  } else if (in.size() >= 2 && static_cast<unsigned char>(in[0]) == 0xFE && static_cast<unsigned char>(in[1]) == 0xFF) {
    in.remove_prefix(2);
    bigEndian = true;
  } else if (in.size() >= 2 && in[0] == '\0' && in[1] != '\0') {
    // The bytes 00 3C, for instance, lead here; nothing is removed, as both belong to the text.
    bigEndian = true;  // an XML declaration in big-endian UTF-16 without a mark
  }
  if (bigEndian) platform::AppendUtf16BeAsSjis(in, out);
  else platform::AppendUtf16LeAsSjis(in, out);
}

void Utf8ToSjis(std::string_view in, std::string& out) { platform::AppendUtf8AsSjis(in, out); }

void ToSjis(std::string_view in, TextCode code, std::string& out) {
  switch (code) {
    case TextCode::kJis: return JisToSjis(in, out);
    case TextCode::kEucJp: return EucJpToSjis(in, out);
    case TextCode::kUtf8: return Utf8ToSjis(in, out);
    case TextCode::kUtf16: return Utf16BytesToSjis(in, out);
    case TextCode::kSjis:
    // Copied whole, NUL bytes included, where the JIS and EUC-JP converters would stop.
    case TextCode::kDetect: out.append(in); return;
  }
}

}  // namespace voranaocx
