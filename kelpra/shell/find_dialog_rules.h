// The search dialog's rules for what the user types and picks, kept apart
// from the widgets: the keyword boxes' byte limit, expression mode following
// a registered keyword written alone, and folders added to the area.
#pragma once

#include <string>
#include <string_view>

#include "kelpra/common/dstring.h"
#include "kelpra/keywords/metachars.h"

inline constexpr size_t kKeywordBoxBytes = 255;

struct CBoxKeyword {
  CDString keyword;     // Shift_JIS, at most kKeywordBoxBytes bytes
  bool unheld = false;  // a character had no Shift_JIS form
};
// The keyword box's UTF-8 text as the request's keyword, cut so that no
// double-byte character is split.
CBoxKeyword KeywordFromBox(std::string_view utf8);

// A box's UTF-8 text and caret (a byte offset) after an edit.
struct CBoxText {
  std::string text;
  size_t caret = 0;
};
// Keeps a box's text within limit bytes of Shift_JIS, as the user types
// and pastes: whole characters are dropped from just before the caret,
// where the edit put them (then from the end, when the caret is at the
// start), so a double-byte character is never cut in half.
CBoxText LimitShiftJisBytes(std::string_view utf8, size_t caret, size_t limit);

// Whether the keyword text is a registered keyword written alone ("[[date]]"
// with the default block symbols): that switches expression mode on.
bool IsLoneRegisteredKeyword(const CDString& keyword, const CMetaChars& metaChars);

// The area after choosing folder: it replaces the area, or with append is
// added to it with ';'; the list is tidied as a path list.
std::string AreaWithFolder(const std::string& area, const std::string& folder, bool append);
