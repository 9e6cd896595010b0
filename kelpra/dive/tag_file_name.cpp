#include "kelpra/dive/tag_file_name.h"

#include <string_view>

#include "kelpra/common/ascii_case.h"
#include "platform/codepage.h"
#include "platform/fs.h"

namespace {

constexpr std::string_view kExtension = ".tax";
constexpr std::string_view kForbidden = "\\/:*?<>|\"";

// The keyword in UTF-8 with the forbidden single-byte characters replaced.
// Replacing walks by Shift_JIS characters: 0x5C and 0x7C are also second
// bytes of double-byte characters.
std::string SafeText(const CDString& keyword) {
  std::string sjis;
  sjis.reserve(keyword.size());
  for (size_t i = 0; i < keyword.size(); i = keyword.NextChar(i)) {
    size_t next = keyword.NextChar(i);
    std::string_view character = keyword.view().substr(i, next - i);
    bool forbidden = character.size() == 1 && kForbidden.find(character[0]) != std::string_view::npos;
    sjis += forbidden ? std::string_view("_") : character;
  }
  return platform::Cp932ToUtf8(sjis);
}

// The longest start of a UTF-8 text within limit bytes that ends between
// characters.
std::string_view CutUtf8(std::string_view text, size_t limit) {
  if (text.size() <= limit) return text;
  size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

}  // namespace

std::string ProposeTagFileName(const CDString& keyword, const std::string& folder) {
  const size_t textRoom = kLongestFileName - kExtension.size();
  std::string text(CutUtf8(SafeText(keyword), textRoom));
  if (text.empty()) return {};
  std::string candidate = CDFile::Join(folder, text + std::string(kExtension));
  for (unsigned number = 0; platform::FileExists(candidate); ++number) {
    std::string suffix = std::to_string(number);
    std::string_view kept = CutUtf8(text, textRoom - suffix.size());
    if (kept.empty()) return {};
    candidate = CDFile::Join(folder, std::string(kept) + suffix + std::string(kExtension));
  }
  return candidate;
}

bool IsTagFileName(const std::string& path) {
  return EqualsFoldingAscii(CDFile(path).Extension(), "tax");
}
