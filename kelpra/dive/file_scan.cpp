#include "kelpra/dive/file_scan.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "kelpra/common/ui_hooks.h"
#include "kelpra/dive/file_condition.h"
#include "kelpra/dive/wildcard.h"

namespace {

CDFileSpec excludedFiles("*.gif;*.jpg;*.jpeg;*.png;*.bmp;*.class");
bool excludedInForce = true;

platform::OutputFile outputFile;

// Whether a named file's record is the output file.
bool IsOutputFile(const platform::FindData& data) {
  return !outputFile.name.empty() && data.inode == outputFile.inode && data.device == outputFile.device;
}

}  // namespace

void SetOutputFile(platform::OutputFile file) { outputFile = std::move(file); }

CDFileSpec& ExcludedFiles() { return excludedFiles; }
void SetExcludedFilesInForce(bool inForce) { excludedInForce = inForce; }
bool ExcludedFilesInForce() { return excludedInForce; }

void CFileScan::Setup(int kindsMask, std::string_view nameSpec, int64_t dateFrom, int64_t dateTo, bool namesOnly) {
  Close();
  conditions_.kindsMask = namesOnly ? 0 : kindsMask;
  conditions_.nameSpec.SetText(nameSpec);
  conditions_.dateFrom = dateFrom;
  conditions_.dateTo = dateTo;
  conditions_.allowedAttributes = CScanConditions::kFileAttributes;
  conditions_.excludedAttributes = 0;
  CDFileSpec& spec = conditions_.nameSpec;
  if (!namesOnly && spec.Count() >= 2 && IsMatchAllElement(spec.GetAt(0))) {
    std::string_view text = spec.Text();
    spec.SetText(text.substr(text.find(';') + 1));
    if (spec.Find("*.*") == 0) spec.SetText(spec.Text() + ";*.*");
  }
}

void CFileScan::Enumerate(int files) {
  conditions_.allowedAttributes = files ? CScanConditions::kFileAttributes : CScanConditions::kFolderAttributes;
  conditions_.excludedAttributes = files ? CScanConditions::kFolderAttributes : 0;
}

// The walk asks for the same folder for its files and again for its
// sub-folders: its entries are read once.
bool CFileScan::OpenFolder(const std::string& folder) {
  lastError_ = 0;
  if (state_.folder.IsOpen() && state_.listed == folder) {
    state_.folder.Rewind();
    return true;
  }
  if (!state_.folder.Open(folder)) {
    lastError_ = errno;
    return false;
  }
  state_.listed = folder;
  return true;
}

int CFileScan::FindFirst(const std::string& path, int files) {
  Enumerate(files);
  size_t slash = path.rfind('/');
  if (!OpenFolder(slash == std::string::npos ? std::string() : path.substr(0, slash + 1))) return 0;
  state_.pattern = path.substr(slash == std::string::npos ? 0 : slash + 1);
  return FindNext();
}

int CFileScan::FindNext() {
  while (state_.folder.Next())
    if (AcceptCurrent()) return 1;
  return 0;
}

// Each entry is tested against every type at once, and the rest of the test
// runs once for an entry that some type names.
int CFileScan::ListFiles(const std::string& folder, const CDFileSpec& types) {
  Enumerate(1);
  std::vector<Listed>& files = state_.files;
  files.clear();
  state_.nextFile = 0;
  if (!OpenFolder(folder)) return 0;
  files.reserve(state_.folder.Count());
  const CWildcardSet& typeSet = types_.For(types);
  bool outputHere = !outputFile.name.empty() && folder == outputFile.folder;
  while (state_.folder.Next()) {
    std::string_view name = state_.folder.Name();
    if (name[0] == '.' || state_.folder.KnownFolder() == 1) continue;
    if (outputHere && name == outputFile.name) continue;
    matched_.clear();
    typeSet.Match(name, matched_);
    if (matched_.empty() || !AcceptEntry()) continue;
    auto entry = static_cast<uint32_t>(state_.folder.Current());
    for (uint32_t type : matched_) files.push_back({type, entry, state_.data});
  }
  auto byType = [](const Listed& a, const Listed& b) { return a.type < b.type; };
  if (!std::is_sorted(files.begin(), files.end(), byType)) std::stable_sort(files.begin(), files.end(), byType);
  return 1;
}

bool CFileScan::NextListedFile() {
  if (state_.nextFile >= state_.files.size()) return false;
  const Listed& file = state_.files[state_.nextFile++];
  static_cast<platform::FindDetails&>(state_.data) = file.details;
  state_.data.name.assign(state_.folder.NameAt(file.entry));
  return true;
}

void CFileScan::Close() { state_.folder.Close(); }

bool CFileScan::StatNamed(const std::string& path, platform::FindData& data) {
  size_t slash = path.rfind('/');
  data.name = path.substr(slash == std::string::npos ? 0 : slash + 1);
  return platform::StatPath(path, data);
}

int CFileScan::FindFile(const std::string& path) {
  Close();
  Enumerate(1);
  platform::FindData data;
  if (!StatNamed(path, data) || !Filter(data)) return 0;
  state_.data = std::move(data);
  return 1;
}

int CFileScan::FindNamedFile(const std::string& path) {
  Close();
  Enumerate(1);
  platform::FindData data;
  if (!StatNamed(path, data) || (data.attributes & conditions_.excludedAttributes) || !InDateRange(data)) return 0;
  if (IsOutputFile(data)) {
    UiHooks().PathError(path, "input file is also the output");
    return 0;
  }
  state_.data = std::move(data);
  return 1;
}

// Name tests come before the stat, so entries rejected by name cost nothing
// more; the verdict is the same as testing in the full rule order, because
// every rule that a name decides is a rejection.
bool CFileScan::AcceptCurrent() {
  std::string_view name = state_.folder.Name();
  if (name[0] == '.') return false;
  if (state_.pattern != "*.*" && !WildcardMatch(state_.pattern, name)) return false;
  return AcceptEntry();
}

bool CFileScan::AcceptEntry() {
  std::string_view name = state_.folder.Name();
  bool folders = conditions_.allowedAttributes == CScanConditions::kFolderAttributes;
  int known = state_.folder.KnownFolder();
  if (folders) {
    if (known == 0) return false;
    if (known == 1) {
      // A real folder: what the walk needs is its name.
      state_.data = platform::FindData{};
      state_.data.attributes = platform::kAttrFolder;
      state_.data.name = name;
      return true;
    }
  } else if (known == 1) {
    return false;
  }
  NameVerdict byName = folders ? NameVerdict::kAccept : FilterName(name);
  if (byName == NameVerdict::kReject) return false;
  if (!folders && known == 0 && !conditions_.dateFrom && !conditions_.dateTo) {
    // A file the file system named as no folder: without a date range
    // nothing here needs its details (no hidden or system bits exist on this
    // platform, program files go by name), so the stat waits for whoever
    // shows them.
    state_.data = platform::FindData{};
    state_.data.attributes = platform::kAttrArchive;
    state_.data.detailsPending = true;
    state_.data.name = name;
    return FilterRecord(state_.data, byName);
  }
  if (!state_.folder.Stat(state_.data)) {
    // A link that leads round in a loop is no file to skip in silence.
    if (errno == ELOOP && !folders) UiHooks().PathError(state_.listed + std::string(name), std::strerror(ELOOP));
    return false;
  }
  if (folders && state_.data.isLink) return false;  // a walk never follows a link into a folder
  return FilterRecord(state_.data, byName);
}

const CWildcardSet& CFileScan::CompiledSpec::For(const CDFileSpec& spec) {
  if (spec.Text() != text) {
    std::vector<std::string> elements;
    for (int i = 0; i < spec.Count(); ++i) elements.push_back(spec.GetAt(i));
    set.Assign(elements);
    text = spec.Text();
  }
  return set;
}

CFileScan::NameVerdict CFileScan::FilterName(std::string_view name) const {
  switch (names_.For(conditions_.nameSpec).Find(name)) {
    case 0: return NameVerdict::kReject;
    case 1: return NameVerdict::kAccept;
    default: break;
  }
  if (excludedInForce && excluded_.For(excludedFiles).Find(name) == 1) return NameVerdict::kReject;
  return NameVerdict::kMatchAll;
}

bool CFileScan::Filter(const platform::FindData& data) const {
  if (data.name.empty() || data.name[0] == '.') return false;
  bool folders = conditions_.allowedAttributes == CScanConditions::kFolderAttributes;
  NameVerdict byName = folders ? NameVerdict::kAccept : FilterName(data.name);
  return byName != NameVerdict::kReject && FilterRecord(data, byName);
}

bool CFileScan::FilterRecord(const platform::FindData& data, NameVerdict byName) const {
  uint32_t attributes = data.attributes;
  if (attributes != 0 && (attributes & conditions_.allowedAttributes) == 0) return false;
  if (attributes & conditions_.excludedAttributes) return false;
  if (conditions_.allowedAttributes == CScanConditions::kFolderAttributes) return true;
  if (!InDateRange(data)) return false;
  if (byName == NameVerdict::kAccept) return true;
  int mask = conditions_.kindsMask;
  if (mask == 0) return true;
  if ((attributes & platform::kAttrHidden) && !(mask & kKindHidden)) return false;
  if (attributes & platform::kAttrSystem) return (mask & kKindSystem) != 0;
  if ((mask & (kKindProgram | kKindDocument | kKindOther)) == (kKindProgram | kKindDocument | kKindOther)) return true;
  if (IsProgramFile(data.name)) return (mask & kKindProgram) != 0;
  return (mask & kKindDocument) != 0;
}

bool CFileScan::InDateRange(const platform::FindData& data) const {
  if (conditions_.dateFrom && data.writeTime < conditions_.dateFrom) return false;
  return !conditions_.dateTo || data.writeTime <= conditions_.dateTo;
}
