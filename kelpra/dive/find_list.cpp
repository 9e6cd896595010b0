/*
 * Collects a search's folder, file and hit-line entries in one container, where a folder stands
 * above its files and a file above its hit lines. BeginFileEntry opens a file, AddHit adds its
 * hits and FileDone closes it. Final entries are counted and shown at once; provisional ones wait
 * at the container's end until SettleFile shows or drops them. Entries below settledCount_ have
 * been announced to the front end as final. The later functions read the list, walking up from an
 * entry to its file and folder.
 */
#include "kelpra/dive/find_list.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <vector>

#include "kelpra/common/dive_state.h"
#include "kelpra/common/messages.h"
#include "kelpra/common/ui_hooks.h"
#include "kelpra/dive/dive_driver.h"
#include "kelpra/dive/file_condition.h"
#include "kelpra/dive/work_area.h"
#include "platform/codepage.h"
#include "platform/fs.h"

namespace {

enum Pane { kPaneMessage = 0, kPaneFolders = 1, kPaneFiles = 2, kPaneLines = 3, kPaneScanned = 4 };

// value right-aligned in width characters, followed by after. Counts are
// shown for every file and every block with hits: no printf.
CDString PaddedCount(uint32_t value, int width, std::string_view after = {}) {
  // Ten digits are the most a uint32_t needs. width must stay within the 48 bytes of text; the
  // calls here pass 0 to 6.
  char digits[16];
  int length = static_cast<int>(std::to_chars(digits, digits + sizeof digits, value).ptr - digits);
  char text[48];
  int pad = std::max(width - length, 0);
  std::memset(text, ' ', static_cast<size_t>(pad));
  std::memcpy(text + pad, digits, static_cast<size_t>(length));
  size_t tail = std::min(after.size(), sizeof text - static_cast<size_t>(pad + length));
  after.copy(text + pad + length, tail);
  return CDString(std::string_view(text, static_cast<size_t>(pad + length) + tail));
}

void ShowCount(int pane, int width, uint32_t value) {
  CUiHooks& ui = UiHooks();
  if (ui.ShowsProgress()) ui.SetPaneText(pane, PaddedCount(value, width));
}

// No padding: a title is read from its start, and blanks there only push it away.
void ShowTitleCount(uint32_t hitLines) { UiHooks().SetTitle(PaddedCount(hitLines, 0, " - Kelpra")); }

void CopyFindData(CDFileExp& path, const platform::FindData& data) {
  path.attributes = data.attributes;
  path.writeTime = data.writeTime;
  path.sizeHigh = data.sizeHigh;
  path.sizeLow = data.sizeLow;
  path.detailsPending = data.detailsPending;
}

}  // namespace

CFindList::CFindList(const CDiveOptions& options)
    : options_(options), container_(std::make_unique<CListEntryArray>()) {}

// The log and fileListing_ stay as they are. RebuildList comes last, so the front end finds the
// list already empty.
void CFindList::ResetForDive() {
  container_->SetCount(0);
  container_->sortKey = 0;
  container_->sortDirection = 1;
  counters_ = {};
  previousLine_ = -1;
  hitCountBehind_ = false;
  provisionalCount_ = 0;
  lastAppended_ = -1;
  lastFileEntry_ = -1;
  fileEntry_ = -1;
  settledCount_ = 0;
  limitReached_ = false;
  UiHooks().RebuildList();
}

std::unique_ptr<CListEntryArray> CFindList::DetachContainer() {
  std::unique_ptr<CListEntryArray> old = std::move(container_);
  container_ = std::make_unique<CListEntryArray>();
  return old;
}

// container must not be null. Its entries count as settled, so FileDone will not announce them;
// the counters are left to the caller.
void CFindList::ReplaceContainer(std::unique_ptr<CListEntryArray> container) {
  container_ = std::move(container);
  lastAppended_ = container_->Count() - 1;
  settledCount_ = container_->Count();
  provisionalCount_ = 0;
  previousLine_ = -1;
}

// Appends the file's entry, after a folder entry when the driver's flag asks for one. Both are
// built in pending_ in turn. Kind 1 counts and shows them now; otherwise SettleFile does it.
int CFindList::BeginFileEntry(CDiveDriver& driver, int kind) {
  // A file's first hit starts a line entry, whatever line the last file's hit was in.
  previousLine_ = -1;
  countShownInBlock_ = -1;
  nextHandOn_ = kPiledHitLines;
  fileEntryFinal_ = false;
  pending_.marks.Clear();
  pending_.numberA = 1;
  pending_.numberB = -1;
  pending_.binary = false;
  pending_.member = false;
  const CExpansion& expansion = driver.Expansion();
  if (driver.NewFolderFlag()) {
    CDFile folder(expansion.extracted ? expansion.folder.Path() : driver.CurrentFile().FolderPart());
    folder.AddTrailingSeparator();
    pending_.path.SetPath(folder.Path());
    CopyFindData(pending_.path, platform::FindData{});
    if (kind == 1) {
      if (!AppendAndShow({})) return 0;
      // Only a final folder entry clears the flag. A provisional one may be dropped with its file,
      // and the folder's next file must then bring it again; SettleFile clears the flag when it
      // keeps one.
      driver.SetNewFolderFlag(false);
      ShowCount(kPaneFolders, 3, ++counters_.folderEntries);
    } else if (!AppendProvisionally({})) {
      return 0;
    }
  }
  // A member's entry keeps its extraction chain as its text.
  std::string_view text;
  if (expansion.extracted) {
    pending_.path.SetPath(expansion.displayChain);
    pending_.member = true;
    // ResolveEntryFile later reads the extracted file's path from this chain; a file listing keeps
    // none, so a member there has to be extracted when its path is needed.
    if (!fileListing_) text = expansion.extractionChain;
    CopyFindData(pending_.path, expansion.memberData);
  } else {
    pending_.path.SetPath(driver.CurrentFile().NameView());
    CopyFindData(pending_.path, driver.FoundData());
  }
  pending_.marks.Clear();
  int appended;
  if (kind != 1) {
    appended = AppendProvisionally(text);
  } else {
    ShowCount(kPaneFiles, 4, ++counters_.fileEntries);
    appended = AppendAndShow(text);
  }
  if (appended) lastFileEntry_ = lastAppended_;
  fileEntry_ = appended ? lastAppended_ : -1;
  return appended;
}

// Works once for each file entry, as the index is cleared first. "a.txt" with label euc becomes
// "a.txt <euc>", which TakeOffCodeLabel undoes.
void CFindList::AppendCodeLabel(std::string_view label) {
  int index = lastFileEntry_;
  lastFileEntry_ = -1;
  if (label.empty() || index < 0 || index >= container_->Count()) return;
  CListEntry& entry = (*container_)[index];
  // SettleFile may have dropped the file entry, and another kind of entry may have taken its slot.
  if (entry.IsHitLine() || entry.IsFolder()) return;
  std::string name = entry.path.Path();
  name += " <";
  name += label;
  name += '>';
  entry.path.SetPath(name);
}

// Adds a mark when the hit's line already has an entry, else a new line entry. Returns 0 when the
// limit, the memory or the front end stops the search.
int CFindList::AddHit(CDiveDriver& driver, const CRecordedHit& hit) {
  if (fileEntry_ >= 0 && hit.blockHoldsNul) (*container_)[fileEntry_].binary = true;
  MARK_FIND mark{static_cast<int32_t>(hit.offset - hit.textOffset), hit.length};
  if (hit.line == previousLine_) {
    // Another hit in the line: a mark on the line's entry.
    pending_.marks.Add(mark);
    // ForgetEntries may have emptied the list in the middle of a line; lastAppended_ is then -1
    // and there is no entry to mark.
    if (lastAppended_ >= 0) (*container_)[lastAppended_].marks.Add(mark);
    return 1;
  }
  previousLine_ = hit.line;
  // Its marks, for a later hit in the line that is withdrawn.
  pending_.marks.Clear();
  pending_.marks.Add(mark);
  if (hit.kind == 2) {
    pending_.path.SetPath("");
    CopyFindData(pending_.path, platform::FindData{});
    pending_.numberA = hit.line;
    pending_.numberB = static_cast<int>(hit.offset);
    return AppendProvisionally(hit.text);
  }
  // Counted before the limit test, because MaxLinesReached looks for a count above the limit and
  // takes the extra one back.
  ++counters_.hitLines;
  hitCountBehind_ = true;
  // Shown at the first hit of each block: a dense file's lines come far
  // faster than a status bar can show them.
  if (hit.blockOffset != countShownInBlock_) {
    countShownInBlock_ = hit.blockOffset;
    CatchUpHitLineCount();
  }
  if (MaxLinesReached()) return 0;
  // The line's text goes from the record to the result's store: no copy between.
  if (!container_->AppendHitLine(hit.line, static_cast<int>(hit.offset), mark, hit.text)) {
    ReportDiveMessage(msg::kListMemoryExceeded);
    return 0;
  }
  lastAppended_ = container_->Count() - 1;
  if (!Show(lastAppended_)) return 0;
  if (container_->Count() - settledCount_ >= nextHandOn_) HandOnPiledHitLines(driver);
  return 1;
}

// Announces a dense file's lines before the file ends, so that a front end that forgets entries
// need not let them pile up. The next try is set first: refused at 4096 entries, it comes again at
// 8192.
void CFindList::HandOnPiledHitLines(CDiveDriver& driver) {
  nextHandOn_ = container_->Count() - settledCount_ + kPiledHitLines;
  if (provisionalCount_ > 0 || !UiHooks().ForgetsSettledEntries()) return;
  if (!fileEntryFinal_) {
    // The entry must not change once handed on. fileEntryFinal_ spares later rounds this test, as
    // fileEntry_ may be -1 by then through ForgetEntries.
    if (fileEntry_ < 0 || !driver.FileEntryFinal((*container_)[fileEntry_].binary)) return;
    // The label is the file's for good: it goes on the entry before the entry is handed on.
    driver.AppendCodeLabel();
    fileEntryFinal_ = true;
  }
  // Both members are set before EntriesSettled: a front end that answers it with ForgetEntries
  // sets settledCount_ to 0, and that must stand.
  settledCount_ = container_->Count();
  nextHandOn_ = kPiledHitLines;
  UiHooks().EntriesSettled();
}

void CFindList::ShowCounters() const {
  ShowCount(kPaneFolders, 3, counters_.folderEntries);
  ShowCount(kPaneFiles, 4, counters_.fileEntries);
  ShowCount(kPaneLines, 5, counters_.hitLines);
  ShowCount(kPaneScanned, 6, counters_.scannedFiles);
}

std::string CFindList::CountsText() const {
  char text[96];
  std::snprintf(text, sizeof text, "%u paths - %u files - %u lines", counters_.folderEntries, counters_.fileEntries,
                counters_.hitLines);
  return text;
}

void CFindList::ShowResultCounts() const {
  ShowCounters();
  UiHooks().SetPaneText(kPaneMessage, CDString(CountsText()));
}

void CFindList::CountScannedFile() { ShowCount(kPaneScanned, 6, ++counters_.scannedFiles); }

void CFindList::CatchUpHitLineCount() {
  if (!hitCountBehind_) return;
  hitCountBehind_ = false;
  ShowCount(kPaneLines, 5, counters_.hitLines);
  ShowTitleCount(counters_.hitLines);
}

// More than a test: over the limit it takes back the last count and reports. With maxLines 100 the
// 101st line brings the count back to 100, so another call would return false; callers must stop
// on the first true.
bool CFindList::MaxLinesReached() {
  if (counters_.hitLines <= static_cast<uint32_t>(options_.maxLines)) return false;
  --counters_.hitLines;
  limitReached_ = true;
  hitCountBehind_ = true;
  CatchUpHitLineCount();
  ReportDiveMessage(msg::kMaxLinesReached);
  return true;
}

int CFindList::AppendPending(std::string_view text) {
  if (!container_->Append(pending_, text)) {
    ReportDiveMessage(msg::kListMemoryExceeded);
    return 0;
  }
  lastAppended_ = container_->Count() - 1;
  return 1;
}

int CFindList::AppendAndShow(std::string_view text) {
  // The order matters: nothing is appended over the limit, and Show needs the index that
  // AppendPending has just set.
  return !MaxLinesReached() && AppendPending(text) && Show(lastAppended_);
}

int CFindList::Show(int index) {
  if (UiHooks().ShowEntry(index)) return 1;
  // Reported before the dive is marked as stopped, since ReportDiveMessage writes to the log only
  // while it runs.
  ReportDiveMessage(msg::kListMemoryExceeded);
  SetDiveRunning(false);
  return 0;
}

int CFindList::AppendProvisionally(std::string_view text) {
  if (!AppendPending(text)) return 0;
  ++provisionalCount_;
  return 1;
}

// Decides on the last provisionalCount_ entries. Verdict 1 counts and shows them one by one;
// another verdict drops them all.
int CFindList::SettleFile(CDiveDriver& driver, int verdict) {
  if (provisionalCount_ == 0) return 1;
  int first = container_->Count() - provisionalCount_;
  int settled = 0;
  int result = 1;
  if (verdict == 1) {
    committing_ = true;
    for (int index = first; index < container_->Count(); ++index) {
      if (driver.CheckCancel()) {
        result = 0;
        break;
      }
      switch ((*container_)[index].Kind()) {
        case CEntryKind::kHitLine:
          ++counters_.hitLines;
          break;
        case CEntryKind::kFolder:
          if (driver.NewFolderFlag()) {
            ++counters_.folderEntries;
            driver.SetNewFolderFlag(false);
          }
          break;
        default:
          ++counters_.fileEntries;
          break;
      }
      if (MaxLinesReached() || !UiHooks().ShowEntry(index)) {
        result = 0;
        break;
      }
      ++settled;
    }
    ShowCounters();
    ShowTitleCount(counters_.hitLines);
    hitCountBehind_ = false;
    UiHooks().ScrollToEnd();
  }
  committing_ = false;
  // Cuts what was not shown: with 10 entries, 4 of them provisional, first is 6; stopping after
  // two leaves 8, and a verdict other than 1 leaves 6.
  container_->SetCount(first + settled);
  lastAppended_ = container_->Count() - 1;
  provisionalCount_ = 0;
  return result;
}

// Undoes the last provisional AddHit and leaves the counters alone, as they have not counted it.
// The container's last entry must be that hit's line.
void CFindList::WithdrawLastProvisionalHit() {
  if (provisionalCount_ == 0) return;
  // A hit that joined an earlier hit's line takes back its mark only.
  CMarkFinds& marks = (*container_)[container_->Count() - 1].marks;
  if (marks.Count() > 1) {
    marks.RemoveLast();
    pending_.marks.RemoveLast();
    return;
  }
  container_->SetCount(container_->Count() - 1);
  --provisionalCount_;
  lastAppended_ = container_->Count() - 1;
  // A later hit in the withdrawn line starts a line entry of its own.
  previousLine_ = -1;
}

void CFindList::FileDone() {
  CatchUpHitLineCount();
  // Provisional entries may still be dropped, so they are not announced; a call after SettleFile
  // does it.
  if (provisionalCount_ > 0 || container_->Count() == settledCount_) return;
  settledCount_ = container_->Count();
  UiHooks().EntriesSettled();
}

// previousLine_ stays, so a further hit in the same line starts no second entry. settledCount_
// follows the empty list, or new entries would seem settled.
void CFindList::ForgetEntries() {
  container_->SetCount(0);
  lastAppended_ = -1;
  lastFileEntry_ = -1;
  fileEntry_ = -1;
  settledCount_ = 0;
}

void CFindList::ReportDiveMessage(int id) {
  CDString text = Message(id);
  bool diving = IsDiveRunning();
  if (diving) log_.AppendLogLine(text.view(), true);
  if (diving && options_.noErrorDisplay) return;
  UiHooks().Beep();
  UiHooks().MessageBox(text, CBoxButtons::kOk, CBoxIcon::kInformation);
}

namespace {

// The label is taken off because the file's name on disk lacks it. detailsPending is cleared even
// when the file is gone, so it is not looked up again.
void FillDetails(CListEntry& entry, const std::string& folder) {
  static const CFileCondition kDefaultConditions;
  platform::FindData data;
  // A file that has gone keeps empty details.
  platform::StatPath(folder + TakeOffCodeLabel(entry.path.Path(), kDefaultConditions).name, data);
  data.detailsPending = false;
  CopyFindData(entry.path, data);
}

}  // namespace

// One pass is enough, because a folder entry stands above its files; folder holds the nearest one
// seen.
void CFindList::FillPendingDetails() const {
  std::string folder;
  for (int i = 0; i < container_->Count(); ++i) {
    CListEntry& entry = (*container_)[i];
    if (entry.IsFolder()) folder = entry.path.Path();
    if (entry.path.detailsPending) FillDetails(entry, folder);
  }
}

void CFindList::FillPendingDetails(int index) const {
  CListEntry& entry = (*container_)[index];
  if (!entry.path.detailsPending) return;
  int folder = OwningFolder(index);
  FillDetails(entry, folder < 0 ? std::string() : (*container_)[folder].path.Path());
}

// A folder met first means that no file owns the entry. With folder 0, file 1 and hits 2 and 3,
// index 3 gives 1. An index past the end starts at the last entry.
int CFindList::OwningFile(int index) const {
  for (int i = std::min(index, container_->Count() - 1); i >= 0; --i) {
    const CListEntry& entry = (*container_)[i];
    if (entry.IsFolder()) return -1;
    if (!entry.IsHitLine()) return i;
  }
  return -1;
}

int CFindList::OwningFolder(int index) const {
  for (int i = std::min(index, container_->Count() - 1); i >= 0; --i)
    if ((*container_)[i].IsFolder()) return i;
  return -1;
}

// index must be valid. The file part is the entry's path as listed, so a converter label shows in
// the line too.
std::string CFindList::EntryLineText(int index) const {
  const CListEntry& entry = (*container_)[index];
  CEntryKind kind = entry.Kind();
  if (kind == CEntryKind::kFolder || (kind != CEntryKind::kHitLine && !fileListing_)) return {};
  int folder = OwningFolder(index);
  std::string path = folder >= 0 ? (*container_)[folder].path.Path() : std::string();
  if (kind != CEntryKind::kHitLine) return path + entry.path.Path();
  int file = OwningFile(index);
  if (file >= 0) path += (*container_)[file].path.Path();
  std::string line;
  AppendHitLineText(entry, path, line);
  return line;
}

void CFindList::AppendHitLineText(const CListEntry& hit, std::string_view filePath, std::string& line) const {
  AppendHitLineHead(hit, filePath, line);
  platform::AppendCp932AsUtf8(hit.text.view(), line);
}

void CFindList::AppendHitLineHead(const CListEntry& hit, std::string_view filePath, std::string& line) const {
  char position[CHitPosition::kTextSize];
  line += filePath;
  line += HitPosition(hit).Text(position);
}

CHitPosition CFindList::HitPosition(const CListEntry& hit) const {
  bool byLine = options_.positionDisplay == 1;
  return {static_cast<uint32_t>(byLine ? hit.numberA : hit.numberB), !byLine};
}

std::string_view CHitPosition::Text(char (&text)[kTextSize]) const {
  char* digits = text + 1;
  char* end = std::to_chars(digits, text + kTextSize - 2, value, hex ? 16 : 10).ptr;
  if (hex) std::transform(digits, end, digits, [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
  text[0] = '(';
  *end++ = ')';
  *end++ = ':';
  return std::string_view(text, static_cast<size_t>(end - text));
}

// Only a known label is taken off; a file whose own name ends in other text in angle brackets
// keeps it. In "a <euc>" the label has 7 - 2 - 2 = 3 characters, and the name left is "a".
CLabelledName TakeOffCodeLabel(std::string_view name, const CFileCondition& conditions) {
  CLabelledName result{std::string(name), 0};
  size_t open = name.rfind('<');
  if (name.empty() || name.back() != '>' || open == std::string_view::npos) return result;
  std::string_view label = name.substr(open + 1, name.size() - open - 2);
  if (label == "jis" || label == "euc" || label == "utf" || label == "utf16")
    result.converterKind = 6;
  else if (conditions.DocumentKind(label) >= 0)
    result.converterKind = 7;
  else
    return result;
  result.utf8 = label == "utf";
  size_t cut = open > 0 && name[open - 1] == ' ' ? open - 1 : open;
  result.name = std::string(name.substr(0, cut));
  return result;
}

// Returns an empty string when the entry has no file or the work area fails, so callers must test
// for it. A hit line stands for its file.
std::string CFindList::ResolveEntryFile(int index, bool nameOnly, int mode, const CFileCondition& conditions,
                                        CWorkArea* workArea) const {
  if (index < 0 || index >= container_->Count()) return {};
  if ((*container_)[index].Kind() == CEntryKind::kHitLine) index = OwningFile(index);
  if (index < 0) return {};
  CListEntry& entry = (*container_)[index];
  if (entry.Kind() == CEntryKind::kFolder) {
    if (!nameOnly) return entry.path.Path();
    CDFile folder(entry.path.Path());
    folder.RemoveTrailingSeparator();
    return folder.NamePart();
  }
  CLabelledName labelled = TakeOffCodeLabel(entry.path.Path(), conditions);
  const std::string& name = labelled.name;
  int folderIndex = OwningFolder(index);
  std::string folder = folderIndex >= 0 ? (*container_)[folderIndex].path.Path() : std::string();
  std::string path;
  bool inWorkArea = false;
  if (entry.member) {
    if (mode == kResolveName) return name;
    // The innermost extracted file, while the work area still holds it.
    std::string_view chain = entry.text.view();
    // Copied, since entry.text is replaced below. The path follows the last '>': "a.zip>/w/b"
    // gives /w/b, and without a '>' it is the whole text.
    path = std::string(chain.substr(chain.rfind('>') == std::string_view::npos ? 0 : chain.rfind('>') + 1));
    if (path.empty() || !platform::FileExists(path)) {
      CChainRecord record{CDFile(), folder, name, entry.text.str()};
      UiHooks().SetPaneName(0, name + " Scan....");
      if (!workArea || !workArea->ResolveChain(record, mode != kResolveForApplication)) return {};
      // Kept in the entry so that the next command can find the extracted file without another
      // extraction.
      entry.text = CDString(record.extractionChain);
      path = record.currentFile.Path();
    }
    inWorkArea = true;
  } else {
    if (nameOnly) return name;
    path = folder + name;
  }
  bool asText = mode == kResolveText || mode == kResolveForEditor;
  // Only kind 7 documents are converted here; a file with a kanji code label is copied in the
  // branch below, and only when it is a member meant for an editor.
  if (asText && labelled.converterKind == 7 && workArea) {
    UiHooks().SetPaneText(0, CDString());
    if (!workArea->ConvertForEditor(path, 7, inWorkArea)) return {};
  } else if (mode == kResolveForEditor && entry.member && !labelled.utf8 && workArea) {
    workArea->CopyForEditor(path, labelled.converterKind);
  }
  return path;
}
