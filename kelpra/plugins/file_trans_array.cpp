#include "kelpra/plugins/file_trans_array.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "archivers/archiver_api.h"
#include "kelpra/common/dive_state.h"
#include "kelpra/common/ui_hooks.h"
#include "kelpra/dive/archive_kinds.h"
#include "kelpra/dive/file_scan.h"
#include "kelpra/dive/file_spec.h"
#include "kelpra/dive/search_log.h"
#include "kelpra/plugins/dll_arc.h"
#include "kelpra/plugins/dll_doc.h"
#include "platform/codepage.h"
#include "platform/fs.h"

namespace {

constexpr int kRarKind = 5;
// Beside an extracted member: its copy for an editor, as the converters
// keep theirs in folders of their own.
constexpr const char* kEditorCopyFolder = "UTF8";

// A chain's links: archive name, member paths.
std::vector<std::string> SplitChain(std::string_view chain) {
  std::vector<std::string> links;
  size_t start = 0;
  for (;;) {
    size_t end = chain.find('>', start);
    links.emplace_back(chain.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return links;
    start = end + 1;
  }
}

void AddLink(std::string& chain, std::string_view link) {
  if (!chain.empty()) chain += '>';
  chain += link;
}

// What a nested expansion changes, kept to go back to.
struct CTargetCopy {
  explicit CTargetCopy(const CExpansion& e)
      : currentFile(e.currentFile.Path()), displayChain(e.displayChain), extractionChain(e.extractionChain) {}
  void Restore(CExpansion& e) const {
    e.currentFile.SetPath(currentFile);
    e.displayChain = displayChain;
    e.extractionChain = extractionChain;
  }
  std::string currentFile, displayChain, extractionChain;
};

}  // namespace

CFileTransArray::~CFileTransArray() {
  // Streams and records first, then the plug-ins they use.
  feed_.reset();
  byPath_.clear();
  archives_.clear();
}

void CFileTransArray::CreateAll(const std::string& workFolder, const std::string& libraryFolder) {
  if (workFolder_.empty() && !workFolder.empty()) {
    CDFile folder(workFolder);
    folder.RemoveTrailingSeparator();
    workFolder_ = folder.Path();
    // Without it nothing can be extracted or converted; the rest still works.
    if (!runFolder_.Create(workFolder_)) UiHooks().PathError(workFolder_, std::strerror(errno));
  }
  plugins_.CreateAll(runFolder_.Path(), libraryFolder);
}

void CFileTransArray::ApplySettings(const CPluginSettings& settings) {
  plugins_.SetSwitches(settings.switches);
  expandLimit_ = settings.expandLimit;
  memberMemory_ = settings.memberMemory;
  readingThreadSize_ = settings.readingThreadSize;
  editorText_ = settings.editorText;
}

CTextConverter* CFileTransArray::Converter(int kind) {
  return IsAvailable(kind) ? plugins_.Converter(kind) : nullptr;
}

std::unique_ptr<CTextConverter> CFileTransArray::NewConverter(int kind) {
  // Availability was settled on the dive's thread: only read here.
  return IsAvailable(kind) ? plugins_.NewConverter(kind) : nullptr;
}

bool CFileTransArray::IsInWorkArea(const std::string& path) const {
  if (workFolder_.size() < 2 || path.compare(0, workFolder_.size() + 1, workFolder_ + "/") != 0) return false;
  // No part may climb back out.
  return path.find("/../") == std::string::npos && !path.ends_with("/..");
}

int CFileTransArray::AvailableArchiveKind(std::string_view extension) const {
  const int kind = ArchiveKindOfExtension(extension);
  return kind >= 0 && IsAvailable(kind) ? kind : -1;
}

void CFileTransArray::SetupExpansion(CExpansion& expansion, int namesOnly, int archiveMode,
                                     const CScanConditions& conditions) {
  expansion.ClearTarget();
  for (int kind = 0; kind < kPluginKindCount; ++kind) {
    CDLL* plugin = plugins_.Wrapper(kind);
    if (!plugin) continue;
    CScanConditions& filter = plugin->Conditions();
    filter = conditions;
    // Members are filtered as files; folder members never pass.
    filter.allowedAttributes = CScanConditions::kFileAttributes;
    filter.excludedAttributes = CScanConditions::kFolderAttributes;
  }
  for (auto& archive : archives_) {
    archive->ResetMembers();
    archive->damageReported = false;
  }
  feed_.reset();
  streamLibrariesKnown_ = false;
  namesOnly_ = namesOnly;
  archiveMode_ = archiveMode;
}

CFileTransArc* CFileTransArray::GetArchive(const CDFile& path, int archiveMode, std::string_view shownPath) {
  if (!archiveMode) return nullptr;
  int kind = AvailableArchiveKind(path.Extension());
  if (kind < 0) return nullptr;
  auto known = byPath_.find(path.Path());
  if (known != byPath_.end()) return known->second;
  if (runFolder_.Path().empty()) return nullptr;
  auto archive = std::make_unique<CFileTransArc>(runFolder_.Path() + "/" + std::to_string(++archiveFolders_));
  UiHooks().SetPaneName(0, path.NamePart() + " Scan....");
  if (!archive->Open(kind, path.Path(), *plugins_.Archiver(kind))) return nullptr;
  archive->shownPath = shownPath.empty() ? path.Path() : std::string(shownPath);
  CFileTransArc* record = archive.get();
  archives_.push_back(std::move(archive));
  byPath_.emplace(path.Path(), record);
  return record;
}

int CFileTransArray::TargetResult(int expanded, CExpansion& expansion) {
  if (expanded < 0) return 0;
  expansion.extracted = expanded;
  return 1;
}

int CFileTransArray::FirstTarget(CExpansion& expansion) {
  expansion.archive = nullptr;
  expansion.ClearTarget();
  feed_.reset();
  expandedBytes_ = 0;
  limitReached_ = false;
  if (WalkStreams(expansion)) return TargetResult(feed_->Next(expansion) ? 1 : -1, expansion);
  // Stopped while the archive was opened: nothing of it is searched.
  if (!IsDiveRunning()) return TargetResult(-1, expansion);
  CFileTransArc* found = nullptr;
  return TargetResult(Expand(expansion, 0, &found), expansion);
}

int CFileTransArray::NextTarget(CExpansion& expansion) {
  if (!expansion.archive) return 0;
  expansion.ClearTarget();
  if (feed_) return TargetResult(feed_->Next(expansion) ? 1 : -1, expansion);
  return TargetResult(Expand(expansion, 0, nullptr), expansion);
}

bool CFileTransArray::WalkStreams(CExpansion& expansion) {
  if (!archiveMode_) return false;
  if (!streamLibrariesKnown_) {
    // Bound here: the reading threads only look them up.
    for (int kind = 0; kind < kArchiveKindCount; ++kind)
      streamLibraries_[static_cast<size_t>(kind)] = IsAvailable(kind) ? plugins_.Archiver(kind) : nullptr;
    streamLibrariesKnown_ = true;
  }
  int kind = ArchiveKindOfExtension(expansion.currentFile.Extension());
  const CDLLArc* library = kind >= 0 ? streamLibraries_[static_cast<size_t>(kind)] : nullptr;
  if (!library || !library->Streams()) return false;
  const std::string path = expansion.currentFile.Path();
  UiHooks().SetPaneName(0, expansion.currentFile.NamePart() + " Scan....");
  CMemberWalk::Limits limits{expandLimit_, memberMemory_, kMaxNesting};
  platform::FindData found;
  bool large = platform::StatPath(path, found) &&
               (uint64_t{found.sizeHigh} << 32 | found.sizeLow) >= readingThreadSize_;
  feed_ = std::make_unique<CMemberFeed>(
      std::make_unique<CMemberWalk>(*this, streamLibraries_, *library, path, limits, runFolder_.Path(), namesOnly_ != 0),
      large);
  // A file that does not open as its kind is searched as a file.
  if (!feed_->Open()) {
    feed_.reset();
    return false;
  }
  expansion.archive = feed_.get();
  expansion.folder.SetPath(expansion.currentFile.FolderView());
  return true;
}

int CFileTransArray::Expand(CExpansion& expansion, int depth, CFileTransArc** entering) {
  // Most files are no archives: that is told by the extension alone.
  if (!archiveMode_ || AvailableArchiveKind(expansion.currentFile.Extension()) < 0) return 0;
  if (depth >= kMaxNesting) {
    // Named as the user sees it, not by the extracted file's place.
    LogArchive(expansion.folder.Path() + expansion.displayChain, "arc nesting too deep:");
    return -1;
  }
  // A member archive is shown by its chain, not by its place in the work folder.
  std::string shown = expansion.displayChain.empty() ? std::string() : expansion.folder.Path() + expansion.displayChain;
  CFileTransArc* archive = GetArchive(expansion.currentFile, archiveMode_, shown);
  if (!archive) return 0;
  // The members before a damage in the list are searched all the same.
  if (archive->ScanError()) ReportDamage(*archive, archive->ScanDamage());
  // An archive that holds itself comes back here: it has nothing new.
  if (std::find(entered_.begin(), entered_.end(), archive) != entered_.end()) return -1;
  if (entering) {
    archive->ResetMembers();
    *entering = archive;
  }
  if (!expansion.archive) {
    // The found file itself: its members are listed under its folder.
    expansion.archive = archive;
    found_ = archive;
    expansion.folder.SetPath(expansion.currentFile.FolderView());
  }
  entered_.push_back(archive);
  int result = ExpandArchive(*archive, expansion, depth);
  entered_.pop_back();
  return result;
}

int CFileTransArray::ExpandArchive(CFileTransArc& archive, CExpansion& expansion, int depth) {
  // Inside a nested archive: go on there first. A member that did not open
  // as an archive has been searched as a file already.
  if (CFileTransArc* nested = archive.CurrentNested()) {
    CTargetCopy copy(expansion);
    EnterMember(archive, expansion, nested->Path());
    if (Expand(expansion, depth + 1, nullptr) > 0) return 1;
    copy.Restore(expansion);
  }
  CTargetCopy copy(expansion);
  while (archive.NextMember()) {
    if (ExtractForDive(archive, expansion)) {
      CFileTransArc* nested = nullptr;
      int result = Expand(expansion, depth + 1, &nested);
      archive.SetCurrentNested(nested);
      if (result >= 0) return 1;
    } else if (!IsDiveRunning()) {
      break;
    }
    copy.Restore(expansion);
  }
  copy.Restore(expansion);
  return -1;
}

bool CFileTransArray::ExtractForDive(CFileTransArc& archive, CExpansion& expansion) {
  const platform::FindData& member = *archive.CurrentMember();
  if (namesOnly_ && !IsArchiveExtension(CDFile(member.name).Extension())) {
    EnterMember(archive, expansion, {});
    return true;
  }
  // The member's chain below the found archive.
  std::string where = member.name;
  if (!expansion.displayChain.empty())
    where = expansion.displayChain.substr(std::min(expansion.displayChain.size(), found_->NamePart().size() + 1)) + ">" + where;
  std::string out;
  if (!ExtractMember(archive, member, where, out)) return false;
  EnterMember(archive, expansion, out);
  return true;
}

void CFileTransArray::EnterMember(const CFileTransArc& archive, CExpansion& expansion, const std::string& path) {
  const platform::FindData& member = *archive.CurrentMember();
  if (path.empty()) {
    expansion.currentFile.SetPath(member.name);
  } else {
    expansion.currentFile.SetPath(path);
    AddLink(expansion.extractionChain, path);
  }
  if (expansion.displayChain.empty()) expansion.displayChain = archive.NamePart();
  AddLink(expansion.displayChain, member.name);
  expansion.memberData = member;
}

bool CFileTransArray::ExtractMember(CFileTransArc& archive, const platform::FindData& member, const std::string& where,
                                    std::string& outPath) {
  if (limitReached_) return false;
  uint64_t declared = uint64_t{member.sizeHigh} << 32 | member.sizeLow;
  if (declared > expandLimit_ - std::min(expandedBytes_, expandLimit_)) {
    limitReached_ = true;
    ReportBudgetSpent(found_->Path(), where);
    return false;
  }
  int result = archive.ExtractCurrent(member.name, outPath);
  if (result != 0) {
    ReportExtractionFailure(archive, where, result);
    // What could be read of a damaged member is searched.
    if (!CFileTrans::HoldsDamagedMember(result, outPath)) return false;
  }
  platform::FindData extracted;
  if (platform::StatPath(outPath, extracted)) expandedBytes_ += uint64_t{extracted.sizeHigh} << 32 | extracted.sizeLow;
  return true;
}

// Each failure that loses a member says so, naming the member's chain; a
// damaged archive is told once, and a stopped dive needs no words.
void CFileTransArray::ReportExtractionFailure(CFileTransArc& archive, const std::string& where, int result) {
  if (!IsDiveRunning() && result == ARCHIVER_ERROR_CANCEL) return;
  switch (result) {
    case ARCHIVER_ERROR_ARCHIVE:
      ReportDamage(archive, archive.Archiver().LastOutput());
      return;
    case ARCHIVER_ERROR_LIMIT:
      UiHooks().PathError(found_->Path() + ">" + where, "larger than its header says or than 4 GiB: not searched");
      return;
    case ARCHIVER_ERROR_WRITE:
      ReportMemberUnkept(found_->Path() + ">" + where);
      return;
    default:
      return;
  }
}

// The found archive's budget ends its dive: the rest of it is not searched.
void CFileTransArray::ReportBudgetSpent(const std::string& found, const std::string& where) {
  char text[64];
  std::snprintf(text, sizeof text, "arc expand limit: %llu MB", static_cast<unsigned long long>(expandLimit_ >> 20));
  LogArchive(found, std::string(text) + ", stopped at " + platform::Utf8ToCp932(where));
  UiHooks().PathError(found + ">" + where, std::string(text) + ": the rest of the archive is not searched");
}

void CFileTransArray::ReportDamage(CFileTransArc& archive, std::string_view reason) {
  ReportDamage(archive.damageReported, archive.shownPath, reason);
}

void CFileTransArray::ReportDamage(bool& reported, const std::string& shownPath, std::string_view reason) {
  if (reported) return;
  reported = true;
  LogArchive(shownPath, "arc file error:");
  std::string why = reason.empty() ? "cannot be read" : std::string(reason);
  UiHooks().PathError(shownPath, "damaged archive (" + why + ")");
}

void CFileTransArray::ReportMemberUnkept(const std::string& chain) {
  UiHooks().PathError(chain, "cannot be written to the work folder");
}

void CFileTransArray::LogArchive(std::string_view path, std::string_view text) {
  std::string line = platform::Utf8ToCp932(path);
  line += ' ';
  line += text;
  log_.AppendLogLine(line, true);
}

int CFileTransArray::ResolveChain(CChainRecord& chain, bool editor) {
  std::vector<std::string> links = SplitChain(chain.displayChain);
  std::vector<std::string> extracted = SplitChain(chain.extractionChain);
  extracted.resize(links.size() - 1);
  chain.currentFile.SetPath(chain.folder + links[0]);
  std::string shown = chain.folder + links[0];
  for (size_t i = 1; i < links.size(); ++i) {
    CFileTransArc* archive = GetArchive(chain.currentFile, 1, shown);
    AddLink(shown, links[i]);
    if (!archive) return 0;
    // An application opens a RAR archive itself.
    if (!editor && i == links.size() - 1 && archive->Kind() == kRarKind) return 1;
    const platform::FindData* member = archive->FindMember(links[i]);
    std::string out;
    // Opening an entry is the user's choice: no dive's budget applies.
    expandedBytes_ = 0;
    limitReached_ = false;
    if (i == 1) found_ = archive;
    if (!member || !ExtractMember(*archive, *member, links[i], out)) return 0;
    extracted[i - 1] = out;
    chain.currentFile.SetPath(out);
  }
  chain.extractionChain.clear();
  for (const std::string& path : extracted) AddLink(chain.extractionChain, path);
  return 1;
}

int CFileTransArray::ConvertForEditor(std::string& path, int kind, bool inWorkArea) {
  CDLLDoc* converter = IsAvailable(kind) ? plugins_.Converter(kind) : nullptr;
  if (!converter) return 0;
  converter->Attach(path);
  std::string source = inWorkArea ? path : path.substr(CDFile(path).RootLength());
  std::string out, folder;
  // An empty document writes no file: nothing for an editor to open.
  if (converter->ExtractText(source, editorText_, out, folder) != 0 || !platform::FileExists(out)) return 0;
  path = out;
  return 1;
}

void CFileTransArray::CopyForEditor(std::string& path, int kind) {
  if (!editorText_.utf8) return;
  // What cannot be converted reaches the editor as it is.
  if (kind == kKanjiConverterKind) {
    ConvertForEditor(path, kind, true);
    return;
  }
  if (TextBytesOf(path) != CTextBytes::kOther) return;
  CDFile member(path);
  std::string folder = member.FolderPart() + kEditorCopyFolder;
  std::string copy = folder + "/" + member.NamePart() + ".txt";
  if (platform::FileExists(copy) ||
      (platform::CreateFolders(folder, 0700) && WriteEditorCopy(path, copy, editorText_.crIsNewLine)))
    path = copy;
}
