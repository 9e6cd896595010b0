// What a command line asks of a converter.
#pragma once

namespace tozuri {

// Input side: 0 undetermined, -1 binary; output side: 0 none given. UTF-16
// is found by detection only and is never an output code.
enum Code : int { kBinary = -1, kAscii = 0, kJis = 1, kEuc = 2, kSjis = 3, kUtf8 = 4, kUtf16Le = 5, kUtf16Be = 6 };

constexpr bool IsUtf16(int code) { return code == kUtf16Le || code == kUtf16Be; }
enum class Mode { kConvert = 0, kCheck = 1, kHelp = 2 };
enum class LineEnd { kKeep = 0, kCrLf = 1, kLf = 2, kCr = 3 };

constexpr int kDefaultReadSize = 65536;

struct Options {
  Mode mode = Mode::kConvert;
  int inputCode = kAscii;
  int outputCode = kAscii;
  LineEnd lineEnd = LineEnd::kKeep;
  char kanjiIn = 'B';
  char kanjiOut = 'B';
  bool gaiji = false;
  // -f: the text is read by a search, not shown to a user: a Unicode
  // character that Shift_JIS output lacks is folded (platform/unicode), and
  // what cannot be shown gets the geta mark instead of asterisks.
  bool searchText = false;
  int readSize = kDefaultReadSize;
};

}  // namespace tozuri
