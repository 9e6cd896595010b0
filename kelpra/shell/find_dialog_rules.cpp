#include "kelpra/shell/find_dialog_rules.h"

#include "kelpra/dive/file_spec.h"
#include "kelpra/keywords/meta_string_array.h"
#include "platform/codepage.h"

CBoxKeyword KeywordFromBox(std::string_view utf8) {
  CBoxKeyword box;
  std::string sjis;
  box.unheld = !platform::Utf8ToCp932(utf8, sjis);
  size_t end = 0;
  while (end < sjis.size()) {
    size_t next = end + (platform::IsSjisLead(static_cast<unsigned char>(sjis[end])) ? 2 : 1);
    if (next > kKeywordBoxBytes || next > sjis.size()) break;
    end = next;
  }
  box.keyword = CDString(std::string_view(sjis).substr(0, end));
  return box;
}

bool IsLoneRegisteredKeyword(const CDString& keyword, const CMetaChars& metaChars) {
  // The reference form of an empty name is the opening and closing symbols.
  std::string frame = CMetaStringArray::ReferenceText(CDString(), metaChars).str();
  std::string_view open = std::string_view(frame).substr(0, frame.size() / 2);
  std::string_view close = std::string_view(frame).substr(frame.size() / 2);
  std::string_view text = keyword.view();
  return text.size() >= frame.size() && text.starts_with(open) && text.ends_with(close);
}

std::string AreaWithFolder(const std::string& area, const std::string& folder, bool append) {
  CDPathSpec list(append ? area : std::string());
  list.Add(folder);
  return list.Text();
}
