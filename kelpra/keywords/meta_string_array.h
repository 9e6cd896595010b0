// The registered keywords: named pieces of keyword expression, referred to
// inside an expression as [[name]] (the block symbols doubled) and expanded
// in parentheses before the expression is tokenized. Kept in "METASTR.INI"
// beside "kelpra.ini", section MetaString, one key per entry.
#pragma once

#include <string>
#include <vector>

#include "kelpra/common/dstring.h"
#include "kelpra/keywords/metachars.h"

class CMetaStringArray {
 public:
  static constexpr const char* kFileName = "METASTR.INI";
  static constexpr const char* kSection = "MetaString";
  // Read limits: the names of the section in all, one content.
  static constexpr size_t kMaxNameBytes = 2560;
  static constexpr size_t kMaxContentBytes = 519;
  // An expansion longer than this is taken as endless: references that
  // double at every level would otherwise outgrow memory.
  static constexpr size_t kMaxExpandedBytes = 65536;

  struct CEntry {
    CDString name;
    CDString content;
  };

  // A working copy: never loaded or saved.
  CMetaStringArray() = default;

  // Reads folder/METASTR.INI; a file without entries gives the samples,
  // built from the symbols in force.
  void Load(const std::string& folder, const CMetaChars& metaChars);
  // Rewrites the section in list order; false at the first failing write.
  bool Save() const;
  const std::string& Path() const { return path_; }

  const std::vector<CEntry>& Entries() const { return entries_; }
  // Replaces the entries (the editor's copy on OK); the file stays.
  void SetEntries(std::vector<CEntry> entries) { entries_ = std::move(entries); }
  void Add(const CDString& name, const CDString& content) { entries_.push_back({name, content}); }
  void AddSamples(const CMetaChars& metaChars);

  // The content of the entry with exactly this name, or an empty text;
  // index becomes the entry's index or -1.
  CDString Lookup(const CDString& name, int* index = nullptr) const;
  // 0 when no entry other than ownIndex has the name, else message 648.
  int CheckName(const CDString& name, int ownIndex) const;
  // 0 when the content is usable, else message 649 (empty) or 656.
  int CheckContent(const CDString& content, const CMetaChars& metaChars) const;
  // The text with every reference replaced by its content in parentheses;
  // throws CMacroException for a missing, empty or self-expanding reference.
  CDString Expand(const CDString& text, const CMetaChars& metaChars) const;
  // How a reference to name is written: [[name]] with the standard symbols.
  static CDString ReferenceText(const CDString& name, const CMetaChars& metaChars);

 private:
  void ExpandInto(const CDString& text, const CMetaChars& metaChars, std::vector<int>& chain, CDString& out) const;

  std::vector<CEntry> entries_;
  std::string path_;
};
