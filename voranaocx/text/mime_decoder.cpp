/*
 * Unpacks a mail into Shift_JIS stretches, marking those that are HTML. DecodeMessage copies a
 * header block to the output while reading its fields, then either splits the body with
 * DecodeMultipart, which calls DecodeMessage again for each piece, or hands it to DecodeBody.
 * There the transfer encoding is undone first and the character code converted after. Bodies
 * judged to be attachments are left out, though their headers stay. The parts share one Output, so
 * stretches follow the order of the mail.
 */
#include "voranaocx/text/mime_decoder.h"

#include <algorithm>
#include <cctype>

#include "voranaocx/text/code_conversion.h"
#include "voranaocx/text/code_detect.h"
#include "voranaocx/text/line_ends.h"
#include "voranaocx/text/mime_codecs.h"

namespace voranaocx {

namespace {
constexpr size_t kMimeProbe = 4000;
// A boundary cut to this length still finds its delimiter lines, because they are matched by
// prefix.
constexpr size_t kMaxValue = 255;
// Multipart nesting deeper than this is copied, not decoded.
constexpr int kMaxDepth = 8;

bool EqualsNoCase(std::string_view a, std::string_view b) {
  // The size test comes first because std::equal would otherwise read past a shorter b.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}
size_t FindNoCase(std::string_view text, std::string_view needle) {
  auto it = std::search(text.begin(), text.end(), needle.begin(), needle.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
  return it == text.end() ? std::string_view::npos : static_cast<size_t>(it - text.begin());
}
std::string_view Trim(std::string_view s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string_view::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// Lines of a text without their CR LF, LF or CR ends.
class LineCursor {
 public:
  // The cursor is a view and an offset, so a copy is a cheap way to look ahead without moving the
  // original.
  explicit LineCursor(std::string_view text) : text_(text) {}
  bool AtEnd() const { return pos_ >= text_.size(); }
  size_t Position() const { return pos_; }
  std::string_view Rest() const { return text_.substr(pos_); }
  // At the end it returns an empty line and stays put, so AtEnd is what tells the end from a blank
  // line.
  std::string_view Next() {
    size_t end = pos_;
    while (end < text_.size() && text_[end] != '\r' && text_[end] != '\n') ++end;
    std::string_view line = text_.substr(pos_, end - pos_);
    if (end < text_.size() && text_[end] == '\r') ++end;
    if (end < text_.size() && text_[end] == '\n') ++end;
    pos_ = end;
    return line;
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

// Skips the blank lines before a header block.
void SkipBlankLines(LineCursor& cursor) {
  while (!cursor.AtEnd()) {
    LineCursor peek = cursor;
    // The step is taken over only if the line was empty; a line of blanks counts as content.
    if (!peek.Next().empty()) break;
    cursor = peek;
  }
}

// An empty string means that the field or parameter was absent.
struct MimeHeader {
  std::string contentType;
  std::string charset;
  std::string boundary;
  std::string transferEncoding;
  std::string filename;

  bool IsHtml() const { return StartsWithNoCase(contentType, "text/html"); }
  // Without a boundary there is nothing to split at, and the body is handled as a single one.
  bool IsMultipart() const { return StartsWithNoCase(contentType, "multipart") && !boundary.empty(); }
  bool IsAttachment() const {
    // A file name makes even a text part an attachment. Without one, the type decides:
    // application/pdf is left out, while a missing type counts as text.
    if (!filename.empty()) return true;
    return !contentType.empty() && !StartsWithNoCase(contentType, "text/") &&
           !StartsWithNoCase(contentType, "multipart/");
  }
};

// Collects the decoded stretches; plain text runs on in one stretch.
class Output {
 public:
  explicit Output(std::vector<MimeText>& texts) : texts_(texts) {}
  std::string& Plain() { return Stretch(false); }
  std::string& Markup() {
    // Starts a new stretch each time, so two HTML parts in a row stay separate documents.
    texts_.push_back({{}, true});
    return texts_.back().text;
  }

 private:
  std::string& Stretch(bool markup) {
    if (texts_.empty() || texts_.back().markup != markup) texts_.push_back({{}, markup});
    return texts_.back().text;
  }
  std::vector<MimeText>& texts_;
};

// A header field line: a name of visible ASCII other than ":" and a colon.
bool IsFieldLine(std::string_view line) {
  size_t colon = line.find(':');
  if (colon == 0 || colon == std::string_view::npos) return false;
  // Bytes above 0x7F fail whether char is signed or not: they are either negative or too large.
  return std::all_of(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(colon),
                     [](char c) { return c > ' ' && c < 0x7F; });
}

// The value of parameter name ("charset=", quoted or not) in a field value.
std::string ParameterOf(std::string_view value, std::string_view name) {
  for (size_t at = FindNoCase(value, name); at != std::string_view::npos;) {
    // Keeps a longer name that merely ends in this one, such as "xcharset=", from matching.
    bool startsWord = at == 0 || value[at - 1] == ';' || value[at - 1] == ' ' || value[at - 1] == '\t';
    std::string_view rest = value.substr(at + name.size());
    if (startsWord) {
      size_t end;
      if (!rest.empty() && rest[0] == '"') {
        rest.remove_prefix(1);
        end = rest.find('"');
      } else {
        end = rest.find_first_of("; \t");
      }
      // In "text/plain; charset=utf-8; x=1" the value ends at the semicolon, giving "utf-8". With
      // no closing quote or separator, end is npos and the rest is taken, up to the limit.
      return std::string(rest.substr(0, std::min({end, rest.size(), kMaxValue})));
    }
    size_t next = FindNoCase(rest, name);
    // next counts from the start of rest, hence the two terms added.
    at = next == std::string_view::npos ? next : at + name.size() + next;
  }
  return {};
}

void ApplyField(std::string_view name, std::string_view value, MimeHeader& header) {
  auto bounded = [](std::string_view v) { return std::string(v.substr(0, kMaxValue)); };
  if (EqualsNoCase(name, "Content-Type")) {
    // Without a semicolon, find gives npos and the whole value is the type. A repeated field
    // replaces the earlier one, its parameters included.
    header.contentType = bounded(Trim(value.substr(0, value.find(';'))));
    header.charset = ParameterOf(value, "charset=");
    header.boundary = ParameterOf(value, "boundary=");
  } else if (EqualsNoCase(name, "Content-Transfer-Encoding")) {
    header.transferEncoding = bounded(Trim(value));
  } else if (EqualsNoCase(name, "Content-Disposition")) {
    header.filename = ParameterOf(value, "filename=");
  }
}

// Copies the header block (decoded) to out and reads its fields; the cursor
// ends after the empty line that closes the block. Text outside encoded
// words is converted from the code the whole block is detected in.
MimeHeader ReadHeaderBlock(LineCursor& cursor, std::string& out) {
  // A first pass on a copy finds the end of the block, so that detection sees all its lines at
  // once; a single line may be too short to decide.
  LineCursor scan = cursor;
  while (!scan.AtEnd() && !scan.Next().empty()) {
  }
  const std::string_view raw = cursor.Rest().substr(0, scan.Position() - cursor.Position());
  const TextCode plainCode = DetectCode(raw);
  MimeHeader header;
  std::string fieldName;
  std::string fieldValue;
  // A field is complete only when the next one starts or the block ends, because continuation
  // lines may follow; hence the calls in the loop and after it.
  auto flush = [&] {
    if (!fieldName.empty()) ApplyField(fieldName, fieldValue, header);
    fieldName.clear();
    fieldValue.clear();
  };
  while (!cursor.AtEnd()) {
    std::string_view line = cursor.Next();
    DecodeHeaderLine(line, plainCode, out);
    out += "\r\n";
    // Comes after the write, so the empty line separates header and body in the output too.
    if (line.empty()) break;
    if (line[0] == ' ' || line[0] == '\t') {
      // The leading blank is kept, so a "boundary=" that starts a folded line still counts as a
      // word start in ParameterOf.
      fieldValue.append(line);  // continuation of the field above
      continue;
    }
    flush();
    size_t colon = line.find(':');
    // The name is still empty after the flush, so continuation lines below such a line are ignored
    // as well.
    if (colon == std::string_view::npos) continue;
    fieldName = Trim(line.substr(0, colon));
    fieldValue = line.substr(colon + 1);
  }
  flush();
  return header;
}

// A body in the code its charset names, or, without a known one, in the code
// it is detected in (an HTML part may declare it inside).
void AppendInSjis(const std::string& charset, std::string_view body, std::string& out) {
  // A missing charset is an empty string, which also gives kDetect.
  TextCode code = CodeOfCharset(charset);
  ToSjis(body, code == TextCode::kDetect ? DetectCode(body) : code, out);
}

void DecodeBody(const MimeHeader& header, std::string_view body, Output& out) {
  if (header.IsAttachment()) return;
  std::string decoded;
  if (EqualsNoCase(header.transferEncoding, "quoted-printable")) {
    DecodeQuotedPrintable(body, decoded);
  } else if (EqualsNoCase(header.transferEncoding, "base64")) {
    std::string raw;
    DecodeBase64(body, raw);
    // Line ends can be seen only once the Base64 is undone; the quoted-printable decoder writes CR
    // LF itself.
    AppendWithCrLf(raw, decoded);
  } else {
    // Also taken for an unknown or missing encoding: the body is used as it stands.
    AppendWithCrLf(body, decoded);
  }
  // The choice is made here, after the attachment test, because calling Markup already adds a
  // stretch.
  AppendInSjis(header.charset, decoded, header.IsHtml() ? out.Markup() : out.Plain());
}

void DecodeMessage(std::string_view message, Output& out, int depth);

// The prefix match also takes the closing line, which has "--" after the boundary.
bool IsDelimiterLine(std::string_view line, std::string_view delimiter) { return line.starts_with(delimiter); }

// Each piece between delimiter lines is decoded as a message of its own; the
// delimiter lines are written where they stood.
void DecodeMultipart(std::string_view body, const std::string& boundary, Output& out, int depth) {
  const std::string delimiter = "--" + boundary;
  LineCursor cursor(body);
  size_t pieceStart = 0;
  while (!cursor.AtEnd()) {
    size_t lineStart = cursor.Position();
    if (!IsDelimiterLine(cursor.Next(), delimiter)) continue;
    // For boundary "b" and a body starting with "--b", the first piece is empty and DecodeMessage
    // writes nothing. The text before the first delimiter and after the last one goes through the
    // same call.
    DecodeMessage(body.substr(pieceStart, lineStart - pieceStart), out, depth + 1);
    out.Plain() += delimiter;
    out.Plain() += "\r\n";
    pieceStart = cursor.Position();
  }
  DecodeMessage(body.substr(pieceStart), out, depth + 1);
}

void DecodeMessage(std::string_view message, Output& out, int depth) {
  LineCursor cursor(message);
  SkipBlankLines(cursor);
  // Ends pieces that hold nothing but line ends before any stretch is added.
  if (cursor.AtEnd()) return;
  MimeHeader header = ReadHeaderBlock(cursor, out.Plain());
  std::string_view body = cursor.Rest();
  // The outermost message has depth 0, so eight levels are split; a multipart at depth 8 goes to
  // DecodeBody.
  if (header.IsMultipart() && depth < kMaxDepth)
    DecodeMultipart(body, header.boundary, out, depth);
  else
    DecodeBody(header, body, out);
}
}  // namespace

bool CMimeDecoder::Decode(std::string_view text, std::vector<MimeText>& out) {
  // The name may stand anywhere in the probed part, a looser test than IsMail makes. On failure
  // out is left untouched.
  if (FindNoCase(text.substr(0, kMimeProbe), "MIME-Version") == std::string_view::npos) return false;
  Output output(out);
  DecodeMessage(text, output, 0);
  return true;
}

bool CMimeDecoder::Decode(std::string_view text, std::string& out) {
  std::vector<MimeText> texts;
  if (!Decode(text, texts)) return false;
  // Joins the stretches in order; which of them were HTML is lost.
  for (const MimeText& stretch : texts) out += stretch.text;
  return true;
}

bool CMimeDecoder::IsMail(std::string_view text) {
  LineCursor cursor(text.substr(0, kMimeProbe));
  SkipBlankLines(cursor);
  // The loop ends at the first line that is neither a field nor a continuation. The empty line
  // that Next returns at the end of the text is one, so it can't run on.
  for (std::string_view line = cursor.Next(); IsFieldLine(line) || line.starts_with(' ') || line.starts_with('\t');
       line = cursor.Next())
    if (StartsWithNoCase(line, "MIME-Version:")) return true;
  return false;
}

}  // namespace voranaocx
