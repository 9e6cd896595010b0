/*
 * Runs a dive from request to summary: it walks the area, turns found files into targets and
 * brings their hits into the result list. PrepareDive sets up types and scans, then RunDive or
 * RunDiveOnWorkers does the walk. With workers, targets wait in a window and are appended in the
 * order they joined it, so the list reads as if files were searched one by one. The walk's methods
 * return 0 to stop, and that 0 is passed up to RunDive.
 */
#include "kelpra/dive/dive_driver.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <utility>

#include "kelpra/common/dive_state.h"
#include "kelpra/common/messages.h"
#include "kelpra/common/ui_hooks.h"
#include "kelpra/dive/archive_kinds.h"
#include "platform/codepage.h"
#include "platform/find.h"
#include "platform/cores.h"
#include "platform/fs.h"

namespace {

enum Pane { kPaneMessage = 0, kPaneRequest = 5 };
// Names go into the Shift_JIS world of panes and the log.
CDString NameText(std::string_view name) { return CDString(platform::Utf8ToCp932(name)); }

// Whether every pattern of the file types names an archive extension.
bool IsArchiveOnly(const CDFileSpec& types) {
  // No types at all does not count as archives only. "*.zip" alone passes; adding "*.txt" makes
  // the answer false.
  if (types.Count() == 0) return false;
  for (int i = 0; i < types.Count(); ++i)
    if (!IsArchiveExtension(CDFile(types.GetAt(i)).Extension())) return false;
  return true;
}

}  // namespace

CDiveDriver::CDiveDriver(CFindList& list, const CDiveOptions& options, CWorkArea& workArea)
    : list_(list), options_(options), workArea_(workArea) {}

int CDiveDriver::PrepareDive(const CDiveRequest& request) {
  subFolders_ = request.subFolders;
  archiveMode_ = request.archives;
  keywordEmpty_ = request.keywordEmpty;
  keyword_ = request.keyword;
  conditions_ = request.conditions;
  area_ = request.area.Path();
  areaPaths_ = request.areaPaths;
  typeSpec_.SetText(request.fileTypes.Text());
  UiHooks().RebuildList();
  const CFileCondition& conditions = request.conditions;
  int kinds = conditions.KindsMask();
  if (IsArchiveOnly(typeSpec_)) {
    if (keywordEmpty_) {
      // Without a keyword the dive lists the archives as plain files, with archive mode off.
      archiveMode_ = 0;
    } else {
      archiveMode_ = 1;
      // The dates are meant for the members here: SetupMemberScan copies them from the scanner's
      // conditions, and only then does the second Setup put 0 in their place for the archive
      // files. Swapping the two would lose the user's dates.
      scanner_.Setup(kinds, typeSpec_.Text(), conditions.dateFrom, conditions.dateTo, false);
      workArea_.SetupExpansion(expansion_, 0, 1, scanner_.Conditions());
      workArea_.SetMemberSpec("*.*");
      SetupMemberScan("*.*");
      scanner_.Setup(kinds, typeSpec_.Text(), 0, 0, false);
      return 1;
    }
  }
  // Whether a kind is available binds its library, which costs more than a
  // short walk: types that name its extensions already need not know.
  if (archiveMode_ == 1)
    for (int kind = 0; kind < kArchiveKindCount; ++kind)
      for (std::string_view extension : ArchiveExtensions(kind)) {
        std::string type = "*." + std::string(extension);
        if (!typeSpec_.Find(type) && workArea_.IsAvailable(kind)) typeSpec_.Add(type);
      }
  scanner_.Setup(kinds, typeSpec_.Text(), conditions.dateFrom, conditions.dateTo, keywordEmpty_ != 0);
  workArea_.SetupExpansion(expansion_, keywordEmpty_, archiveMode_, scanner_.Conditions());
  SetupMemberScan({});
  return 1;
}

// Copies the scanner's conditions as they stand at this call, so it has to run after
// scanner_.Setup. The attributes are then set to accept files and shut out folders, and an empty
// memberSpec keeps the name patterns of the found files.
void CDiveDriver::SetupMemberScan(std::string_view memberSpec) {
  CScanConditions& members = memberScan_.Conditions();
  members = scanner_.Conditions();
  members.allowedAttributes = CScanConditions::kFileAttributes;
  members.excludedAttributes = CScanConditions::kFolderAttributes;
  if (!memberSpec.empty()) members.nameSpec.SetText(memberSpec);
}

int CDiveDriver::WorkerCount() const {
  return options_.workers > 0 ? std::min(options_.workers, CDiveOptions::kMaxWorkers) : platform::UsableCores();
}

int CDiveDriver::RunDiveOnWorkers(const MakeSearchFn& makeSearch, int readSize, int minimumBlock) {
  int workers = WorkerCount();
  // Reading ahead needs several workers, a keyword, a read size above the minimum block and no
  // stored files; otherwise readAhead_ stays null and DiveTarget reads each target itself.
  if (workers > 1 && !keywordEmpty_ && readSize > minimumBlock && !storedFiles_) {
    // Whether a converter is available is settled on the dive's thread
    // when the first file of its kind joins the window (ReadAhead); the
    // workers only ask for converters of their own. A dive that meets no
    // document never loads the document library.
    CReadAhead::Setup setup{workers, readSize, minimumBlock, makeSearch,
                            [this](int kind) { return workArea_.NewConverter(kind); }};
    readAhead_ = std::make_unique<CReadAhead>(options_, std::move(setup));
    // Without buffers for every worker the dive reads on its own.
    if (!readAhead_->Started()) readAhead_.reset();
  }
  int result = RunDive(makeSearch(*this), readSize, minimumBlock);
  readAhead_.reset();
  return result;
}

int CDiveDriver::RunDive(SearchFileFn searchFile, int readSize, int minimumBlock) {
  CUiHooks& ui = UiHooks();
  if (readSize > 0 && minimumBlock >= readSize) return 0;
  if (!reader_.AllocateBuffer(readSize, minimumBlock)) {
    ui.Beep();
    ui.MessageBox(Message(msg::kReadBufferFailed), CBoxButtons::kOk, CBoxIcon::kExclamation);
    return 0;
  }
  searchFile_ = std::move(searchFile);
  list_.SetFileListing(keywordEmpty_ != 0);

  CDString title = CDString("[KeyWord] ") + keyword_.view() + " [FileType] " + NameText(typeSpec_.Text()).view() +
                   (subFolders_ ? "\r\n[Paths]   " : "\r\n[Path]    ") + NameText(area_).view();
  list_.Log().ClearLog();
  list_.Log().AppendLogLine(title.view(), false);
  for (int pane = 1; pane <= 5; ++pane) ui.SetPaneText(pane, CDString());
  ui.SetTitle(CDString("0 - Kelpra"));

  int result;
  if (keywordEmpty_) {
    // A listing never runs the search, so both switches are off for the walk and put back after it
    // for the next dive.
    bool numbering = lineNumbering, capture = textCapture;
    lineNumbering = textCapture = false;
    ui.SetPaneName(kPaneRequest, typeSpec_.Text());
    result = WalkArea(area_);
    lineNumbering = numbering;
    textCapture = capture;
  } else {
    ui.SetPaneText(kPaneRequest, keyword_);
    result = WalkArea(area_);
    // The walk can end with files still in the window; after a stopped walk they are left out of
    // the list.
    if (result && readAhead_) result = AppendAllAhead();
  }
  searchFile_ = nullptr;
  if (ui.IsWindowClosed()) return result;
  ShowSummary(result);
  if (list_.Counters().hitLines > 0) ui.ScrollToEnd();
  if (options_.sound) ui.Beep();
  if (options_.toTopWindow) ui.RaiseWindow();
  return result;
}

void CDiveDriver::ShowSummary(int walkResult) {
  const CFindCounters& counters = list_.Counters();
  // A full list stops the walk too, but the user did not stop it.
  int message = list_.LimitReached() ? msg::kMaxLinesSummary
                : walkResult == 0    ? msg::kInterrupted
                : counters.folderEntries || counters.fileEntries || counters.hitLines ? msg::kDiveFinished
                                                                                     : msg::kNothingFound;
  // Three counts of ten digits need 62 characters and the closing NUL, which fits.
  char numbers[96];
  std::snprintf(numbers, sizeof numbers, ": %u paths - %u files - %u lines Found", counters.folderEntries,
                counters.fileEntries, counters.hitLines);
  CDString text = Message(message) + numbers;
  list_.Log().AppendLogLine(text.view(), true);
  UiHooks().SetPaneText(kPaneMessage, text);
  UiHooks().SetTitle(CDString("Kelpra"));
}

int CDiveDriver::WalkArea(const std::string& area) {
  if (area.empty()) {
    // The old entries are the area to search, so they are taken out before ResetForDive and live
    // in old until DiveListed is done.
    std::unique_ptr<CListEntryArray> old = list_.DetachContainer();
    list_.ResetForDive();
    return DiveListed(*old);
  }
  list_.ResetForDive();
  if (storedFiles_) return DiveStoredFiles();
  if (!areaPaths_.empty()) return WalkPaths();
  CDPathSpec folders(area);
  for (int i = 0; i < folders.Count(); ++i)
    if (!DiveFolder(folders.GetAt(i))) return 0;
  return 1;
}

int CDiveDriver::WalkPaths() {
  std::string namedIn;  // the folder of the file named last
  for (const std::string& path : areaPaths_) {
    if (path.back() == CDFile::kSeparator) {
      // A folder walked in between breaks the run: the next named file starts its folder entry
      // again, even in the same folder as before.
      namedIn.clear();
      if (!DiveFolder(path)) return 0;
      continue;
    }
    std::string folder = path.substr(0, path.rfind(CDFile::kSeparator) + 1);
    // Files named one after another in one folder share its entry.
    if (folder != namedIn) StartFolder();
    namedIn = folder;
    if (!DiveNamedFile(path)) return 0;
  }
  return 1;
}

int CDiveDriver::DiveNamedFile(const std::string& path) {
  try {
    UiHooks().SetPaneName(kPaneMessage, path);
    if (!scanner_.FindNamedFile(path)) {
      if (platform::KindOf(path) != platform::PathKind::kOther) return 1;
      // Files still in the window were named earlier, so their output comes before this error.
      if (!AppendAllAhead()) return 0;
      UiHooks().PathError(path, "not a regular file");
      return 1;
    }
    return DiveFoundFile(path);
  } catch (const std::bad_alloc&) {
    // CDStringException ends up here as well, as it derives from std::bad_alloc. A file may be
    // open at this point, so it is closed before the dive stops.
    list_.ReportDiveMessage(msg::kListMemoryExceeded);
    CloseFile();
    return 0;
  }
}

int CDiveDriver::DiveFolder(const std::string& folder) {
  try {
    StartFolder();
    UiHooks().SetPaneName(kPaneMessage, folder);
    if (!DiveFiles(folder)) return 0;
    return subFolders_ ? DiveSubFolders(folder) : 1;
  } catch (const std::bad_alloc&) {
    list_.ReportDiveMessage(msg::kListMemoryExceeded);
    CloseFile();
    return 0;
  }
}

int CDiveDriver::DiveFiles(const std::string& folder) {
  if (typeSpec_.Count() == 0) return 1;
  if (!scanner_.ListFiles(folder, typeSpec_)) {
    int error = scanner_.LastError();
    // What the walk says goes after what the files before it gave.
    if (!AppendAllAhead()) return 0;
    if (platform::IsNotReadyError(error)) {
      list_.ReportDiveMessage(msg::kMediumNotReady);
      return 0;
    }
    // The folder cannot be read: neither its files nor its sub-folders.
    CDFile shown(folder);
    shown.RemoveTrailingSeparator();
    UiHooks().PathError(shown.Path(), std::strerror(error));
    return 1;
  }
  std::string path;  // one buffer for every file's path
  while (scanner_.NextListedFile()) {
    if (CheckCancel()) return 0;
    path.assign(folder).append(scanner_.Data().name);
    if (!DiveFoundFile(path)) return 0;
    // Catches a stop that came while the last file was read; without it a folder with no
    // sub-folders would count as walked to the end.
    if (CheckCancel()) return 0;
  }
  return 1;
}

int CDiveDriver::DiveFoundFile(const std::string& path) {
  if (fileFilter_) {
    if (!fileFilter_->Wanted(path)) return 1;
    // StoredArchive fills this list; when it answers true, the steps take the place of expanding
    // the archive.
    storedArchive_.clear();
    if (archiveMode_ == 1 && fileFilter_->StoredArchive(path, memberScan_, storedArchive_))
      return DiveStoredArchive(path);
    stored_ = fileFilter_->StoredText(path);
  }
  expansion_.currentFile.SetPath(path);
  int go = 1;
  for (int more = workArea_.FirstTarget(expansion_); more; more = workArea_.NextTarget(expansion_)) {
    if (!DiveTarget()) {
      // With the flag cleared, every later CheckCancel answers stop, also when the stop came from
      // the target and not from the user.
      SetDiveRunning(false);
      go = 0;
      break;
    }
    // Only an extracted member takes the found file's place in the record.
    if (expansion_.extracted) expansion_.currentFile.SetPath(path);
  }
  stored_.reset();
  return go;
}

// Goes through the stored steps in order: errors and log lines are passed on at once, and a member
// becomes a target as if extracted, with its text in storedMember_ for StoredFor.
int CDiveDriver::DiveStoredArchive(const std::string& path) {
  std::string folder(CDFile(path).FolderView());
  int go = 1;
  for (CStoredArchiveStep& step : storedArchive_) {
    if (step.kind == CStoredArchiveStep::Kind::kPathError) {
      UiHooks().PathError(step.name, step.text);
      continue;
    }
    if (step.kind == CStoredArchiveStep::Kind::kLog) {
      list_.Log().AppendLog(step.text, false);
      continue;
    }
    if (CheckCancel()) {
      go = 0;
      break;
    }
    expansion_.ClearTarget();
    expansion_.extracted = 1;
    expansion_.displayChain = step.name;
    expansion_.currentFile.SetPath(folder + step.name);
    expansion_.folder.SetPath(folder);
    expansion_.memberData = step.found;
    storedMember_ = std::move(step.stored);
    go = DiveTarget();
    // ReadAhead keeps its own reference in the window, so the member's text can be let go here.
    storedMember_.reset();
    if (!go) {
      SetDiveRunning(false);
      break;
    }
  }
  storedArchive_.clear();
  expansion_.ClearTarget();
  return go;
}

int CDiveDriver::DiveTarget() {
  // Members read in memory go to the workers; extracted ones are read here.
  if (readAhead_ && !keywordEmpty_ && (!expansion_.extracted || expansion_.bytes || storedMember_))
    return ReadAhead();
  // A target read here waits until the window is empty, or its entries would come before those of
  // files found earlier.
  if (!AppendAllAhead()) return 0;
  // Set only now that the earlier files are appended; sooner, the new folder would be taken for
  // theirs.
  if (std::exchange(folderStarts_, false)) newFolder_ = true;
  return DiveTargetHere();
}

int CDiveDriver::DiveTargetHere() {
  const std::string& target = CurrentFile().Path();
  ShowTarget();
  if (keywordEmpty_) {
    int listed = list_.BeginFileEntry(*this, 1);
    list_.FileDone();
    return listed;
  }
  // The count before reading tells later whether this target added hits, for the code label and
  // for the fate of an extracted file.
  uint32_t hitLines = list_.Counters().hitLines;
  int go = ReadHere(hitLines);
  if (expansion_.extracted && !expansion_.bytes && !storedMember_)
    SettleExtracted(target, list_.Counters().hitLines > hitLines);
  list_.FileDone();
  return go;
}

void CDiveDriver::ShowTarget() {
  CUiHooks& ui = UiHooks();
  const CExpansion& target = Expansion();
  if (ui.ShowsProgress()) ui.SetPaneName(kPaneMessage, target.extracted ? target.displayChain : target.currentFile.Path());
  list_.CountScannedFile();
}

// OpenFile gives 1 for an open file, 3 when the user aborts and 5 for a failure already reported,
// which only skips the file.
int CDiveDriver::ReadHere(uint32_t hitLinesBefore) {
  switch (OpenFile()) {
    case 1: {
      record_.Reset();
      record_.opened = true;
      recorder_.Begin(record_, *this);
      int go = recorder_.Finish(searchFile_ ? searchFile_() : 1);
      // The label is read from the record through appending_, which CloseFile clears, so the label
      // has to come first.
      if (list_.Counters().hitLines > hitLinesBefore) AppendCodeLabel();
      CloseFile();
      return go;
    }
    case 3: return 0;
    default: return 1;
  }
}

// Puts the current target into the window, first appending the oldest files until there is room.
// The memory bound is not applied to an empty window, so a single member larger than windowMemory
// still gets its turn.
int CDiveDriver::ReadAhead() {
  // Members in memory wait for room below the bound as well.
  while (readAhead_->Full() || (!readAhead_->Empty() && readAhead_->HeldBytes() > options_.windowMemory))
    if (!AppendFirstAhead()) return 0;
  CReadAheadFile& file = readAhead_->Add();
  // The walk goes on and changes expansion_ and the scanner's data while a worker reads, so the
  // file takes what it needs before Start.
  file.target = expansion_;
  file.found = scanner_.Data();
  // The folder's start travels with its first file and takes effect when that file is appended.
  file.startsFolder = std::exchange(folderStarts_, false);
  file.converterKind = ConverterKind(expansion_, file.readAsText);
  file.stored = StoredFor(file.converterKind, workArea_.Converter(file.converterKind));
  readAhead_->Start(file);
  return 1;
}

int CDiveDriver::AppendAllAhead() {
  while (readAhead_ && !readAhead_->Empty())
    if (!AppendFirstAhead()) return 0;
  return 1;
}

// Waits for the oldest file in the window and appends what it has. A worker can hand over a file
// in parts: an unfinished record is appended, the worker is told through Answer whether to go on,
// and the loop waits for the same file again. Getting no file counts as a stop.
int CDiveDriver::AppendFirstAhead() {
  for (;;) {
    CReadAheadFile* first = readAhead_->WaitForFirst([this] { return CheckCancel(); });
    int go = first ? AppendAhead(*first) : 0;
    if (first && !first->record.finished) {
      readAhead_->Answer(*first, go);
      if (go) continue;
    } else if (first) {
      readAhead_->RemoveFirst();
    }
    if (!go) SetDiveRunning(false);
    return go;
  }
}

int CDiveDriver::AppendAhead(CReadAheadFile& file) {
  appendingAhead_ = &file;
  CFileRecord& record = file.record;
  // Done once for each file, although a file in parts comes here several times; repeating it would
  // count the file again and lose the hit count from before its first part.
  if (!file.taken) {
    file.taken = true;
    if (file.startsFolder) newFolder_ = true;
    ShowTarget();
    file.hitLinesBefore = list_.Counters().hitLines;
    // Opened again here, it says so itself.
    if (file.readAsText && (record.opened || options_.noErrorDisplay)) LogReadAsText(CurrentFile().Path());
  }
  int go;
  if (!record.opened) {
    // A box that asks the user whether to try again opens the file here.
    go = options_.noErrorDisplay ? ReportOpenFailure(CurrentFile().Path(), record.openError) != 3
                                 : ReadHere(file.hitLinesBefore);
  } else {
    go = Deliver(record);
    if (!record.finished) return go;
    go = go ? record.searchResult : 0;
    if (list_.Counters().hitLines > file.hitLinesBefore) AppendCodeLabel();
  }
  appending_ = nullptr;
  appendingAhead_ = nullptr;
  list_.FileDone();
  return go;
}

// Documents get kDocuments unless they are over the size limit; those get kKanjiCodes like other
// files, with readAsText set so that the caller can log it. The size is looked up only for
// documents, which spares other files the extra file-system call.
int CDiveDriver::ConverterKind(const CExpansion& target, bool& readAsText) const {
  bool document = conditions_.DocumentKind(target.currentFile.Extension()) >= 0;
  readAsText = document && TooLargeToConvert(target);
  return document && !readAsText ? CTextConverter::kDocuments : CTextConverter::kKanjiCodes;
}

std::shared_ptr<const CStoredText> CDiveDriver::StoredFor(int kind, const CTextConverter* converter) const {
  if (expansion_.extracted) return storedMember_;
  // Stored text counts only if its converter kind is the one that would be used now; with no
  // converter, only text of kind 0 fits.
  if (!stored_ || stored_->ConverterKind() != (converter ? kind : 0)) return nullptr;
  return stored_;
}

int CDiveDriver::Deliver(CFileRecord& record) {
  appending_ = &record;
  int go = 1;
  for (const CRecordedStep& step : record.steps)
    if (!(go = AppendStep(record, step))) break;
  // Delivered steps are dropped, so the next part of the same file does not append them again.
  record.ForgetSteps();
  return go;
}

int CDiveDriver::AppendStep(const CFileRecord& record, const CRecordedStep& step) {
  switch (step.kind) {
    case CRecordedStep::Kind::kBeginEntry: return list_.BeginFileEntry(*this, step.value);
    case CRecordedStep::Kind::kHit: return list_.AddHit(*this, record.Hit(step));
    case CRecordedStep::Kind::kSettle: return list_.SettleFile(*this, step.value);
    case CRecordedStep::Kind::kWithdraw: list_.WithdrawLastProvisionalHit(); return 1;
    case CRecordedStep::Kind::kReadError: UiHooks().PathError(CurrentFile().Path(), std::string(record.Text(step))); return 1;
  }
  return 1;
}

// Fate 0 deletes the extracted file, 1 deletes it when it had no hits, and other values keep it.
// The work area test keeps files elsewhere from being deleted.
void CDiveDriver::SettleExtracted(const std::string& target, bool hadHits) {
  int fate = options_.extractedFate;
  if ((fate == 0 || (fate == 1 && !hadHits)) && workArea_.IsInWorkArea(target)) platform::DeleteFile(target);
}

int CDiveDriver::DiveSubFolders(const std::string& folder) {
  for (int found = scanner_.FindFirst(folder + "*.*", 0); found; found = scanner_.FindNext()) {
    if (CheckCancel()) return 0;
    std::string sub = folder + scanner_.Data().name + "/";
    // DiveFolder uses the same scanner for the sub-folder, so this folder's place is saved and put
    // back before FindNext.
    CFileScan::State saved = scanner_.SaveState();
    int go = DiveFolder(sub);
    scanner_.RestoreState(std::move(saved));
    if (!go) return 0;
  }
  return 1;
}

int CDiveDriver::DiveStoredFiles() {
  CStoredFiles::SayFn say = [this](std::string_view name, std::string_view text, bool error) {
    if (error) UiHooks().PathError(name, text);
    std::string line = std::string(name) + ": " + std::string(text);
    list_.Log().AppendLogLine(NameText(line).view(), true);
  };
  std::string folder;
  while (storedFiles_->Next(storedFile_, say)) {
    if (CheckCancel()) return 0;
    std::string fileFolder = CDFile(storedFile_.path).FolderPart();
    if (fileFolder != folder) StartFolder();
    folder = fileFolder;
    expansion_.ClearTarget();
    expansion_.currentFile.SetPath(storedFile_.path);
    if (!storedFile_.chain.empty()) {
      expansion_.extracted = 1;
      expansion_.displayChain = storedFile_.chain;
      expansion_.folder.SetPath(folder);
      expansion_.memberData = storedFile_.found;
    }
    if (!DiveTarget()) return 0;
  }
  return 1;
}

int CDiveDriver::DiveListed(CListEntryArray& old) {
  try {
    std::string folder;
    for (int i = 0; i < old.Count(); ++i) {
      if (CheckCancel()) return 0;
      const CListEntry& entry = old[i];
      CEntryKind kind = entry.Kind();
      // Archive members cannot be found as files again.
      if (kind == CEntryKind::kHitLine || entry.member) continue;
      if (kind == CEntryKind::kFolder) {
        StartFolder();
        folder = entry.path.Path();
        UiHooks().SetPaneName(kPaneMessage, folder);
        continue;
      }
      // An entry's path can carry a code label, which has to come off before the file can be
      // found.
      std::string path = folder + TakeOffCodeLabel(entry.path.Path(), CFileCondition()).name;
      if (!scanner_.FindFile(path)) continue;
      expansion_.currentFile.SetPath(path);
      expansion_.extracted = 0;
      if (!DiveTarget()) return 0;
    }
    return 1;
  } catch (const std::bad_alloc&) {
    list_.ReportDiveMessage(msg::kListMemoryExceeded);
    CloseFile();
    return 0;
  }
}

int CDiveDriver::OpenFile() {
  const std::string& path = CurrentFile().Path();
  bool readAsText = false;
  int kind = storedFiles_ ? 0 : ConverterKind(Expansion(), readAsText);
  if (readAsText) LogReadAsText(path);
  CTextConverter* converter = storedFiles_ ? nullptr : workArea_.Converter(kind);
  // A file a worker could not open is opened here with the text it was given.
  std::shared_ptr<const CStoredText> stored = storedFiles_      ? storedFile_.stored
                                              : appendingAhead_ ? appendingAhead_->stored
                                                                : StoredFor(kind, converter);
  // Stored text that loads takes the place of the converter chosen above. If it does not load, the
  // file is read with that converter, except in a dive over stored files, which reports a failure.
  if (stored && storedConverter_.Load(*stored)) {
    converter = &storedConverter_;
  } else if (storedFiles_) {
    return ReportOpenFailure(path, 0);
  }
  reader_.lineNumbering = lineNumbering;
  reader_.textCapture = textCapture;
  for (;;) {
    if (reader_.Open(path, converter, Expansion().bytes.get())) return 1;
    // Taken at once, before a message box or log call can change errno.
    int error = errno;
    if (options_.noErrorDisplay) return ReportOpenFailure(path, error);
    CDString text = Message(msg::kFileOpenErrorBox) + NameText(path).view();
    // A front end that takes the default answer gets kIgnore here, so the loop ends; only kRetry
    // opens the file again.
    switch (UiHooks().MessageBox(text, CBoxButtons::kAbortRetryIgnore, CBoxIcon::kExclamation)) {
      case CBoxAnswer::kRetry: continue;
      case CBoxAnswer::kAbort: ReportOpenFailure(path, error); return 3;
      default: return ReportOpenFailure(path, error);
    }
  }
}

bool CDiveDriver::TooLargeToConvert(const CExpansion& target) const {
  int64_t size;
  if (target.bytes) {
    size = static_cast<int64_t>(target.bytes->Size());
  } else {
    platform::FindData data;
    // A file that cannot be looked up does not count as too large; opening it is left to show the
    // failure.
    if (!platform::StatPath(target.currentFile.Path(), data)) return false;
    size = static_cast<int64_t>(uint64_t{data.sizeHigh} << 32 | data.sizeLow);
  }
  // A document of exactly the limit is still converted.
  return size > options_.documentConvertLimit;
}

void CDiveDriver::LogReadAsText(const std::string& path) {
  char text[96];
  // The shift by 20 turns bytes into whole megabytes: 52428800 shows as 50.
  std::snprintf(text, sizeof text, " document over %lld MB: read as plain text",
                static_cast<long long>(options_.documentConvertLimit >> 20));
  list_.Log().AppendLogLine((NameText(path) + text).view(), true);
}

int CDiveDriver::ReportOpenFailure(const std::string& path, int error) {
  // Error 0 means there is no system text to give, as when stored text cannot be loaded.
  UiHooks().PathError(path, error ? std::strerror(error) : "cannot be opened");
  CDString line = NameText(path) + " " + Message(msg::kFileOpenErrorLog).view();
  list_.Log().AppendLogLine(line.view(), true);
  return 5;
}

void CDiveDriver::AppendCodeLabel() { list_.AppendCodeLabel(appending_ ? appending_->codeLabel : std::string()); }

void CDiveDriver::CloseFile() {
  reader_.Close();
  appending_ = nullptr;
}

// Here 1 means stop, the opposite of the walk's methods.
int CDiveDriver::CheckCancel() {
  if (!IsDiveRunning()) return 1;
  if (!UiHooks().PumpOneEvent()) return 0;
  // The event may have cleared the flag, as Ctrl+C does in the console, so it is read again.
  return IsDiveRunning() ? 0 : 1;
}

void CDiveDriver::EndDive(const std::string& returnFolder) {
  SetDiveRunning(false);
  if (options_.iconize) UiHooks().MinimizeWindow(false);
  if (!returnFolder.empty()) platform::SetCurrentFolder(returnFolder);
}
