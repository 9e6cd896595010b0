/*
 * Splits separator-joined text into its non-empty elements and answers whether a name or folder is
 * among them. The base class keeps the text and the element list in step: each change of text_
 * ends in Split. Add first asks the virtual Find, so a derived class decides what counts as
 * already present. CDFileCollect splits its text anew on each call instead, since its separators
 * depend on the Ctrl key.
 */
#include "kelpra/dive/file_spec.h"

#include <algorithm>
#include <cstddef>

#include "kelpra/common/ascii_case.h"
#include "kelpra/common/dfile.h"
#include "kelpra/common/ui_hooks.h"
#include "kelpra/dive/wildcard.h"

namespace {

// Any one character of separators ends a piece, and empty pieces are skipped: "a;;b;" gives a and
// b.
template <typename Fn>
void ForEachPiece(std::string_view text, std::string_view separators, Fn&& fn) {
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find_first_of(separators, start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) fn(text.substr(start, end - start));
    start = end + 1;
  }
}

}  // namespace

std::string LowerName(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) c = LowerAscii(c);
  return lower;
}

CDFileSpec_Base::CDFileSpec_Base(char separator, std::string_view text) : separator_(separator) { SetText(text); }

void CDFileSpec_Base::SetText(std::string_view text) {
  text_ = text;
  Split();
}

void CDFileSpec_Base::Split() {
  elements_.clear();
  ForEachPiece(text_, std::string_view(&separator_, 1), [&](std::string_view piece) { elements_.emplace_back(piece); });
}

// Under CDFileSpec the test is a wildcard match, so "a.txt" is not added to "*.txt". An element
// holding the separator becomes several elements in Split.
void CDFileSpec_Base::Add(std::string_view element) {
  if (Find(element) != 0) return;
  if (!text_.empty()) text_ += separator_;
  text_ += element;
  Split();
}

int CDFileSpec_Base::Find(std::string_view text) const {
  std::string lower = LowerName(text);
  for (const std::string& element : elements_)
    if (element == lower) return 1;
  return 0;
}

std::string CDFileSpec_Base::GetAt(int index) const {
  return index >= 0 && index < Count() ? elements_[static_cast<size_t>(index)] : std::string();
}

int CDFileSpec_Base::Count() const { return static_cast<int>(elements_.size()); }

void CDFileSpec_Base::AddAll(std::string_view list) {
  ForEachPiece(list, ";", [&](std::string_view piece) { Add(piece); });
}

void CDFileSpec_Base::InsertAt(int index, std::string_view element) {
  std::vector<std::string> elements = elements_;
  // A negative index inserts at the front and one past the end appends; duplicates are not looked
  // for.
  size_t at = index < 0 ? 0 : std::min(static_cast<size_t>(index), elements.size());
  elements.insert(elements.begin() + static_cast<std::ptrdiff_t>(at), std::string(element));
  std::string text;
  for (const std::string& e : elements) {
    if (!text.empty()) text += separator_;
    text += e;
  }
  SetText(text);
}

int CDFileSpec::Find(std::string_view name) const { return FindBareName(name.substr(CDFile::NameStartOf(name))); }

// Order matters: with "*.txt;*" the name a.txt gives 1 and a.c gives 2, but with "*" first both
// give 2.
int CDFileSpec::FindBareName(std::string_view name) const {
  for (const std::string& element : Elements())
    if (WildcardMatch(element, name)) return IsMatchAllElement(element) ? 2 : 1;
  return 0;
}

void CDPathSpec::Add(std::string_view element) {
  CDFile folder{std::string(element)};
  folder.RemoveTrailingSeparator();
  // "/a/" and "/a" are one folder, since the separator is off before the comparison.
  if (folder.IsEmpty() || Find(folder.Path()) != 0) return;
  std::string text = Text();
  if (!text.empty()) text += ';';
  SetText(text + folder.Path());
}

int CDPathSpec::Find(std::string_view text) const {
  for (const std::string& element : Elements())
    if (element == text) return 1;
  return 0;
}

std::string CDPathSpec::GetAt(int index) const {
  CDFile folder{CDFileSpec_Base::GetAt(index)};
  if (!folder.IsEmpty()) folder.AddTrailingSeparator();
  return folder.Path();
}

// The views point into text_ and hold only until it changes. "a;b>c" gives two links while Ctrl is
// held and three otherwise, so Count and GetAt agree only while the key stays as it is.
std::vector<std::string_view> CDFileCollect::Links() const {
  std::vector<std::string_view> links;
  ForEachPiece(Text(), UiHooks().IsCtrlHeld() ? ">" : ">;", [&](std::string_view piece) { links.push_back(piece); });
  return links;
}

std::string CDFileCollect::GetAt(int index) const {
  std::vector<std::string_view> links = Links();
  return index >= 0 && static_cast<size_t>(index) < links.size() ? std::string(links[static_cast<size_t>(index)])
                                                                  : std::string();
}

int CDFileCollect::Count() const { return static_cast<int>(Links().size()); }
