/*
 * Streams a dive result out to a tag file and rebuilds one from it. Saving formats the entries one
 * by one into a CTagWriter and passes its bytes to a file replacement in pieces, with the log and
 * the request's fields after the entries. Loading takes the whole file into memory, checks the
 * version, fills a CTagContent through a CTagReader and hands that over only when the reading
 * succeeded. The format has no field names or offsets, so reading must follow the order and widths
 * of writing exactly.
 */
#include "kelpra/dive/tag_file.h"

#include <climits>
#include <memory>

#include "kelpra/common/messages.h"
#include "kelpra/common/ui_hooks.h"
#include "kelpra/dive/tag_file_archive.h"
#include "platform/file.h"

namespace {

constexpr uint16_t kVersion = 200;
constexpr uint16_t kOldestVersion = 171;
// Stands where an older file holds a 32-bit time and says that a 64-bit time follows.
constexpr uint32_t kTimeMarker = 0x8000000A;
// The fewest bytes an entry can take: empty strings, the old 32-bit time
// and no marks.
constexpr size_t kSmallestEntry = 1 + 4 + 4 + 4 + 4 + 1 + 4 + 4 + 2;
constexpr size_t kMarkBytes = 8;

// A large result is written in pieces of about this size, so the file's
// bytes never all sit in memory beside the result.
constexpr size_t kWritePiece = 1 << 20;

// A hit line's text is text; a file entry's is the extraction chain, a name.
bool IsHitLine(const CListEntry& entry) { return entry.path.IsEmpty(); }

// The field order here is the format, and ReadEntry takes the same sequence. The path goes first
// because an empty one tells the reader that the text is a hit line's Shift_JIS and not a name.
void WriteEntry(CTagWriter& out, const CListEntry& entry) {
  out.Name(entry.path.Path());
  out.Dword(entry.path.attributes);
  out.Dword(kTimeMarker);
  out.Qword(static_cast<uint64_t>(entry.path.writeTime));
  out.Dword(entry.path.sizeHigh);
  out.Dword(entry.path.sizeLow);
  if (IsHitLine(entry))
    out.Text(entry.text.view());
  else
    out.Name(entry.text.view());
  out.Dword(static_cast<uint32_t>(entry.numberA));
  out.Dword(static_cast<uint32_t>(entry.numberB));
  out.Count(static_cast<uint32_t>(entry.marks.Count()));
  for (size_t i = 0; i < entry.marks.Count(); ++i) {
    out.Dword(static_cast<uint32_t>(entry.marks[i].start));
    out.Dword(static_cast<uint32_t>(entry.marks[i].length));
  }
}

// A first number other than the marker is itself the time, sign-extended: 0xFFFFFFFF gives -1.
// After the marker, the next eight bytes are the time.
bool ReadTime(CTagReader& in, int64_t& time) {
  uint32_t first;
  if (!in.Dword(first)) return false;
  if (first != kTimeMarker) {
    time = static_cast<int32_t>(first);
    return true;
  }
  uint64_t full;
  if (!in.Qword(full)) return false;
  time = static_cast<int64_t>(full);
  return true;
}

// Reads an entry's values into entry and its text into text.
bool ReadEntry(CTagReader& in, CListEntry& entry, CDString& text) {
  std::string path;
  uint32_t numberA = 0, numberB = 0, marks = 0;
  // The results of these reads go untested because a failed reader stays failed and gives 0 for
  // numbers; the test of Count and the closing Failed() catch it.
  in.Name(path);
  entry.path.SetPath(path);
  in.Dword(entry.path.attributes);
  ReadTime(in, entry.path.writeTime);
  in.Dword(entry.path.sizeHigh);
  in.Dword(entry.path.sizeLow);
  if (IsHitLine(entry)) {
    in.Text(text);
  } else {
    std::string chain;
    in.Name(chain);
    text = chain;
  }
  in.Dword(numberA);
  in.Dword(numberB);
  entry.numberA = static_cast<int>(numberA);
  entry.numberB = static_cast<int>(numberB);
  // The count is held against the bytes left before the loop runs: with 20 bytes left, 3 marks are
  // refused at once, since only 2 would fit.
  if (!in.Count(marks) || marks > in.Remaining() / kMarkBytes) return false;
  // ReadContent passes the same entry on each call, so the previous entry's marks must go first.
  entry.marks.Clear();
  for (uint32_t i = 0; i < marks; ++i) {
    uint32_t start = 0, length = 0;
    in.Dword(start);
    in.Dword(length);
    entry.marks.Add({static_cast<int32_t>(start), static_cast<int32_t>(length)});
  }
  return !in.Failed();
}

// Everything a tag file holds, read before any of it is taken.
struct CTagContent {
  CFindCounters counters;
  std::unique_ptr<CListEntryArray> entries = std::make_unique<CListEntryArray>();
  CDString log;
  CDString keyword;
  std::string fileTypes;
  std::string area;
  uint16_t subFolders = 0, keywordEmpty = 0, archives = 0;
};

CTagFileStatus ReadContent(CTagReader& in, CTagContent& content) {
  uint32_t count = 0;
  in.Dword(content.counters.scannedFiles);
  in.Dword(content.counters.folderEntries);
  in.Dword(content.counters.fileEntries);
  in.Dword(content.counters.hitLines);
  // An entry takes at least 28 bytes, so 280 bytes left allow a count of at most 10. This keeps a
  // damaged count from making Reserve ask for far more than the file could fill; INT_MAX is the
  // limit of the cast to int below.
  if (!in.Dword(count) || count > INT_MAX || count > in.Remaining() / kSmallestEntry) return CTagFileStatus::kDamaged;
  if (!content.entries->Reserve(static_cast<int>(count))) return CTagFileStatus::kOutOfMemory;
  CListEntry entry;
  CDString text;
  for (uint32_t i = 0; i < count; ++i) {
    if (!ReadEntry(in, entry, text)) return CTagFileStatus::kDamaged;
    if (!content.entries->Append(entry, text.view())) return CTagFileStatus::kOutOfMemory;
  }
  in.Text(content.log);
  in.Text(content.keyword);
  in.Name(content.fileTypes);
  in.Name(content.area);
  in.Word(content.subFolders);
  in.Word(content.keywordEmpty);
  in.Word(content.archives);
  return in.Failed() ? CTagFileStatus::kDamaged : CTagFileStatus::kOk;
}

void TakeContent(CTagContent& content, CFindList& list, CDiveRequest& request) {
  // The file holds no search conditions, so archive members are marked by those already in
  // request. The counters are set before ShowResultCounts, and the display is rebuilt last, when
  // list and request both hold the new result. The entries are given away, so content cannot be
  // taken twice.
  list.ResetForDive();
  list.ReplaceContainer(std::move(content.entries));
  list.MarkArchiveMembers(request.conditions);
  list.Counters() = content.counters;
  list.Log().SetText(content.log);
  list.SetFileListing(content.keywordEmpty != 0);
  list.ShowResultCounts();
  request.keyword = content.keyword;
  request.fileTypes.SetText(content.fileTypes);
  request.area.SetPath(content.area);
  request.subFolders = content.subFolders;
  request.keywordEmpty = content.keywordEmpty;
  request.archives = content.archives;
  UiHooks().RebuildList();
}

}  // namespace

std::string_view TagFileStatusText(CTagFileStatus status) {
  switch (status) {
    case CTagFileStatus::kOk:
      return "";
    case CTagFileStatus::kCannotOpen:
      return "TAXファイルを開けません。";
    case CTagFileStatus::kWrongVersion:
      return MessageUtf8(msg::kTagFileVersion);
    case CTagFileStatus::kDamaged:
      return "TAXファイルが途中で切れているか、壊れています。読込みを中止します。";
    case CTagFileStatus::kOutOfMemory:
      return "メモリ不足で、TAXファイルを読み込めません。";
    case CTagFileStatus::kCannotWrite:
      return "TAXファイルを書き込めません。";
  }
  return "";
}

CTagFileStatus SaveTagFile(const std::string& path, const CFindList& list, const CDiveRequest& request) {
  list.FillPendingDetails();
  platform::FileReplacement file;
  if (!file.Begin(path)) return CTagFileStatus::kCannotWrite;
  CTagWriter out;
  // A piece goes out after the entry that brings it to 1 MiB, so it can overshoot. The extra
  // quarter takes that in without a reallocation unless the entry is larger than 256 KiB.
  out.Reserve(kWritePiece + kWritePiece / 4);
  out.Word(kVersion);
  const CFindCounters& counters = list.Counters();
  out.Dword(counters.scannedFiles);
  out.Dword(counters.folderEntries);
  out.Dword(counters.fileEntries);
  out.Dword(counters.hitLines);
  const CListEntryArray& entries = list.Entries();
  out.Dword(static_cast<uint32_t>(entries.Count()));
  for (int i = 0; i < entries.Count(); ++i) {
    WriteEntry(out, entries[i]);
    if (out.Bytes().size() < kWritePiece) continue;
    if (!file.Write(out.Bytes())) return CTagFileStatus::kCannotWrite;
    out.Clear();
  }
  out.Text(list.Log().Text().view());
  out.Text(request.keyword.view());
  out.Name(request.fileTypes.Text());
  out.Name(request.area.Path());
  out.Word(static_cast<uint16_t>(request.subFolders));
  out.Word(static_cast<uint16_t>(request.keywordEmpty));
  out.Word(static_cast<uint16_t>(request.archives));
  // Holds the entries since the last Clear, or the whole file when the result is small. Commit
  // runs only if this write succeeded.
  return file.Write(out.Bytes()) && file.Commit() ? CTagFileStatus::kOk : CTagFileStatus::kCannotWrite;
}

CTagFileStatus LoadTagFile(const std::string& path, CFindList& list, CDiveRequest& request) {
  std::string data;
  if (!platform::ReadWholeFile(path, data)) return CTagFileStatus::kCannotOpen;
  CTagReader in(data);
  uint16_t version = 0;
  if (!in.Word(version)) return CTagFileStatus::kDamaged;
  if (version < kOldestVersion || version > kVersion) {
    UiHooks().MessageBox(Message(msg::kTagFileVersion), CBoxButtons::kOk, CBoxIcon::kInformation);
    return CTagFileStatus::kWrongVersion;
  }
  CTagContent content;
  CTagFileStatus status = ReadContent(in, content);
  if (status == CTagFileStatus::kOk) TakeContent(content, list, request);
  return status;
}
