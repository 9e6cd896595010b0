/*
 * Undoes the transfer encodings of mail and brings header lines into Shift_JIS. The two body
 * decoders yield raw bytes and leave the character code to the caller, whereas DecodeHeaderLine
 * goes all the way: it finds encoded words, decodes each one, looks up its charset and converts
 * the result. Malformed input raises no error; what can't be decoded is kept as text or, in
 * Base64, skipped. Results are appended to out.
 */
#include "voranaocx/text/mime_codecs.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "voranaocx/text/code_detect.h"

namespace voranaocx {

namespace {
// Takes both letter cases; -1 lets the decoders tell a malformed escape from a digit of value 0.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

constexpr std::array<signed char, 256> MakeBase64Table() {
  std::array<signed char, 256> table{};
  // Bytes outside the alphabet keep -1, which is why the elements are signed: 0 is the value of
  // "A".
  for (auto& v : table) v = -1;
  constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (size_t i = 0; i < kAlphabet.size(); ++i) table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<signed char>(i);
  return table;
}
constexpr auto kBase64 = MakeBase64Table();

// Header form of quoted-printable: "_" is a blank, no line ends.
void DecodeQEncoding(std::string_view in, std::string& out) {
  for (size_t i = 0; i < in.size(); ++i) {
    int hi = 0, lo = 0;
    // The test is on the raw byte, so an underscore sent as =5F stays an underscore.
    if (in[i] == '_') {
      out += ' ';
    } else if (in[i] == '=' && i + 2 < in.size() && (hi = HexValue(in[i + 1])) >= 0 && (lo = HexValue(in[i + 2])) >= 0) {
      // "=E3" gives 14 * 16 + 3 = 227. The loop's own step passes the third byte.
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else {
      out += in[i];
    }
  }
}

// The views point into the parsed line, which must outlive the word.
struct EncodedWord {
  size_t end = 0;  // just past "?="
  char encoding = 0;
  std::string_view charset;
  std::string_view text;
};

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

void AppendWord(const EncodedWord& word, std::string& out) {
  std::string bytes;
  // ParseEncodedWord has upper-cased the letter and accepts B and Q alone, so the other branch is
  // Q.
  if (word.encoding == 'B')
    DecodeBase64(word.text, bytes);
  else
    DecodeQEncoding(word.text, bytes);
  TextCode code = CodeOfCharset(word.charset);
  // The charset describes the decoded bytes, so this has to follow the transfer decoding.
  ToSjis(bytes, code == TextCode::kDetect ? DetectCode(bytes) : code, out);
}

// Parses "=?charset?X?text?=" at position at.
bool ParseEncodedWord(std::string_view line, size_t at, EncodedWord& word) {
  // For "=?utf-8?Q?a=20b?=" at 0, charsetEnd is 7, textStart 10, close 15 and end 17. The word is
  // filled in after the last check, so a failed parse leaves it untouched.
  if (line.compare(at, 2, "=?") != 0) return false;
  size_t charsetEnd = line.find('?', at + 2);
  if (charsetEnd == std::string_view::npos || charsetEnd + 2 >= line.size() || line[charsetEnd + 2] != '?') return false;
  char encoding = static_cast<char>(std::toupper(static_cast<unsigned char>(line[charsetEnd + 1])));
  if (encoding != 'B' && encoding != 'Q') return false;
  size_t textStart = charsetEnd + 3;
  size_t close = line.find("?=", textStart);
  if (close == std::string_view::npos) return false;
  word.end = close + 2;
  word.encoding = encoding;
  word.charset = line.substr(at + 2, charsetEnd - at - 2);
  word.text = line.substr(textStart, close - textStart);
  return true;
}
}  // namespace

void DecodeBase64(std::string_view in, std::string& out) {
  out.reserve(out.size() + in.size() * 3 / 4);
  unsigned accumulator = 0;
  int bits = 0;
  for (char c : in) {
    if (c == '=') break;
    int value = kBase64[static_cast<unsigned char>(c)];
    if (value < 0) continue;
    // Old bits shifted out at the top do no harm, as a byte is taken from the lowest 12 at most.
    // "TWFu" starts with 19 and 22: 12 bits hold 1238, and 1238 >> 4 is 77, "M", with 4 bits kept
    // for the next byte. Bits left at the end are dropped.
    accumulator = (accumulator << 6) | static_cast<unsigned>(value);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((accumulator >> bits) & 0xFF);
    }
  }
}

void DecodeQuotedPrintable(std::string_view in, std::string& out) {
  // An estimate, not a limit: a lone LF grows to two bytes.
  out.reserve(out.size() + in.size());
  const size_t n = in.size();
  size_t i = 0;
  while (i < n) {
    char c = in[i];
    if (c == '=') {
      int hi = i + 1 < n ? HexValue(in[i + 1]) : -1;
      int lo = i + 2 < n ? HexValue(in[i + 2]) : -1;
      if (hi >= 0 && lo >= 0) {
        char decoded = static_cast<char>(hi * 16 + lo);
        if (decoded != '\r') out += decoded;
        i += 3;
        continue;
      }
      size_t after = i + 1;
      while (after < n && (in[after] == ' ' || in[after] == '\t')) ++after;
      // Blanks between "=" and the line end are dropped with it, and "=" at the very end of the
      // text counts as a soft break too. Any other "=" is kept as it is.
      if (after == n || in[after] == '\r' || in[after] == '\n') {  // soft line break
        if (after < n && in[after] == '\r') ++after;
        if (after < n && in[after] == '\n') ++after;
        i = after;
        continue;
      }
      out += c;
      ++i;
    } else if (c == '\r' || c == '\n') {
      out += "\r\n";
      i += (c == '\r' && i + 1 < n && in[i + 1] == '\n') ? 2 : 1;
    } else {
      out += c;
      ++i;
    }
  }
}

TextCode CodeOfCharset(std::string_view charset) {
  static constexpr struct {
    std::string_view name;
    TextCode code;
  } kNames[] = {{"iso-2022-jp", TextCode::kJis},  {"csISO2022JP", TextCode::kJis},  {"euc-jp", TextCode::kEucJp},
                {"x-euc-jp", TextCode::kEucJp},   {"shift_jis", TextCode::kSjis},   {"x-sjis", TextCode::kSjis},
                {"sjis", TextCode::kSjis},        {"windows-31j", TextCode::kSjis}, {"cp932", TextCode::kSjis},
                {"us-ascii", TextCode::kSjis},    {"utf-8", TextCode::kUtf8},       {"utf8", TextCode::kUtf8},
                {"utf-16", TextCode::kUtf16}};
  // The whole name must match, in either letter case; an empty name gives kDetect.
  for (const auto& entry : kNames)
    if (EqualsNoCase(charset, entry.name)) return entry.code;
  return TextCode::kDetect;
}

void DecodeHeaderLine(std::string_view line, TextCode plainCode, std::string& out) {
  size_t i = 0;
  size_t lastWordEnd = std::string_view::npos;
  std::string plain;  // text outside the words, converted in one go
  auto flushPlain = [&] {
    ToSjis(plain, plainCode, out);
    plain.clear();
  };
  while (i < line.size()) {
    size_t start = line.find("=?", i);
    if (start == std::string_view::npos) break;
    EncodedWord word;
    if (!ParseEncodedWord(line, start, word)) {
      // A JIS pair can itself be the bytes "=?", so the failed match stays in the same run;
      // converting in pieces would lose the shift state.
      plain.append(line.substr(i, start + 2 - i));
      i = start + 2;
      continue;
    }
    std::string_view between = line.substr(i, start - i);
    bool onlyBlanks = between.find_first_not_of(" \t") == std::string_view::npos;
    // Blanks go only when they directly follow a decoded word: "=?utf-8?Q?a?= =?utf-8?Q?b?=" gives
    // "ab", but a word followed by " b" keeps its blank.
    if (!(lastWordEnd == i && onlyBlanks)) plain.append(between);
    // Must come before the word is appended, to keep the text in order.
    flushPlain();
    AppendWord(word, out);
    i = lastWordEnd = word.end;
  }
  plain.append(line.substr(i));
  flushPlain();
}

}  // namespace voranaocx
