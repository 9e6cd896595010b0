#include "voranaocx/text/mime_decoder.h"

#include <algorithm>
#include <cctype>

#include "voranaocx/text/code_conversion.h"
#include "voranaocx/text/line_ends.h"
#include "voranaocx/text/mime_codecs.h"

namespace voranaocx {

namespace {
constexpr size_t kMimeProbe = 4000;
constexpr size_t kMaxValue = 255;
// Multipart nesting deeper than this is copied, not decoded.
constexpr int kMaxDepth = 8;

bool EqualsNoCase(std::string_view a, std::string_view b) {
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
  explicit LineCursor(std::string_view text) : text_(text) {}
  bool AtEnd() const { return pos_ >= text_.size(); }
  size_t Position() const { return pos_; }
  std::string_view Rest() const { return text_.substr(pos_); }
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

struct MimeHeader {
  std::string contentType;
  std::string charset;
  std::string boundary;
  std::string transferEncoding;
  std::string filename;

  bool IsMultipart() const { return StartsWithNoCase(contentType, "multipart") && !boundary.empty(); }
  bool IsAttachment() const {
    if (!filename.empty()) return true;
    return !contentType.empty() && !StartsWithNoCase(contentType, "text/") &&
           !StartsWithNoCase(contentType, "multipart/");
  }
};

// The value of parameter name ("charset=", quoted or not) in a field value.
std::string ParameterOf(std::string_view value, std::string_view name) {
  for (size_t at = FindNoCase(value, name); at != std::string_view::npos;) {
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
      return std::string(rest.substr(0, std::min({end, rest.size(), kMaxValue})));
    }
    size_t next = FindNoCase(rest, name);
    at = next == std::string_view::npos ? next : at + name.size() + next;
  }
  return {};
}

void ApplyField(std::string_view name, std::string_view value, MimeHeader& header) {
  auto bounded = [](std::string_view v) { return std::string(v.substr(0, kMaxValue)); };
  if (EqualsNoCase(name, "Content-Type")) {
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
// ends after the empty line that closes the block.
MimeHeader ReadHeaderBlock(LineCursor& cursor, std::string& out) {
  MimeHeader header;
  std::string fieldName;
  std::string fieldValue;
  auto flush = [&] {
    if (!fieldName.empty()) ApplyField(fieldName, fieldValue, header);
    fieldName.clear();
    fieldValue.clear();
  };
  while (!cursor.AtEnd()) {
    std::string_view line = cursor.Next();
    DecodeHeaderLine(line, out);
    out += "\r\n";
    if (line.empty()) break;
    if (line[0] == ' ' || line[0] == '\t') {
      fieldValue.append(line);  // continuation of the field above
      continue;
    }
    flush();
    size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    fieldName = Trim(line.substr(0, colon));
    fieldValue = line.substr(colon + 1);
  }
  flush();
  return header;
}

void ConvertDeclaredCharset(const std::string& charset, std::string_view body, std::string& out) {
  if (EqualsNoCase(charset, "euc-jp"))
    EucJpToSjis(body, out);
  else if (EqualsNoCase(charset, "iso-2022-jp"))
    JisToSjis(body, out);
  else
    out.append(body);
}

void DecodeBody(const MimeHeader& header, std::string_view body, std::string& out) {
  if (header.IsAttachment()) return;
  std::string decoded;
  if (EqualsNoCase(header.transferEncoding, "quoted-printable")) {
    DecodeQuotedPrintable(body, decoded);
  } else if (EqualsNoCase(header.transferEncoding, "base64")) {
    std::string raw;
    DecodeBase64(body, raw);
    AppendWithCrLf(raw, decoded);
  } else {
    AppendWithCrLf(body, decoded);
  }
  ConvertDeclaredCharset(header.charset, decoded, out);
}

void DecodeMessage(std::string_view message, std::string& out, int depth);

bool IsDelimiterLine(std::string_view line, std::string_view delimiter) { return line.starts_with(delimiter); }

// Each piece between delimiter lines is decoded as a message of its own; the
// delimiter lines are written where they stood.
void DecodeMultipart(std::string_view body, const std::string& boundary, std::string& out, int depth) {
  const std::string delimiter = "--" + boundary;
  LineCursor cursor(body);
  size_t pieceStart = 0;
  while (!cursor.AtEnd()) {
    size_t lineStart = cursor.Position();
    if (!IsDelimiterLine(cursor.Next(), delimiter)) continue;
    DecodeMessage(body.substr(pieceStart, lineStart - pieceStart), out, depth + 1);
    out += delimiter;
    out += "\r\n";
    pieceStart = cursor.Position();
  }
  DecodeMessage(body.substr(pieceStart), out, depth + 1);
}

void DecodeMessage(std::string_view message, std::string& out, int depth) {
  LineCursor cursor(message);
  while (!cursor.AtEnd()) {  // leading blank lines
    LineCursor peek = cursor;
    if (!peek.Next().empty()) break;
    cursor = peek;
  }
  if (cursor.AtEnd()) return;
  MimeHeader header = ReadHeaderBlock(cursor, out);
  std::string_view body = cursor.Rest();
  if (header.IsMultipart() && depth < kMaxDepth)
    DecodeMultipart(body, header.boundary, out, depth);
  else
    DecodeBody(header, body, out);
}
}  // namespace

bool CMimeDecoder::Decode(std::string_view text, std::string& out) {
  if (FindNoCase(text.substr(0, kMimeProbe), "MIME-Version") == std::string_view::npos) return false;
  DecodeMessage(text, out, 0);
  return true;
}

}  // namespace voranaocx
