/*
 * Converts text between code page 932, UTF-8 and UTF-16, by table where one serves and otherwise
 * through iconv. CodeConverter wraps one iconv direction and puts a substitute for what cannot be
 * converted. The free functions share converters and tables that are built on first use and kept
 * for the whole process. Code page 932 to UTF-8 tries a plain copy for ASCII, then the table, then
 * iconv when the table meets an invalid sequence.
 */
#include "platform/codepage.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <iconv.h>
#include <stdexcept>

#include "platform/cp932_table.h"
#include "platform/utf16_cp932_table.h"

namespace platform {

namespace {
// iconv_open reports failure with this value, not with null.
const iconv_t kInvalid = reinterpret_cast<iconv_t>(-1);

// A text shorter than the prefix ends the loop at its terminating zero, so nothing is read beyond
// it.
bool StartsWithNoCase(const char* text, const char* prefix) {
  for (; *prefix; ++text, ++prefix)
    if (std::tolower(static_cast<unsigned char>(*text)) != std::tolower(static_cast<unsigned char>(*prefix))) return false;
  return true;
}
}  // namespace

// Prefixes are enough, so "UTF-16LE" counts as two-byte; names not listed here are skipped a byte
// at a time.
CodeConverter::SourceKind CodeConverter::SourceKindOf(const char* code) {
  if (StartsWithNoCase(code, "UTF-8") || StartsWithNoCase(code, "UTF8")) return SourceKind::kUtf8;
  if (StartsWithNoCase(code, "UTF-16") || StartsWithNoCase(code, "UCS-2")) return SourceKind::kTwoByte;
  return SourceKind::kBytes;
}

// How many bytes make the character that could not be converted, so that one
// bad character gives one substitute.
size_t CodeConverter::SourceCharLength(const unsigned char* p, size_t left) const {
  switch (source_) {
    case SourceKind::kUtf8: {
      // Starts at 1 so that Convert always moves forward. For E3 81 41 the result is 2, which
      // leaves the 41 to be converted as a character of its own.
      size_t n = 1;
      while (n < left && n < 4 && (p[n] & 0xC0) == 0x80) ++n;
      return n;
    }
    case SourceKind::kTwoByte:
      // May exceed left when the input ends in half a unit; Convert limits the skip to what
      // remains.
      return 2;
    case SourceKind::kBytes:
      break;
  }
  return 1;
}

CodeConverter::CodeConverter(const char* toCode, const char* fromCode, std::string_view substitute)
    : handle_(iconv_open(toCode, fromCode)), substitute_(substitute), source_(SourceKindOf(fromCode)) {
  // Throwing from the constructor means the destructor does not run, so it only ever closes a
  // valid handle.
  if (handle_ == kInvalid)
    throw std::runtime_error(std::string("iconv cannot convert ") + fromCode + " to " + toCode);
}

CodeConverter::~CodeConverter() { iconv_close(static_cast<iconv_t>(handle_)); }

bool CodeConverter::Convert(std::string_view in, std::string& out) const {
  std::lock_guard<std::mutex> hold(lock_);
  auto cd = static_cast<iconv_t>(handle_);
  // Returns the handle to its initial state, since an earlier call may have left a shift state
  // behind.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  bool lossless = true;
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  char chunk[4096];
  for (;;) {
    char* dst = chunk;
    size_t dstLeft = sizeof chunk;
    size_t rc = srcLeft ? iconv(cd, &src, &srcLeft, &dst, &dstLeft) : iconv(cd, nullptr, nullptr, &dst, &dstLeft);
    // Saved at once, as the append below may allocate and change errno.
    int err = errno;
    out.append(chunk, dst - chunk);
    if (rc != static_cast<size_t>(-1)) {
      if (srcLeft == 0) {
        if (rc > 0) lossless = false;  // iconv substituted something itself
        // Flush the shift state (needed for stateful targets such as ISO-2022-JP).
        dst = chunk;
        dstLeft = sizeof chunk;
        iconv(cd, nullptr, nullptr, &dst, &dstLeft);
        out.append(chunk, dst - chunk);
        return lossless;
      }
      continue;
    }
    // Only the chunk was full: its content is already in out, and src stands at the rest.
    if (err == E2BIG) continue;
    // EILSEQ or EINVAL: skip one source character and put the substitute in its place.
    lossless = false;
    out += substitute_;
    size_t skip = std::min(srcLeft, SourceCharLength(reinterpret_cast<unsigned char*>(src), srcLeft));
    src += skip;
    srcLeft -= skip;
    if (srcLeft == 0) return lossless;
  }
}

namespace {
const CodeConverter& Sjis2Utf8() {
  static const CodeConverter converter("UTF-8", "CP932", "\xEF\xBF\xBD");
  return converter;
}
Cp932Table& Sjis2Utf8Table() {
  static Cp932Table table;
  return table;
}
Utf16Cp932Table& Utf16ToSjisTable() {
  static Utf16Cp932Table table;
  return table;
}
const CodeConverter& Utf82Sjis() {
  static const CodeConverter converter("CP932", "UTF-8", "?");
  return converter;
}
}  // namespace

void AppendCp932AsUtf8(std::string_view sjis, std::string& out) {
  // Plain ASCII reads the same in both codes.
  if (std::all_of(sjis.begin(), sjis.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    out += sjis;
    return;
  }
  // The table may append part of the text before it fails; cutting back to mark keeps that part
  // from appearing twice after iconv's pass.
  size_t mark = out.size();
  if (Sjis2Utf8Table().Append(sjis, out)) return;
  out.resize(mark);
  Sjis2Utf8().Convert(sjis, out);
}

std::string Cp932ToUtf8(std::string_view sjis) {
  std::string out;
  out.reserve(sjis.size() * 3 / 2);
  AppendCp932AsUtf8(sjis, out);
  return out;
}

void AppendUtf16LeAsCp932(std::string_view utf16le, char substitute, std::string& out) {
  Utf16ToSjisTable().Append(utf16le, substitute, out);
}

bool Utf8ToCp932(std::string_view utf8, std::string& out) { return Utf82Sjis().Convert(utf8, out); }

std::string Utf8ToCp932(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  Utf8ToCp932(utf8, out);
  return out;
}

}  // namespace platform
