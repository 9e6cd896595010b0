/*
 * Keeps the search methods as name and attribute pairs and moves them between memory and the
 * settings, where names and attributes are two parallel lists matched by index. Loading and
 * installing defaults both leave at least one entry and a selection that names one, which
 * DecodeSelected relies on when it indexes the entries.
 */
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
// After the kind character come flags 1 to 8: in "111001010" flags 1, 2, 5 and 7 are on.
constexpr CDefaultMethod kDefaultMethods[] = {
    {"デフォルト", "110000000"},    // Japanese, ignore case
    {"あいまい検索", "111001010"},  // also width, spaces and line breaks
};

std::vector<CDString> ReadTextList(const platform::Profile& profile, const char* base) {
  std::vector<CDString> texts;
  for (const std::string& value : profile.GetList(kSection, base)) texts.emplace_back(platform::Utf8ToCp932(value));
  return texts;
}

// The member pointer picks the name or the attribute string, so both lists are written in entry
// order and index i pairs them again on loading.
bool WriteTextList(const platform::Profile& profile, const char* base, const std::vector<CSearchMethod>& methods,
                   CDString CSearchMethod::*text) {
  std::vector<std::string> values;
  values.reserve(methods.size());
  for (const CSearchMethod& method : methods) values.push_back(platform::Cp932ToUtf8((method.*text).view()));
  return profile.WriteList(kSection, base, values);
}
}  // namespace

CSearchMethodList::CSearchMethodList() { InstallDefaults(); }

void CSearchMethodList::InstallDefaults() {
  methods_.entries.clear();
  for (const CDefaultMethod& method : kDefaultMethods)
    methods_.entries.push_back({CDString(platform::Utf8ToCp932(method.nameUtf8)), CDString(method.attributes)});
  methods_.current = 0;
}

void CSearchMethodList::Load(const platform::Profile& profile) {
  int selection = profile.GetInt(kSection, kSelectionKey, kNoList);
  if (selection == kNoList) {
    InstallDefaults();
    return;
  }
  std::vector<CDString> names = ReadTextList(profile, kNameBase);
  std::vector<CDString> attributes = ReadTextList(profile, kAttributeBase);
  // Attribute strings beyond the names belong to no entry.
  methods_.entries.clear();
  // The names decide the count: three names with two attribute strings give a third entry whose
  // string is empty.
  for (size_t i = 0; i < names.size(); ++i)
    methods_.entries.push_back({names[i], i < attributes.size() ? attributes[i] : CDString()});
  methods_.current = selection;
  KeepUsable();
}

bool CSearchMethodList::Save(const platform::Profile& profile) const {
  // A failed write stops the ones after it, so false can mean that only part was stored.
  return profile.WriteInt(kSection, kSelectionKey, methods_.current) &&
         WriteTextList(profile, kNameBase, methods_.entries, &CSearchMethod::name) &&
         WriteTextList(profile, kAttributeBase, methods_.entries, &CSearchMethod::attributes);
}

// Decoding needs a valid index: an edited settings file may leave no entry
// or a selection that names none.
void CSearchMethodList::KeepUsable() {
  if (methods_.entries.empty()) {
    InstallDefaults();
    return;
  }
  Select(methods_.current);
}

void CSearchMethodList::Select(int index) {
  // Needs at least one entry, or the upper bound would be -1, below the lower. With two entries, 7
  // becomes 1 and -5 becomes 0.
  methods_.current = std::clamp(index, 0, static_cast<int>(methods_.entries.size()) - 1);
}

// The reference is to decoded_, so a later call changes what it shows.
const CSearchMethodRecord& CSearchMethodList::DecodeSelected() {
  decoded_.Decode(Attributes(static_cast<size_t>(methods_.current)));
  return decoded_;
}
