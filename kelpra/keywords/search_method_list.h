// The user's list of search methods: named attribute strings, one of them
// selected for the next dive. Names and attribute strings are Shift_JIS in
// memory and UTF-8 in the settings file.
#pragma once

#include <vector>

#include "kelpra/common/dstring.h"
#include "kelpra/common/entry_list.h"
#include "kelpra/keywords/search_method_record.h"
#include "platform/profile.h"

// One named method; a new one has no attribute string until its page is
// first saved.
struct CSearchMethod {
  CDString name;
  CDString attributes;
};

class CSearchMethodList {
 public:
  // The two methods every fresh installation has, "デフォルト" selected.
  CSearchMethodList();

  // Reads the list from the settings; without a stored selection the default
  // list is installed.
  void Load(const platform::Profile& profile);
  // Writes the selection and both lists, each followed by an empty key so
  // that the keys of a longer earlier list end there.
  bool Save(const platform::Profile& profile) const;

  // Replaces the list by the two default methods, the first selected.
  void InstallDefaults();
  void CopyFrom(const CSearchMethodList& other) { *this = other; }

  size_t Count() const { return methods_.entries.size(); }
  int Selection() const { return methods_.current; }
  // Clamped to the list.
  void Select(int index);
  const CDString& Name(size_t index) const { return methods_.entries[index].name; }
  // Empty when the settings held fewer attribute strings than names.
  const CDString& Attributes(size_t index) const { return methods_.entries[index].attributes; }
  void SetAttributes(size_t index, const CDString& attributes) { methods_.entries[index].attributes = attributes; }
  // The entries for the list editor, whose current entry is the selection;
  // the last entry cannot be removed, since every dive decodes one.
  CEntryListOf<CSearchMethod>& Editing() { return methods_; }

  // Decodes the selected entry's attribute string into the decoded record.
  const CSearchMethodRecord& DecodeSelected();
  const CSearchMethodRecord& Decoded() const { return decoded_; }

 private:
  void KeepUsable();

  CEntryListOf<CSearchMethod> methods_{.keepLast = true};
  CSearchMethodRecord decoded_;
};
