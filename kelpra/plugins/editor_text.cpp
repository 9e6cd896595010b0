/*
 * Turns Shift_JIS or UTF-8 text into UTF-8 with LF line ends, piece by piece, and sorts a file's
 * bytes into kinds that tell whether an editor needs such a copy. Shift_JIS runs through
 * AppendSjis into AppendUtf8, so both inputs share one treatment of line ends. A split character
 * or a closing CR is carried over to the next call, so a text is complete only after Finish.
 */
#include "kelpra/plugins/editor_text.h"

#include "platform/codepage.h"
#include "platform/file.h"

namespace {

constexpr size_t kPiece = size_t{1} << 20;

// Bytes up to a lead byte at the end whose trail byte is still to come.
size_t WholeCharacters(std::string_view sjis) {
  // Walks from the start because a trail byte can have the value of a lead byte. For 0x41 0x82 the
  // steps are 0, 1, 3; 3 is past the size 2, so 1 is returned and 0x82 waits.
  size_t at = 0;
  while (at < sjis.size()) at += platform::IsSjisLead(static_cast<unsigned char>(sjis[at])) ? 2 : 1;
  return at > sjis.size() ? sjis.size() - 1 : sjis.size();
}

// Checks UTF-8 given in pieces: no overlong forms, surrogates or code
// points beyond U+10FFFF.
class CUtf8Check {
 public:
  bool Take(std::string_view bytes) {
    for (unsigned char c : bytes) {
      if (left_ > 0) {
        if (c < low_ || c > high_) return valid_ = false;
        low_ = 0x80, high_ = 0xBF;
        --left_;
        continue;
      }
      if (c < 0x80) continue;
      if (c >= 0xC2 && c <= 0xDF) left_ = 1;
      else if (c >= 0xE0 && c <= 0xEF) left_ = 2;
      else if (c >= 0xF0 && c <= 0xF4) left_ = 3;
      else return valid_ = false;
      // Narrows the range of the next byte alone; Take widens it again after that byte. ED A0, a
      // surrogate, fails because A0 is above 9F.
      if (c == 0xE0) low_ = 0xA0;
      if (c == 0xED) high_ = 0x9F;
      if (c == 0xF0) low_ = 0x90;
      if (c == 0xF4) high_ = 0x8F;
    }
    return true;
  }
  bool Valid() const { return valid_ && left_ == 0; }

 private:
  int left_ = 0;  // continuation bytes still due
  unsigned char low_ = 0x80, high_ = 0xBF;
  bool valid_ = true;
};

}  // namespace

void CEditorText::AppendSjis(std::string_view sjis, std::string& out) {
  std::string joined;
  if (!lead_.empty()) {
    // joined must outlive the conversion, since sjis views it from here on.
    joined = lead_ + std::string(sjis);
    sjis = joined;
  }
  size_t whole = WholeCharacters(sjis);
  scratch_.clear();
  platform::AppendCp932AsUtf8(sjis.substr(0, whole), scratch_);
  lead_.assign(sjis.substr(whole));
  AppendUtf8(scratch_, out);
}

void CEditorText::AppendUtf8(std::string_view utf8, std::string& out) {
  // Only a CR needs a look: an LF stays as it is.
  size_t at = 0;
  // An empty piece decides nothing, so the CR goes on waiting. "a\r" followed by "\nb" gives
  // "a\nb".
  if (pendingCr_ && !utf8.empty()) {
    pendingCr_ = false;
    if (utf8[0] == '\n') ++at;
    out += utf8[0] == '\n' || crIsNewLine_ ? '\n' : '\r';
  }
  while (at < utf8.size()) {
    size_t cr = utf8.find('\r', at);
    if (cr == std::string_view::npos) {
      out.append(utf8.substr(at));
      return;
    }
    out.append(utf8.substr(at, cr - at));
    if (cr + 1 == utf8.size()) {
      pendingCr_ = true;
      return;
    }
    bool pair = utf8[cr + 1] == '\n';
    out += pair || crIsNewLine_ ? '\n' : '\r';
    at = cr + (pair ? 2 : 1);
  }
}

void CEditorText::Finish(std::string& out) {
  // Comes before the CR check because a lead byte may follow a waiting CR; AppendUtf8 then puts
  // the line end ahead of it.
  if (!lead_.empty()) {
    scratch_.clear();
    platform::AppendCp932AsUtf8(lead_, scratch_);
    lead_.clear();
    AppendUtf8(scratch_, out);
  }
  if (pendingCr_) out += crIsNewLine_ ? '\n' : '\r';
  pendingCr_ = false;
}

std::string EditorTextFromSjis(std::string_view sjis, bool crIsNewLine) {
  CEditorText text(crIsNewLine);
  std::string out;
  // Two-byte characters mostly become three bytes, hence half as much again.
  out.reserve(sjis.size() + sjis.size() / 2);
  text.AppendSjis(sjis, out);
  text.Finish(out);
  return out;
}

CTextBytes TextBytesOf(const std::string& path) {
  platform::File file;
  if (!file.Open(path, platform::File::Mode::kReadThrough)) return CTextBytes::kUnreadable;
  std::string piece(kPiece, '\0');
  CUtf8Check utf8;
  bool valid = true;
  for (;;) {
    int64_t got = file.Read(piece.data(), static_cast<int64_t>(piece.size()));
    if (got < 0) return CTextBytes::kUnreadable;
    if (got == 0) break;
    std::string_view bytes(piece.data(), static_cast<size_t>(got));
    if (bytes.find('\0') != std::string_view::npos) return CTextBytes::kBinary;
    // After invalid UTF-8 the reading goes on, since a later NUL still means binary.
    if (valid) valid = utf8.Take(bytes);
  }
  return valid && utf8.Valid() ? CTextBytes::kUtf8 : CTextBytes::kOther;
}

bool WriteEditorCopy(const std::string& source, const std::string& target, bool crIsNewLine) {
  platform::File in;
  if (!in.Open(source, platform::File::Mode::kReadThrough)) return false;
  platform::FileReplacement out;
  if (!out.Begin(target)) return false;
  CEditorText text(crIsNewLine);
  std::string piece(kPiece, '\0'), converted;
  for (;;) {
    int64_t got = in.Read(piece.data(), static_cast<int64_t>(piece.size()));
    if (got < 0) return false;
    converted.clear();
    // Commit is reached only here, after Finish has released what was waiting.
    if (got == 0) {
      text.Finish(converted);
      return out.Write(converted) && out.Commit();
    }
    text.AppendSjis(std::string_view(piece.data(), static_cast<size_t>(got)), converted);
    if (!out.Write(converted)) return false;
  }
}
