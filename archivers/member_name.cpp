#include "archivers/member_name.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/codepage.h"

namespace archivers {

bool IsValidUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    auto c = static_cast<unsigned char>(text[i]);
    size_t length;
    uint32_t code;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      length = 2, code = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      length = 3, code = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      length = 4, code = c & 0x07;
    } else {
      return false;
    }
    if (text.size() - i < length) return false;
    for (size_t k = 1; k < length; ++k) {
      auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    // Overlong three- and four-byte forms, surrogates and beyond U+10FFFF.
    if ((length == 3 && code < 0x800) || (length == 4 && (code < 0x10000 || code > 0x10FFFF)) ||
        (code >= 0xD800 && code <= 0xDFFF))
      return false;
    i += length;
  }
  return true;
}

namespace {

// Some readers turn every backslash byte into '/' before the name is
// decoded, which also hits the second byte of Shift_JIS characters such as
// ソ (0x83 0x5C). A '/' is never a valid second byte, so after a lead byte
// it can only have been such a backslash: put it back.
std::string RestoreSecondBytes(std::string_view raw) {
  std::string bytes(raw);
  for (size_t i = 0; i + 1 < bytes.size(); ++i) {
    if (!platform::IsSjisLead(static_cast<unsigned char>(bytes[i]))) continue;
    if (bytes[i + 1] == '/') bytes[i + 1] = '\\';
    ++i;
  }
  return bytes;
}

// "./dir//a.txt" and "dir/./a.txt" are "dir/a.txt", as tar and zip write
// them when a folder is packed as ".": empty and "." parts go, a leading
// '/' and ".." stay (extraction keeps such names inside its base). A name
// of nothing but such parts stays as it is.
std::string TidyPath(const std::string& name) {
  std::string tidy = name.starts_with('/') ? "/" : "";
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = std::min(name.find('/', start), name.size());
    std::string_view part = std::string_view(name).substr(start, end - start);
    if (!part.empty() && part != ".") {
      if (!tidy.empty() && tidy.back() != '/') tidy += '/';
      tidy += part;
    }
    start = end + 1;
  }
  if (tidy.empty() || tidy == "/") return name;
  if (name.ends_with('/')) tidy += '/';
  return tidy;
}

}  // namespace

std::string MemberNameFromRaw(std::string_view raw, bool folder) {
  std::string name = IsValidUtf8(raw) ? std::string(raw) : platform::Cp932ToUtf8(RestoreSecondBytes(raw));
  std::replace(name.begin(), name.end(), '\\', '/');
  name = TidyPath(name);
  if (folder && !name.empty() && name.back() != '/') name += '/';
  return name;
}

namespace {

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
  if (text.size() < suffix.size()) return false;
  return std::equal(suffix.begin(), suffix.end(), text.end() - suffix.size(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  });
}

struct SuffixRule {
  std::string_view suffix;
  std::string_view replacement;
};
constexpr std::array<SuffixRule, 15> kSuffixRules{{
    {".tgz", ".tar"}, {".taz", ".tar"}, {".tbz", ".tar"}, {".tbz2", ".tar"}, {".txz", ".tar"}, {".tlz", ".tar"},
    {".tzst", ".tar"}, {".gz", ""},     {".bz2", ""},     {".xz", ""},       {".lzma", ""},    {".lz", ""},
    {".zst", ""},     {".lz4", ""},     {".z", ""}}};

}  // namespace

std::string SingleMemberName(std::string_view archivePath) {
  size_t slash = archivePath.find_last_of('/');
  std::string_view fileName = slash == std::string_view::npos ? archivePath : archivePath.substr(slash + 1);
  for (const SuffixRule& rule : kSuffixRules) {
    if (fileName.size() > rule.suffix.size() && EndsWithNoCase(fileName, rule.suffix)) {
      std::string name(fileName.substr(0, fileName.size() - rule.suffix.size()));
      return name + std::string(rule.replacement);
    }
  }
  return std::string(fileName);
}

}  // namespace archivers
