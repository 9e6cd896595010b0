// CFindList's model: the result of a dive. The driver and the matcher add
// folder, file and hit-line entries through it, provisionally while an
// expression's verdict is open; it keeps the counters and the search log,
// orders file entries for the sort commands and resolves entries to files.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kelpra/dive/dive_options.h"
#include "kelpra/dive/list_entry.h"
#include "kelpra/dive/search_log.h"

class CDiveDriver;
struct CRecordedHit;
class CWorkArea;
struct CFileCondition;

struct CFindCounters {
  uint32_t scannedFiles = 0;
  uint32_t folderEntries = 0;
  uint32_t fileEntries = 0;
  uint32_t hitLines = 0;
};

// Where a hit line is, as its printed head shows it: "(line):", or the
// byte offset of its first hit "(OFFSET):" in upper-case hexadecimal.
struct CHitPosition {
  static constexpr size_t kTextSize = 24;
  uint32_t value = 0;
  bool hex = false;
  std::string_view Text(char (&text)[kTextSize]) const;
};

class CFindList {
 public:
  explicit CFindList(const CDiveOptions& options);

  // Empties the result: count 0, counters 0, no sort, no pending hit line.
  void ResetForDive();
  // Hands over the current container; the list gets a new empty one.
  std::unique_ptr<CListEntryArray> DetachContainer();
  void ReplaceContainer(std::unique_ptr<CListEntryArray> container);

  // Each returns 1 to go on and 0 to stop the dive. Kind 1 final, 2 provisional.
  int BeginFileEntry(CDiveDriver& driver, int kind);
  int AddHit(CDiveDriver& driver, const CRecordedHit& hit);
  int SettleFile(CDiveDriver& driver, int verdict);
  void WithdrawLastProvisionalHit();
  // The driver is done with a candidate file: the hit line count shows what
  // it found, and when the list gained entries and none is provisional, the
  // front end hears that they are final.
  void FileDone();
  // Drops every entry, for a front end that has shown them for good and
  // whose result nothing will save; the counters and the log stay.
  void ForgetEntries();
  // Appends " <label>" to the file entry added last, when there is one and
  // the label is not empty; the entry is forgotten in any case.
  void AppendCodeLabel(std::string_view label);

  // Shows message id; while a dive runs it also goes to the search log, and
  // with fNoErrDsp on it goes there only.
  void ReportDiveMessage(int id);

  // Reads the attributes, times and sizes that the walk left pending; what
  // shows, sorts or saves them calls this first. The details are a cache of
  // the files' state, so this counts as reading.
  void FillPendingDetails() const;
  // The same for one entry, as drawing it needs.
  void FillPendingDetails(int index) const;

  // Orders the file entries by key 1 name, 2 extension, 3 size, 4 date; the
  // same key again reverses the order. Ranks go into number B.
  void Sort(int key);

  // "path(line):text" of a hit line, the full path of a file entry in a
  // file listing, else empty; UTF-8.
  std::string EntryLineText(int index) const;
  // The same for a hit line whose file's full path is known, appended to line.
  void AppendHitLineText(const CListEntry& hit, std::string_view filePath, std::string& line) const;
  // Its "path(line):" alone; the text that follows is hit.text, Shift_JIS.
  void AppendHitLineHead(const CListEntry& hit, std::string_view filePath, std::string& line) const;
  // Its position as the head shows it.
  CHitPosition HitPosition(const CListEntry& hit) const;
  // The nearest file (folder) entry at or above index, or -1.
  int OwningFile(int index) const;
  int OwningFolder(int index) const;
  // The file on disk a file entry stands for: the file, or the outermost
  // archive of a member's chain.
  std::string ListedFile(int fileIndex, const CFileCondition& conditions) const;
  // Tells the archive members of entries read from a tag file, which keeps
  // no mark for them: a name holding '>' that is no file in its folder.
  void MarkArchiveMembers(const CFileCondition& conditions);
  // The path a command is to open, in one of the CResolveMode modes.
  // Converter labels are taken off. With a work area, an archive member
  // whose extracted file is gone is extracted again (the entry keeps the new
  // extraction chain), in modes 1 and 3 a converted document becomes a text
  // file, and in mode 3 a member that is not UTF-8 text becomes the work
  // area's copy for an editor.
  std::string ResolveEntryFile(int index, bool nameOnly, int mode, const CFileCondition& conditions,
                               CWorkArea* workArea = nullptr) const;

  // After a deletion of path (a file, or a folder with what lies below):
  // drops the file entries at or below path whose files are gone, with
  // their hit lines, then the folder entries whose files all went and
  // those at or below path without a file entry. The counters follow and
  // the status bar shows them (pane 0 too). Returns whether anything was
  // dropped.
  bool DropDeletedEntries(const std::string& path, const CFileCondition& conditions);
  // The counters in the status bar's panes.
  void ShowCounters() const;
  // "%d paths - %d files - %d lines" of the result as it stands.
  std::string CountsText() const;
  // The counters, and in pane 0 the counts of the result as it stands: for
  // a result that did not come from the dive just ended.
  void ShowResultCounts() const;
  // One more file looked at, shown at once.
  void CountScannedFile();

  const CListEntryArray& Entries() const { return *container_; }
  CListEntryArray& Entries() { return *container_; }
  CFindCounters& Counters() { return counters_; }
  const CFindCounters& Counters() const { return counters_; }
  CFindLog& Log() { return log_; }
  const CFindLog& Log() const { return log_; }
  bool IsFileListing() const { return fileListing_; }
  void SetFileListing(bool fileListing) { fileListing_ = fileListing; }
  int ProvisionalCount() const { return provisionalCount_; }
  // The last dive stopped because the result held the most hit lines allowed.
  bool LimitReached() const { return limitReached_; }

 private:
  int AppendAndShow(std::string_view text);
  // The front end shows entry index: 0 (message 629, the dive stops) when it cannot.
  int Show(int index);
  int AppendProvisionally(std::string_view text);
  // Copies the pending entry with text as its text into a new slot; 0
  // (message 629) when full.
  int AppendPending(std::string_view text);
  bool MaxLinesReached();
  // Hands the hit lines piled up so far on to a front end that forgets
  // them, when the file's entry is final; else tries again later.
  void HandOnPiledHitLines(CDiveDriver& driver);
  // Shows the hit line count in its pane and the title when hits were
  // added since it was shown last.
  void CatchUpHitLineCount();
  const CDiveOptions& options_;
  std::unique_ptr<CListEntryArray> container_;
  int previousLine_ = -1;  // of the current file's last hit
  bool hitCountBehind_ = false;   // hit lines were added since the count was shown
  int64_t countShownInBlock_ = -1;  // the current file's block the count was shown for
  CListEntry pending_;  // the entry to append next, but its text
  bool committing_ = false;
  int provisionalCount_ = 0;
  int lastAppended_ = -1;
  int lastFileEntry_ = -1;  // the file entry added last, for its converter label
  int fileEntry_ = -1;  // the current file's entry
  // Entries past settledCount_ at which HandOnPiledHitLines is tried next.
  static constexpr int kPiledHitLines = 4096;
  int nextHandOn_ = kPiledHitLines;
  bool fileEntryFinal_ = false;  // the current file's entry was handed on before its end
  int settledCount_ = 0;  // entries the front end heard were final
  CFindLog log_;
  CFindCounters counters_;
  bool fileListing_ = false;
  bool limitReached_ = false;
};

// What ResolveEntryFile makes of an entry.
enum CResolveMode : int {
  kResolveName = 0,            // the file as listed; a member by its chain
  kResolveText = 1,            // members extracted, documents as text
  kResolveForApplication = 2,  // members extracted only
  kResolveForEditor = 3,       // as kResolveText, in the form the editor takes
};

// The name of a listed file without its converter label (" <euc>" and the
// like), and the label's converter kind: 6 kanji codes, 7 documents, 0 none.
struct CLabelledName {
  std::string name;
  int converterKind = 0;
  bool utf8 = false;  // the kanji code converter read it as UTF-8
};
CLabelledName TakeOffCodeLabel(std::string_view name, const CFileCondition& conditions);

// The outermost archive at the head of a member's display chain, in folder:
// the shortest head ending before a '>' that names a file there, so an
// archive whose own name holds '>' keeps it; the head before the first '>'
// when none does (the archive is gone).
std::string_view OuterArchiveName(std::string_view folder, std::string_view chain);
