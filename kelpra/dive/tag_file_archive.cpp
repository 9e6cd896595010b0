/*
 * Turns numbers, strings and names into tag file bytes and back. Writing appends to one growing
 * string; in reading, numbers pass through Get and string contents through Bytes, which share one
 * position and one failure flag. Each writing method has a reading twin that must follow the same
 * prefix rules, or the fields after it are read from the wrong place.
 */
#include "kelpra/dive/tag_file_archive.h"

#include "kelpra/dive/tag_file_utf16.h"
#include "platform/codepage.h"

namespace {

constexpr uint8_t kLongLength = 0xFF;
constexpr uint16_t kWideMark = 0xFFFE;
constexpr uint16_t kVeryLongLength = 0xFFFF;

bool IsAscii(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// The Shift_JIS form of a name when it holds the name exactly.
bool LosslessShiftJis(std::string_view name, std::string& sjis) {
  // Converting there and back catches a character that Shift_JIS would return as a different one.
  // Invalid UTF-8 is refused first, which leaves it to the 16-bit form.
  if (!IsValidUtf8(name) || !platform::Utf8ToCp932(name, sjis)) return false;
  return platform::Cp932ToUtf8(sjis) == name;
}

}  // namespace

void CTagWriter::Put(uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out_ += static_cast<char>(value >> (8 * i) & 0xFF);
}

void CTagWriter::Count(uint32_t count) {
  if (count < kVeryLongLength) return Word(static_cast<uint16_t>(count));
  Word(kVeryLongLength);
  Dword(count);
}

// Length 254 takes one byte; 255 becomes FF FF 00. 0xFFFE in the two-byte place marks the 16-bit
// form, so a length of 65534 already takes the seven-byte form.
void CTagWriter::Length(size_t length) {
  if (length < kLongLength) return Put(length, 1);
  Put(kLongLength, 1);
  if (length < kWideMark) return Word(static_cast<uint16_t>(length));
  Word(kVeryLongLength);
  Dword(static_cast<uint32_t>(length));
}

void CTagWriter::Text(std::string_view sjis) {
  Length(sjis.size());
  out_.append(sjis);
}

void CTagWriter::Name(std::string_view name) {
  if (IsAscii(name)) return Text(name);
  std::string sjis;
  if (LosslessShiftJis(name, sjis)) return Text(sjis);
  Utf16(NameToUtf16(name));
}

// Writes FF FE FF, then the length in 16-bit units, not bytes: two units give 02 and four bytes of
// text.
void CTagWriter::Utf16(const std::u16string& text) {
  Put(kLongLength, 1);
  Word(kWideMark);
  Length(text.size());
  for (char16_t unit : text) Word(unit);
}

// A failed read gives 0, leaves the position where it was and sets the flag that makes later calls
// of Get and Bytes fail too.
bool CTagReader::Get(uint64_t& value, int bytes) {
  value = 0;
  if (failed_ || Remaining() < static_cast<size_t>(bytes)) return !(failed_ = true);
  for (int i = 0; i < bytes; ++i) value |= static_cast<uint64_t>(static_cast<uint8_t>(data_[position_ + i])) << (8 * i);
  position_ += static_cast<size_t>(bytes);
  return true;
}

bool CTagReader::Word(uint16_t& value) {
  uint64_t v;
  bool ok = Get(v, 2);
  value = static_cast<uint16_t>(v);
  return ok;
}

bool CTagReader::Dword(uint32_t& value) {
  uint64_t v;
  bool ok = Get(v, 4);
  value = static_cast<uint32_t>(v);
  return ok;
}

bool CTagReader::Qword(uint64_t& value) { return Get(value, 8); }

bool CTagReader::Count(uint32_t& count) {
  uint16_t word;
  if (!Word(word)) return false;
  count = word;
  return word < kVeryLongLength || Dword(count);
}

bool CTagReader::Length(uint64_t& length, bool& wide) {
  wide = false;
  if (!Get(length, 1)) return false;
  if (length < kLongLength) return true;
  if (!Get(length, 2)) return false;
  if (length == kWideMark) {
    // The 16-bit form: the length follows again in the same form, once.
    wide = true;
    if (!Get(length, 1)) return false;
    if (length < kLongLength) return true;
    if (!Get(length, 2)) return false;
  }
  // After the mark, 0xFFFE is a plain length of 65534 and not a second mark.
  return length < kVeryLongLength || Get(length, 4);
}

// The view points into the reader's data and is good only while that data lives.
bool CTagReader::Bytes(uint64_t count, std::string_view& bytes) {
  if (failed_ || count > Remaining()) return !(failed_ = true);
  bytes = data_.substr(position_, static_cast<size_t>(count));
  position_ += static_cast<size_t>(count);
  return true;
}

bool CTagReader::Utf16(uint64_t length, std::u16string& text) {
  std::string_view bytes;
  // Halving the bytes left keeps an odd last byte from counting as a unit: 7 bytes allow 3 units.
  if (length > Remaining() / 2 || !Bytes(length * 2, bytes)) return !(failed_ = true);
  text.resize(static_cast<size_t>(length));
  for (size_t i = 0; i < text.size(); ++i)
    text[i] = static_cast<char16_t>(static_cast<uint8_t>(bytes[2 * i]) | static_cast<uint8_t>(bytes[2 * i + 1]) << 8);
  return true;
}

bool CTagReader::Text(CDString& sjis) {
  uint64_t length;
  bool wide;
  if (!Length(length, wide)) return false;
  if (wide) {
    std::u16string text;
    if (!Utf16(length, text)) return false;
    sjis = platform::Utf8ToCp932(Utf16ToName(text));
    return true;
  }
  std::string_view bytes;
  if (!Bytes(length, bytes)) return false;
  sjis = bytes;
  return true;
}

bool CTagReader::Name(std::string& name) {
  uint64_t length;
  bool wide;
  if (!Length(length, wide)) return false;
  if (wide) {
    std::u16string text;
    if (!Utf16(length, text)) return false;
    name = Utf16ToName(text);
    return true;
  }
  std::string_view bytes;
  if (!Bytes(length, bytes)) return false;
  name = IsAscii(bytes) ? std::string(bytes) : platform::Cp932ToUtf8(bytes);
  return true;
}
