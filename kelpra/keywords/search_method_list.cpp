#include "kelpra/keywords/search_method_list.h"

#include <algorithm>
#include <string>

#include "platform/codepage.h"

namespace {
constexpr const char* kSection = "StrSpec";
constexpr const char* kSelectionKey = "FindStrSel";
constexpr const char* kNameBase = "FindStrEnt";
constexpr const char* kAttributeBase = "FindStrAttr";

// A stored selection of -1 says that no list is stored.
constexpr int kNoList = -1;

struct CDefaultMethod {
  const char* nameUtf8;
  const char* attributes;
};
constexpr CDefaultMethod kDefaultMethods[] = {
    {"デフォルト", "110000000"},    // Japanese, ignore case
    {"あいまい検索", "111001010"},  // also width, spaces and line breaks
};

std::vector<CDString> ReadTextList(const platform::Profile& profile, const char* base) {
  std::vector<CDString> texts;
  for (const std::string& value : profile.GetList(kSection, base)) texts.emplace_back(platform::Utf8ToCp932(value));
  return texts;
}

bool WriteTextList(const platform::Profile& profile, const char* base, const std::vector<CDString>& texts) {
  std::vector<std::string> values;
  values.reserve(texts.size());
  for (const CDString& text : texts) values.push_back(platform::Cp932ToUtf8(text.view()));
  return profile.WriteList(kSection, base, values);
}
}  // namespace

CSearchMethodList::CSearchMethodList() { InstallDefaults(); }

void CSearchMethodList::InstallDefaults() {
  names_.clear();
  attributes_.clear();
  for (const CDefaultMethod& method : kDefaultMethods) {
    names_.emplace_back(platform::Utf8ToCp932(method.nameUtf8));
    attributes_.emplace_back(method.attributes);
  }
  selection_ = 0;
}

void CSearchMethodList::Load(const platform::Profile& profile) {
  int selection = profile.GetInt(kSection, kSelectionKey, kNoList);
  if (selection == kNoList) {
    InstallDefaults();
    return;
  }
  names_ = ReadTextList(profile, kNameBase);
  attributes_ = ReadTextList(profile, kAttributeBase);
  selection_ = selection;
  KeepUsable();
}

bool CSearchMethodList::Save(const platform::Profile& profile) const {
  return profile.WriteInt(kSection, kSelectionKey, selection_) && WriteTextList(profile, kNameBase, names_) &&
         WriteTextList(profile, kAttributeBase, attributes_);
}

// Decoding needs a valid index: an edited settings file may leave no entry
// or a selection that names none.
void CSearchMethodList::KeepUsable() {
  if (names_.empty()) {
    InstallDefaults();
    return;
  }
  Select(selection_);
}

void CSearchMethodList::Select(int index) {
  selection_ = std::clamp(index, 0, static_cast<int>(names_.size()) - 1);
}

CDString CSearchMethodList::Attributes(size_t index) const {
  return index < attributes_.size() ? attributes_[index] : CDString();
}

const CSearchMethodRecord& CSearchMethodList::DecodeSelected() {
  decoded_.Decode(Attributes(static_cast<size_t>(selection_)));
  return decoded_;
}
