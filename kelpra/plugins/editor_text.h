// Text for an editor that reads UTF-8 with LF line ends: a converted
// document's text and the copy of an archive member. A line break stays
// where a dive counts one (CR LF one break, a lone CR one when CR ends
// lines), so the line number of a hit is the editor's line.
#pragma once

#include <string>
#include <string_view>

// How converted text reaches an editor.
struct CEditorTextForm {
  // UTF-8 with LF line ends, in a file named after its source with ".txt"
  // added (the program's default, from its options); otherwise Shift_JIS
  // as the dive read it, under the source's name.
  bool utf8 = false;
  bool crIsNewLine = true;  // a lone CR ends a line, as in the dive
};

// Turns text given in pieces into UTF-8 with LF line ends.
class CEditorText {
 public:
  explicit CEditorText(bool crIsNewLine) : crIsNewLine_(crIsNewLine) {}

  // Shift_JIS; a lead byte at the end of a piece waits for its trail byte.
  void AppendSjis(std::string_view sjis, std::string& out);
  // UTF-8, whose line ends alone change; a CR at the end of a piece waits
  // to see whether an LF follows.
  void AppendUtf8(std::string_view utf8, std::string& out);
  // What still waits, at the end of the text.
  void Finish(std::string& out);

 private:
  bool crIsNewLine_;
  bool pendingCr_ = false;
  std::string lead_;     // a Shift_JIS lead byte without its trail byte yet
  std::string scratch_;  // a piece converted to UTF-8
};

// Shift_JIS text as UTF-8 with LF line ends.
std::string EditorTextFromSjis(std::string_view sjis, bool crIsNewLine);

// What a file's bytes are, for an editor.
enum class CTextBytes { kUtf8, kBinary, kOther, kUnreadable };
// Read in pieces: a NUL byte makes it binary (as in a dive), text that is
// valid UTF-8 (plain ASCII too) needs no copy.
CTextBytes TextBytesOf(const std::string& path);

// Writes the Shift_JIS file source as UTF-8 with LF line ends at target,
// in pieces, so a large member never lies in memory whole; false when it
// could not be read or written (target then is not there).
bool WriteEditorCopy(const std::string& source, const std::string& target, bool crIsNewLine);
