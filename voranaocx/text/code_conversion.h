// Conversions of the Japanese character codes a document may use into
// Shift_JIS (code page 932). Each appends to out and never reads past in.
#pragma once

#include <string>
#include <string_view>

namespace voranaocx {

// Code numbers of the text reader.
enum class TextCode { kDetect = 0, kSjis = 1, kJis = 2, kEucJp = 3, kUtf8 = 4, kUtf16 = 5 };

// JIS X 0208 row/cell bytes (0x21-0x7E each) to the Shift_JIS pair, written
// at to; returns the position after it.
inline char* PutJisAsSjis(unsigned char j1, unsigned char j2, char* to) {
  unsigned char s1 = static_cast<unsigned char>(((j1 + 1) >> 1) + (j1 <= 0x5E ? 0x70 : 0xB0));
  unsigned char s2 = (j1 & 1) ? static_cast<unsigned char>(j2 + (j2 >= 0x60 ? 0x20 : 0x1F))
                              : static_cast<unsigned char>(j2 + 0x7E);
  *to++ = static_cast<char>(s1);
  *to++ = static_cast<char>(s2);
  return to;
}
inline void AppendJisAsSjis(unsigned char j1, unsigned char j2, std::string& out) {
  char pair[2];
  PutJisAsSjis(j1, j2, pair);
  out.append(pair, 2);
}

// ISO-2022-JP (with the ESC K / ESC H shift of older mailers); stops at a NUL.
void JisToSjis(std::string_view in, std::string& out);
// EUC-JP, half-width katakana (SS2) included; stops at a NUL.
void EucJpToSjis(std::string_view in, std::string& out);
// Unicode to Shift_JIS, as platform/unicode converts it for every document:
// folds for what code page 932 lacks, the geta mark for the rest.
void Utf16ToSjis(std::u16string_view in, std::string& out);
// Little-endian UTF-16 as stored in binary office files; an odd last byte is
// dropped.
void Utf16LeToSjis(std::string_view bytes, std::string& out);
// Byte-order handling of the reader: FF FE skipped, FE FF skipped and the
// pairs read big-endian; without a mark, big-endian when the text starts with
// a zero byte before an ASCII one, else little-endian. An odd last byte is
// dropped.
void Utf16BytesToSjis(std::string_view in, std::string& out);
void Utf8ToSjis(std::string_view in, std::string& out);
// Any of the codes above (Shift_JIS and kDetect copied as they are).
void ToSjis(std::string_view in, TextCode code, std::string& out);

}  // namespace voranaocx
