#include "kelpra/dive/dive_driver.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

#include "kelpra/common/dive_state.h"
#include "kelpra/common/messages.h"
#include "kelpra/common/ui_hooks.h"
#include "kelpra/dive/archive_kinds.h"
#include "kelpra/dive/line_count.h"
#include "kelpra/dive/raw_bytes.h"
#include "platform/codepage.h"
#include "platform/fs.h"

namespace {

enum Pane { kPaneMessage = 0, kPaneRequest = 5 };
// Names go into the Shift_JIS world of panes and the log.
CDString NameText(std::string_view name) { return CDString(platform::Utf8ToCp932(name)); }

// Whether every pattern of the file types names an archive extension.
bool IsArchiveOnly(const CDFileSpec& types) {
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
      archiveMode_ = 0;
    } else {
      archiveMode_ = 1;
      scanner_.Setup(kinds, typeSpec_.Text(), conditions.dateFrom, conditions.dateTo, false);
      workArea_.SetupExpansion(expansion_, 0, 1, scanner_.Conditions());
      workArea_.SetMemberSpec("*.*");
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
  return 1;
}

int CDiveDriver::RunDive(SearchFileFn searchFile, int readSize, int minimumBlock) {
  CUiHooks& ui = UiHooks();
  if (readSize > 0) {
    if (minimumBlock >= readSize) return 0;
    // Room for the bytes a block repeats and holds back, and as many new.
    readSize = std::max(readSize, 2 * (CGrepBlock::kOverlap + kHeldBack));
    try {
      readBuffer_.assign(static_cast<size_t>(readSize), 0);
    } catch (const std::bad_alloc&) {
      readBuffer_.clear();
      ui.Beep();
      ui.MessageBox(Message(msg::kReadBufferFailed), CBoxButtons::kOk, CBoxIcon::kExclamation);
      return 0;
    }
  }
  block_.bufferSize = readSize;
  minimumBlock_ = minimumBlock > 0 ? minimumBlock : 1;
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
    bool numbering = lineNumbering, capture = textCapture;
    lineNumbering = textCapture = false;
    ui.SetPaneName(kPaneRequest, typeSpec_.Text());
    result = WalkArea(area_);
    lineNumbering = numbering;
    textCapture = capture;
  } else {
    ui.SetPaneText(kPaneRequest, keyword_);
    result = WalkArea(area_);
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
    std::unique_ptr<CListEntryArray> old = list_.DetachContainer();
    list_.ResetForDive();
    return DiveListed(*old);
  }
  list_.ResetForDive();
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
      namedIn.clear();
      if (!DiveFolder(path)) return 0;
      continue;
    }
    std::string folder = path.substr(0, path.rfind(CDFile::kSeparator) + 1);
    // Files named one after another in one folder share its entry.
    if (folder != namedIn) newFolder_ = true;
    namedIn = folder;
    if (!DiveNamedFile(path)) return 0;
  }
  return 1;
}

int CDiveDriver::DiveNamedFile(const std::string& path) {
  try {
    UiHooks().SetPaneName(kPaneMessage, path);
    if (!scanner_.FindFile(path)) {
      if (platform::KindOf(path) == platform::PathKind::kOther) UiHooks().PathError(path, "not a regular file");
      return 1;
    }
    return DiveFoundFile(path);
  } catch (const std::bad_alloc&) {
    list_.ReportDiveMessage(msg::kListMemoryExceeded);
    CloseFile();
    return 0;
  }
}

int CDiveDriver::DiveFolder(const std::string& folder) {
  try {
    newFolder_ = true;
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
    if (CheckCancel()) return 0;
  }
  return 1;
}

int CDiveDriver::DiveFoundFile(const std::string& path) {
  expansion_.currentFile.SetPath(path);
  for (int more = workArea_.FirstTarget(expansion_); more; more = workArea_.NextTarget(expansion_)) {
    if (!DiveTarget()) {
      SetDiveRunning(false);
      return 0;
    }
    // Only an extracted member takes the found file's place in the record.
    if (expansion_.extracted) expansion_.currentFile.SetPath(path);
  }
  return 1;
}

int CDiveDriver::DiveTarget() {
  const std::string& target = CurrentFile().Path();
  CUiHooks& ui = UiHooks();
  if (ui.ShowsProgress()) ui.SetPaneName(kPaneMessage, expansion_.extracted ? expansion_.displayChain : target);
  list_.CountScannedFile();
  if (keywordEmpty_) {
    int listed = list_.BeginFileEntry(*this, 1);
    list_.FileDone();
    return listed;
  }
  uint32_t hitLines = list_.Counters().hitLines;
  int go = 1;
  switch (OpenFile()) {
    case 1:
      go = searchFile_ ? searchFile_() : 1;
      if (list_.Counters().hitLines > hitLines) AppendCodeLabel();
      CloseFile();
      break;
    case 3: go = 0; break;
    default: break;
  }
  if (expansion_.extracted) SettleExtracted(target, list_.Counters().hitLines > hitLines);
  list_.FileDone();
  return go;
}

void CDiveDriver::SettleExtracted(const std::string& target, bool hadHits) {
  int fate = options_.extractedFate;
  if ((fate == 0 || (fate == 1 && !hadHits)) && workArea_.IsInWorkArea(target)) platform::DeleteFile(target);
}

int CDiveDriver::DiveSubFolders(const std::string& folder) {
  for (int found = scanner_.FindFirst(folder + "*.*", 0); found; found = scanner_.FindNext()) {
    if (CheckCancel()) return 0;
    std::string sub = folder + scanner_.Data().name + "/";
    CFileScan::State saved = scanner_.SaveState();
    int go = DiveFolder(sub);
    scanner_.RestoreState(std::move(saved));
    if (!go) return 0;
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
      if (kind == CEntryKind::kHitLine || entry.path.Path().find('>') != std::string::npos) continue;
      if (kind == CEntryKind::kFolder) {
        newFolder_ = true;
        folder = entry.path.Path();
        UiHooks().SetPaneName(kPaneMessage, folder);
        continue;
      }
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
  block_.bytes = readBuffer_.data();
  block_.offset = 0;
  block_.valid = 0;
  block_.scanStart = 0;
  sourceEnded_ = false;
  heldBack_ = 0;
  textStart_ = 0;
  countedTo_ = 0;
  textFixed_ = false;
  currentLine_ = lineAtScanStart_ = 1;
  converter_ = nullptr;
  fileHoldsNoNul_ = fileIsPlainAscii_ = -1;
  bool document = conditions_.DocumentKind(CDFile(path).Extension()) >= 0;
  CTextConverter* converter =
      workArea_.Converter(document ? CTextConverter::kDocuments : CTextConverter::kKanjiCodes);
  for (;;) {
    errno = 0;
    if (converter) {
      if (converter->Attach(path) && converter->OpenText() == 1) {
        converter_ = converter;
        return 1;
      }
    } else if (file_.Open(path, platform::File::Mode::kReadThrough)) {
      return 1;
    }
    int error = errno;
    if (options_.noErrorDisplay) return ReportOpenFailure(path, error);
    CDString text = Message(msg::kFileOpenErrorBox) + NameText(path).view();
    switch (UiHooks().MessageBox(text, CBoxButtons::kAbortRetryIgnore, CBoxIcon::kExclamation)) {
      case CBoxAnswer::kRetry: continue;
      case CBoxAnswer::kAbort: ReportOpenFailure(path, error); return 3;
      default: return ReportOpenFailure(path, error);
    }
  }
}

int CDiveDriver::ReportOpenFailure(const std::string& path, int error) {
  UiHooks().PathError(path, error ? std::strerror(error) : "cannot be opened");
  CDString line = NameText(path) + " " + Message(msg::kFileOpenErrorLog).view();
  list_.Log().AppendLogLine(line.view(), true);
  return 5;
}

void CDiveDriver::AppendCodeLabel() {
  list_.AppendCodeLabel(converter_ ? converter_->CodeLabel() : std::string());
}

bool CDiveDriver::FileEntryFinal(bool binary) {
  auto ask = [&](int& known, bool (*test)(const std::string&)) {
    if (known < 0) known = test(CurrentFile().Path());
    return known != 0;
  };
  if (converter_ && !converter_->CodeLabelFinal()) {
    // No code decided yet: none ever is where no byte of the file can decide one.
    return ask(fileIsPlainAscii_, FileIsPlainAscii);
  }
  // Converted text is never binary; text handed on as it is becomes binary
  // at a hit in a block holding NUL, which only a file holding NUL has.
  if (converter_ && !converter_->CodeLabel().empty()) return true;
  return binary || ask(fileHoldsNoNul_, FileHoldsNoNul);
}

void CDiveDriver::CloseFile() {
  if (converter_) converter_->CloseText();
  converter_ = nullptr;
  std::string().swap(documentText_);
  file_.Close();
}

int CDiveDriver::ReadNext() {
  if (!file_.IsOpen() && !converter_) return 0;
  return block_.valid <= 0 ? ReadFirstBlock() : ReadLaterBlock();
}

int CDiveDriver::ReadFirstBlock() {
  if (converter_ && converter_->Kind() == CTextConverter::kDocuments) return ReadDocument();
  return ReadBlock(0);
}

// A document arrives whole; the LF behind its text stops the scans as the
// one behind a read block does.
int CDiveDriver::ReadDocument() {
  documentText_ = converter_->ConvertDocument(CurrentFile().Path());
  block_.valid = static_cast<int>(std::min<size_t>(documentText_.size(), INT32_MAX - 1));
  documentText_.resize(static_cast<size_t>(block_.valid));
  if (block_.valid < minimumBlock_) {
    std::string().swap(documentText_);
    return 0;
  }
  documentText_.push_back('\n');
  sourceEnded_ = true;
  heldBack_ = 0;
  block_.bytes = reinterpret_cast<const unsigned char*>(documentText_.data());
  return block_.valid;
}

// Fills the buffer after the kept bytes, from the file's position or the
// converter's stream, and puts an LF behind them. Unless the source has
// ended, the last kHeldBack bytes are not part of the block's valid bytes:
// the next block scans them, and a hit just before them still finds its
// whole line text here.
int CDiveDriver::ReadBlock(int kept) {
  unsigned char* at = readBuffer_.data() + kept;
  int room = block_.bufferSize - kept - 1;
  int64_t count = ReadSource(at, room);
  if (count < 0) {
    UiHooks().PathError(CurrentFile().Path(), std::strerror(errno));
    CloseFile();
    return -1;
  }
  blockHoldsNul_ = -1;
  // A converter may place less than asked while its stream goes on.
  sourceEnded_ = count < room && (!converter_ || converter_->IsTextEnd());
  int end = kept + static_cast<int>(count);
  readBuffer_[static_cast<size_t>(end)] = '\n';
  heldBack_ = sourceEnded_ ? 0 : kHeldBack;
  if (end - heldBack_ - block_.scanStart < minimumBlock_) return 0;
  block_.valid = end - heldBack_;
  return block_.valid;
}

// Bytes placed until room is full or the source ends or, for a converter,
// places nothing more.
int64_t CDiveDriver::ReadSource(unsigned char* at, int room) {
  if (!converter_) return file_.Read(at, room);
  int64_t count = 0;
  while (count < room) {
    int placed = converter_->ReadText(at + count, room - static_cast<int>(count));
    if (placed < 0) return -1;
    count += placed;
    if (placed == 0 || converter_->IsTextEnd()) break;
  }
  return count;
}

bool CDiveDriver::BlockHoldsNul() {
  if (blockHoldsNul_ < 0) {
    // Converted text is text whatever its bytes; a kanji code converter
    // that names no code hands the file's own bytes on.
    bool asItIs = !converter_ || (converter_->Kind() == CTextConverter::kKanjiCodes && converter_->CodeLabel().empty());
    size_t held = static_cast<size_t>(block_.valid + heldBack_);
    blockHoldsNul_ = asItIs && std::memchr(block_.bytes, 0, held) != nullptr;
  }
  return blockHoldsNul_ != 0;
}

// A later block starts with the last kOverlap bytes of the one before (all
// of a shorter block) and the bytes it held back, moved to the front of the
// buffer rather than read again; the rest of the buffer is read on from
// where the file or the converter's stream stands.
int CDiveDriver::ReadLaterBlock() {
  if (sourceEnded_) return 0;
  if (lineNumbering) CarryLineCount();
  int from = block_.valid - std::min(block_.valid, CGrepBlock::kOverlap);
  int kept = block_.valid + heldBack_ - from;
  std::memmove(readBuffer_.data(), readBuffer_.data() + from, static_cast<size_t>(kept));
  block_.scanStart = block_.valid - from;
  block_.offset += from;
  return ReadBlock(kept);
}

// Carries the line count over the block's end. When the block ends inside a
// line, the text start stays with that line (its start, or the start a hit
// fixed), so a hit in the next block can still show it.
void CDiveDriver::CarryLineCount() {
  int from = static_cast<int>(std::max<int64_t>(block_.scanStart, CountedTo() - block_.offset));
  CLineWalk walk = WalkLines(block_.bytes, from, block_.valid, currentLine_, options_.crIsNewLine);
  // Past a line break; the LF of a CR LF pair whose CR was counted before
  // adds no line but still starts the text after it.
  if (walk.lineStart != from) {
    textStart_ = block_.offset + walk.lineStart;
    textFixed_ = false;
  }
  currentLine_ = lineAtScanStart_ = walk.line;
}

int64_t CDiveDriver::HitTextStart(int64_t lineStart, int hit) const {
  int64_t hitOffset = block_.offset + hit;
  if (hitOffset - lineStart <= CDiveOptions::kLineTextMax) return lineStart;
  int start = hit < 6 ? 1 : hit - 6;
  // Never start in the middle of a double-byte character: walk characters
  // from the earliest byte of the line that this block holds.
  int pos = static_cast<int>(std::max<int64_t>(lineStart - block_.offset, 0));
  while (pos < start) {
    int next = pos + (platform::IsSjisLead(block_.bytes[pos]) ? 2 : 1);
    if (next > start) return block_.offset + pos;
    pos = next;
  }
  return block_.offset + start;
}

CLineLocation CDiveDriver::LocateLine(int64_t offset) {
  int hit = static_cast<int>(offset - block_.offset);
  // Lines are counted once: from the last hit of the current line (or its
  // text start) when that lies in this block, else from the scan start.
  int64_t counted = CountedTo();
  bool resumeAtText = offset >= counted && counted > block_.offset + block_.scanStart;
  int resume = resumeAtText ? static_cast<int>(counted - block_.offset) : block_.scanStart;
  int resumeLine = resumeAtText ? currentLine_ : lineAtScanStart_;
  CLineWalk walk = WalkLines(block_.bytes, resume, hit, resumeLine, options_.crIsNewLine);

  bool sameLine = walk.line == currentLine_;
  if (!(sameLine && textFixed_ && textStart_ >= block_.offset)) {
    // The first hit of its line: the walk found the line's start (after a
    // break it passed), or the line is the one the block began in, whose
    // start is kept.
    int64_t lineStart = walk.lineStart != resume || !sameLine ? block_.offset + walk.lineStart : textStart_;
    textStart_ = HitTextStart(lineStart, hit);
    textFixed_ = true;
    currentLine_ = walk.line;
  }
  countedTo_ = offset;
  CLineLocation where;
  where.line = walk.line;
  if (textCapture) {
    int start = static_cast<int>(textStart_ - block_.offset);
    where.text = block_.bytes + start;
    where.textOffset = textStart_;
    where.available = block_.valid + heldBack_ + 1 - start;
  }
  return where;
}

int CDiveDriver::CheckCancel() {
  if (!IsDiveRunning()) return 1;
  if (!UiHooks().PumpOneEvent()) return 0;
  return IsDiveRunning() ? 0 : 1;
}

void CDiveDriver::EndDive(const std::string& returnFolder) {
  SetDiveRunning(false);
  if (options_.iconize) UiHooks().MinimizeWindow(false);
  if (!returnFolder.empty()) platform::SetCurrentFolder(returnFolder);
}
