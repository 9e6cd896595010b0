// CDString: the program's byte string for Shift_JIS (code page 932) text,
// with the character-aware operations text handling needs. A double-byte
// character is a lead byte (0x81-0x9F, 0xE0-0xFC) and the byte after it.
#pragma once

#include <cstdint>
#include <new>
#include <string>
#include <string_view>
#include <vector>

// Raised when a CDString cannot get the memory it needs.
class CDStringException : public std::bad_alloc {
 public:
  const char* what() const noexcept override { return "CDString: out of memory"; }
};

class CDString {
 public:
  CDString() = default;
  CDString(const char* text) : CDString(std::string_view(text)) {}
  CDString(std::string_view text);
  CDString(const std::string& text) : CDString(std::string_view(text)) {}

  const char* c_str() const { return data_.c_str(); }
  const char* data() const { return data_.data(); }
  const unsigned char* bytes() const { return reinterpret_cast<const unsigned char*>(data_.data()); }
  size_t size() const { return data_.size(); }
  bool empty() const { return data_.empty(); }
  std::string_view view() const { return data_; }
  const std::string& str() const { return data_; }
  unsigned char operator[](size_t i) const { return static_cast<unsigned char>(data_[i]); }

  CDString& operator=(std::string_view text);
  CDString& operator=(const std::string& text) { return *this = std::string_view(text); }
  CDString& operator=(const char* text) { return *this = std::string_view(text); }
  CDString& operator+=(std::string_view text);
  CDString& operator+=(char c);
  friend CDString operator+(const CDString& a, std::string_view b) {
    CDString r(a);
    r += b;
    return r;
  }
  friend bool operator==(const CDString& a, const CDString& b) { return a.data_ == b.data_; }
  friend bool operator==(const CDString& a, std::string_view b) { return a.view() == b; }
  friend bool operator==(const CDString& a, const char* b) { return a.view() == b; }
  friend auto operator<=>(const CDString& a, const CDString& b) { return a.data_ <=> b.data_; }

  void clear() { data_.clear(); }
  void Truncate(size_t bytes);
  // Byte offset of text from byte offset start, or npos.
  size_t Find(std::string_view text, size_t start = 0) const { return data_.find(text, start); }

  // Characters, counting a double-byte character as one.
  size_t CharCount() const;
  // Byte offset of the n-th character (size() when n is past the end).
  size_t ByteOffsetOfChar(size_t n) const;
  // The character at byte offset pos as a 16-bit value, lead byte high.
  uint16_t CharAt(size_t pos) const;
  // Byte offset of the character after the one at pos.
  size_t NextChar(size_t pos) const;
  // Whether byte offset pos is the second byte of a double-byte character.
  bool IsTrailByte(size_t pos) const;
  CDString Left(size_t chars) const;
  CDString Right(size_t chars) const;
  // Lower-cases single-byte letters A-Z and full-width Ａ-Ｚ.
  CDString Lower() const;
  // The parts between blanks: space, TAB and the full-width space 0x8140.
  std::vector<CDString> SplitBlanks() const;

  static constexpr size_t npos = std::string::npos;

 private:
  std::string data_;
};

namespace sjis {
// Full-width space, the third blank of Japanese text.
inline constexpr std::string_view kFullWidthSpace = "\x81\x40";
}  // namespace sjis
