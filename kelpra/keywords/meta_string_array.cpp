/*
 * Keeps an ordered list of named expression texts, reads and writes it as a profile section, and
 * replaces references to them inside an expression. The text is code page 932 in memory and UTF-8
 * in the profile, so Load and Save convert it. Load also sets the path that Save depends on.
 * Expand runs ExpandInto, which calls itself for references within a content and throws
 * CMacroException to abandon the whole expansion; CheckContent catches that and returns a message
 * number.
 */
#include "kelpra/keywords/meta_string_array.h"

#include <algorithm>

#include "kelpra/common/messages.h"
#include "kelpra/keywords/character_search.h"
#include "kelpra/keywords/macro_exception.h"
#include "platform/codepage.h"
#include "platform/profile.h"

namespace {

// Cuts text to at most limit bytes without splitting a double-byte character.
CDString CutAt(const CDString& text, size_t limit) {
  if (text.size() <= limit) return text;
  size_t end = 0;
  while (end < text.size()) {
    // With a limit of 519, 260 double-byte characters (520 bytes) are cut to 518 bytes, because
    // the step from 518 to 520 would pass the limit.
    size_t next = text.NextChar(end);
    if (next > limit) break;
    end = next;
  }
  return CDString(text.view().substr(0, end));
}

CDString Twice(const CDString& symbol) { return symbol + symbol.view(); }

}  // namespace

void CMetaStringArray::Load(const std::string& folder, const CMetaChars& metaChars) {
  entries_.clear();
  platform::Profile profile;
  profile.SetFile(kFileName, folder);
  path_ = profile.Path();
  size_t nameBytes = 0;
  for (const std::string& key : profile.Keys(kSection)) {
    CDString name(platform::Utf8ToCp932(key));
    // Names are read into a buffer of fixed size, each with its terminator.
    nameBytes += name.size() + 1;
    // Names skipped below as duplicates or empty count too. Names of 9 bytes cost 10 each, so 256
    // of them fit exactly and the next one ends the loading.
    if (nameBytes > kMaxNameBytes) break;
    int index = -1;
    Lookup(name, &index);
    if (name.empty() || index >= 0) continue;
    CDString content(platform::Utf8ToCp932(profile.GetString(kSection, key)));
    entries_.push_back({name, CutAt(content, kMaxContentBytes)});
  }
  // The samples exist only in memory until Save is called.
  if (entries_.empty()) AddSamples(metaChars);
}

bool CMetaStringArray::Save() const {
  if (path_.empty()) return false;
  platform::Profile profile(path_);
  // Clearing the section first removes the keys of entries that were deleted or renamed in the
  // list.
  profile.DeleteSection(kSection);
  for (const CEntry& entry : entries_) {
    if (!profile.WriteString(kSection, platform::Cp932ToUtf8(entry.name.view()),
                             platform::Cp932ToUtf8(entry.content.view()))) {
      return false;
    }
  }
  return true;
}

void CMetaStringArray::AddSamples(const CMetaChars& metaChars) {
  auto sjis = [](std::string_view utf8) { return platform::Utf8ToCp932(utf8); };
  std::string orSymbol = metaChars[CMetaChars::kOr].text.str();
  std::string escape = metaChars.Escape().str();
  std::string open = metaChars[CMetaChars::kOpenBlock].text.str();
  std::string close = metaChars[CMetaChars::kCloseBlock].text.str();
  std::string alternative = metaChars[CMetaChars::kAlternative].text.str();
  auto joined = [&](std::initializer_list<std::string> words, const std::string& with) {
    std::string text;
    for (const std::string& word : words) text += (text.empty() ? "" : with) + word;
    return text;
  };

  // The half-width parentheses are escaped so that they are searched as text instead of grouping
  // keywords.
  Add(sjis("株式会社"), sjis("株式会社 ") + orSymbol + sjis(" （株） ") + orSymbol + " " + escape + sjis("(株") +
                            escape + ") " + orSymbol + sjis(" ㈱ ") + orSymbol + " KK.");
  Add(sjis("パソコンの主な接続機器"),
      joined({sjis("ｷｰﾎﾞｰﾄﾞ "), sjis(" ﾏｳｽ "), sjis(" ﾃﾞｨｽﾌﾟﾚｲ "), sjis(" ｽﾋﾟｰｶｰ "), sjis(" ﾌﾟﾘﾝﾀ")}, orSymbol));
  Add(sjis("ｳｨﾝﾄﾞｳｽﾞについての記述"),
      open + joined({"Windows", sjis("ウィンドウズ")}, alternative) + close + open +
          joined({"95", "NT", "XP", "2008", "Vista", "7"}, alternative) + close);
  Add(sjis("桃太郎の登場人物"),
      joined({sjis("桃太郎 "), sjis(" おじいさん "), sjis(" おばあさん "), sjis(" 犬 "), sjis(" 猿 "), sjis(" 雉")},
             orSymbol));
}

CDString CMetaStringArray::Lookup(const CDString& name, int* index) const {
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].name == name) {
      if (index != nullptr) *index = static_cast<int>(i);
      return entries_[i].content;
    }
  }
  if (index != nullptr) *index = -1;
  return CDString();
}

int CMetaStringArray::CheckName(const CDString& name, int ownIndex) const {
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (static_cast<int>(i) != ownIndex && entries_[i].name == name) return msg::kDuplicateEntryName;
  }
  return 0;
}

int CMetaStringArray::CheckContent(const CDString& content, const CMetaChars& metaChars) const {
  if (content.empty()) return msg::kEnterKeyword;
  try {
    Expand(content, metaChars);
  } catch (const CMacroException&) {
    return msg::kKeywordUnexpandable;
  }
  return 0;
}

CDString CMetaStringArray::Expand(const CDString& text, const CMetaChars& metaChars) const {
  std::vector<int> chain;
  CDString out;
  ExpandInto(text, metaChars, chain, out);
  return out;
}

// chain holds the entries being expanded at this moment, not all those seen so far: an entry may
// be used twice side by side, but one that leads back to itself is refused. out is shared by all
// levels, so the size limit applies to the whole result.
void CMetaStringArray::ExpandInto(const CDString& text, const CMetaChars& metaChars, std::vector<int>& chain,
                                  CDString& out) const {
  const CDString opener = Twice(metaChars[CMetaChars::kOpenBlock].text);
  const CDString closer = Twice(metaChars[CMetaChars::kCloseBlock].text);
  size_t pos = 0;
  while (pos < text.size()) {
    size_t open = FindOnCharacters(text, opener.view(), pos);
    size_t close = open == CDString::npos ? CDString::npos : FindOnCharacters(text, closer.view(), open + opener.size());
    if (close == CDString::npos) {
      // An opener without a closer stays as written.
      out += text.view().substr(pos);
      break;
    }
    out += text.view().substr(pos, open - pos);
    // In "a [[n]] b" open is 2 and close is 5, so the name is the 1 byte at 4, and the scan
    // resumes at 7.
    CDString name(text.view().substr(open + opener.size(), close - open - opener.size()));
    int index = -1;
    CDString content = Lookup(name, &index);
    if (content.empty() || std::find(chain.begin(), chain.end(), index) != chain.end()) throw CMacroException(0);
    chain.push_back(index);
    // The parentheses keep the content one operand: z && [[n]] with the content x || y must become
    // z && (x || y), as z && x || y read left to right would mean (z && x) || y.
    out += metaChars[CMetaChars::kOpenParen].text.view();
    ExpandInto(content, metaChars, chain, out);
    out += metaChars[CMetaChars::kCloseParen].text.view();
    chain.pop_back();
    if (out.size() > kMaxExpandedBytes) throw CMacroException(0);
    pos = close + closer.size();
  }
}

// Doubles the same symbols that ExpandInto looks for, so the two must change together.
CDString CMetaStringArray::ReferenceText(const CDString& name, const CMetaChars& metaChars) {
  return Twice(metaChars[CMetaChars::kOpenBlock].text) + name.view() +
         Twice(metaChars[CMetaChars::kCloseBlock].text).view();
}
