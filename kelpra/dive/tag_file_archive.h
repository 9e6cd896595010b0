// The little-endian byte layout of tag files: numbers, strings with their
// 1-, 3- or 7-byte length prefix, the 16-bit character form, and counts.
// Text is Shift_JIS and written as it is; names are UTF-8 and written as
// Shift_JIS when that converts without loss, else in the 16-bit form.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "kelpra/common/dstring.h"

class CTagWriter {
 public:
  void Reserve(size_t bytes) { out_.reserve(bytes); }
  void Word(uint16_t value) { Put(value, 2); }
  void Dword(uint32_t value) { Put(value, 4); }
  void Qword(uint64_t value) { Put(value, 8); }
  void Count(uint32_t count);
  void Text(std::string_view sjis);
  void Name(std::string_view name);

  const std::string& Bytes() const { return out_; }
  // Forgets the bytes written so far, once they are stored elsewhere.
  void Clear() { out_.clear(); }

 private:
  void Put(uint64_t value, int bytes);
  void Length(size_t length);
  void Utf16(const std::u16string& text);

  std::string out_;
};

// Every read is checked against the end of the data: a read that would pass
// it fails and leaves the reader failed, so a caller may test once at the end.
class CTagReader {
 public:
  explicit CTagReader(std::string_view data) : data_(data) {}

  bool Word(uint16_t& value);
  bool Dword(uint32_t& value);
  bool Qword(uint64_t& value);
  bool Count(uint32_t& count);
  bool Text(CDString& sjis);
  bool Name(std::string& name);

  bool Failed() const { return failed_; }
  size_t Remaining() const { return data_.size() - position_; }

 private:
  bool Get(uint64_t& value, int bytes);
  // The length of a string, and whether it is in 16-bit characters.
  bool Length(uint64_t& length, bool& wide);
  bool Bytes(uint64_t count, std::string_view& bytes);
  bool Utf16(uint64_t length, std::u16string& text);

  std::string_view data_;
  size_t position_ = 0;
  bool failed_ = false;
};
