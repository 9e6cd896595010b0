// Conversions between the program's Shift_JIS (code page 932) text and the
// other encodings it meets, through iconv.
#pragma once

#include <mutex>
#include <string>
#include <string_view>

namespace platform {

// One iconv conversion direction. Bytes the source cannot decode, and
// characters the target cannot hold, are replaced by `substitute` and make
// Convert report a loss; conversion always goes on to the end of the input.
class CodeConverter {
 public:
  CodeConverter(const char* toCode, const char* fromCode, std::string_view substitute = "?");
  ~CodeConverter();
  CodeConverter(const CodeConverter&) = delete;
  CodeConverter& operator=(const CodeConverter&) = delete;

  // Appends the converted text to out; returns false when anything was lost.
  // Safe from any thread: one converter serves the whole process, since a
  // shared library with thread-local destructors is unloaded only when its
  // threads end, which can fall inside iconv's own lock and hang the exit.
  bool Convert(std::string_view in, std::string& out) const;

 private:
  enum class SourceKind { kBytes, kUtf8, kTwoByte };
  static SourceKind SourceKindOf(const char* code);
  size_t SourceCharLength(const unsigned char* p, size_t left) const;

  void* handle_;
  mutable std::mutex lock_;
  std::string substitute_;
  SourceKind source_;
};

// Shift_JIS lead bytes: 0x81-0x9F and 0xE0-0xFC.
constexpr bool IsSjisLead(unsigned char c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// Code page 932 to UTF-8; undecodable bytes become U+FFFD.
std::string Cp932ToUtf8(std::string_view sjis);
// The same, appended to out (whose buffer a caller may reuse).
void AppendCp932AsUtf8(std::string_view sjis, std::string& out);
// Little-endian UTF-16 to code page 932, appended to out; a unit without a
// code page 932 form (each half of a surrogate pair too) gives substitute,
// as iconv's conversion of the whole text would.
void AppendUtf16LeAsCp932(std::string_view utf16le, char substitute, std::string& out);
// UTF-8 to code page 932; characters without a code page 932 form become '?'.
std::string Utf8ToCp932(std::string_view utf8);
// As above; false when a character had no code page 932 form.
bool Utf8ToCp932(std::string_view utf8, std::string& out);

}  // namespace platform
