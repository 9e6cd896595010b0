/*
 * Reads and writes the index through Xapian. The reader finds documents by terms made from paths.
 * The writer takes one found file at a time: BeginFoundFile clears what was held, AddText hands
 * each text to the builder, and EndFoundFile or AbandonFoundFile closes it. Built documents come
 * back as futures in a queue and enter the database in reading order, so code that looks up or
 * deletes what was just added writes out the queue first.
 */
#include "kelpra/index/index_database.h"

#include <cstdio>
#include <cinttypes>

#include <algorithm>
#include <chrono>

#include "kelpra/index/stored_text.h"
#include "platform/cores.h"

namespace kindex {
namespace {

constexpr size_t kBatchBytes = 64u << 20;
// Texts being made into documents at most: more waits for the first.
constexpr size_t kBuildingBytes = 64u << 20;
constexpr int kBatchFiles = 2000;

std::string TreeKey(const std::string& path) { return PathTerm(kTreeKeyPrefix, path); }

std::string EncodeTree(const CTreeRecord& tree) {
  char numbers[48];
  // The path goes last, so spaces inside it need no escaping: 12 files give "12 1700000000
  // /data/". Two 64-bit numbers, their spaces and the final NUL take 43 bytes at most.
  std::snprintf(numbers, sizeof numbers, "%" PRId64 " %" PRId64 " ", tree.files, tree.refreshed);
  return numbers + tree.path;
}

bool DecodeTree(const std::string& text, CTreeRecord& tree) {
  int used = 0;
  // %n does not count towards the result, hence 2. It leaves the offset where the path starts, 14
  // for "12 1700000000 /data/".
  if (std::sscanf(text.c_str(), "%" SCNd64 " %" SCNd64 " %n", &tree.files, &tree.refreshed, &used) != 2)
    return false;
  tree.path = text.substr(static_cast<size_t>(used));
  return !tree.path.empty();
}

}  // namespace

CIndexDatabase::CIndexDatabase(const std::string& folder) : readable_(folder) {}

std::vector<CTreeRecord> CIndexDatabase::Trees() const {
  const Xapian::Database& db = database();
  std::vector<CTreeRecord> trees;
  std::string prefix(kTreeKeyPrefix);
  for (auto it = db.metadata_keys_begin(prefix); it != db.metadata_keys_end(prefix); ++it) {
    CTreeRecord tree;
    // A record that does not decode is left out and the others are still returned.
    if (DecodeTree(db.get_metadata(*it), tree)) trees.push_back(std::move(tree));
  }
  return trees;
}

bool CIndexDatabase::StoredText(const std::string& name, std::string& text) const {
  const Xapian::Database& db = database();
  std::string id = PathTerm(kIdPrefix, name);
  Xapian::PostingIterator it = db.postlist_begin(id);
  if (it == db.postlist_end(id)) return false;
  return ExpandText(CompressedTextOf(db.get_document(*it)), text);
}

// One core is left over for the calling thread: 8 usable cores give 7, and a single one gives 0.
CIndexWriter::CIndexWriter(const std::string& folder)
    : writable_(folder, Xapian::DB_CREATE_OR_OPEN), builder_(std::max(platform::UsableCores() - 1, 0)) {}

Xapian::Document CIndexWriter::NewDocument(const std::string& name) const {
  Xapian::Document document;
  // The first term is the document's own and lets a later write replace it. The second is shared
  // by a found file and its members, so that one deletion reaches them together. The value keeps
  // the path in full, which a long path's term does not.
  document.add_boolean_term(PathTerm(kIdPrefix, name));
  document.add_boolean_term(PathTerm(kFoundFilePrefix, foundFile_));
  document.add_value(kSlotFoundFile, foundFile_);
  return document;
}

void CIndexWriter::BeginFoundFile(const std::string& path, const CFileStamp& stamp) {
  // Replacing by name would not be enough: a member that has left the archive would keep its old
  // document.
  RemoveFoundFile(path);
  foundFile_ = path;
  stamp_ = stamp;
  ownText_ = false;
  ++pendingFiles_;
}

void CIndexWriter::EndFoundFile(const std::string& archiveRecord, bool alwaysCandidate) {
  if (foundFile_.empty()) return;
  // With a text of its own, the file already has a document carrying the stamp, queued by AddText.
  // Otherwise one without text is written here to hold the stamp and the archive record.
  if (ownText_) {
    if (alwaysCandidate) MarkAlwaysRead(foundFile_);
  } else {
    // Its stamp goes in as it ends: a stopped refresh leaves no stamp of a
    // file half read.
    Xapian::Document document = NewDocument(foundFile_);
    document.add_value(kSlotStamp, EncodeStamp(stamp_, foundFile_));
    if (!archiveRecord.empty()) document.add_value(kSlotArchive, archiveRecord);
    if (alwaysCandidate) document.add_boolean_term(std::string(kAlwaysCandidate));
    writable_.replace_document(PathTerm(kIdPrefix, foundFile_), document);
  }
  foundFile_.clear();
}

void CIndexWriter::AbandonFoundFile() {
  if (foundFile_.empty()) return;
  // A document still queued would otherwise be written after the removal and bring the file back.
  WriteBuilt(0);
  RemoveFoundFile(foundFile_);
  foundFile_.clear();
}

void CIndexWriter::AddText(const std::string& chain, std::string_view text, const CReadAs& readAs) {
  // The chain takes the place of the file name: "/data/a.zip" with chain "a.zip>b.txt" gives
  // "/data/a.zip>b.txt". Without a slash, rfind's npos plus 1 wraps to 0 and the folder is empty.
  std::string name = chain.empty() ? foundFile_ : foundFile_.substr(0, foundFile_.rfind('/') + 1) + chain;
  Xapian::Document document = NewDocument(name);
  if (chain.empty()) {
    document.add_value(kSlotStamp, EncodeStamp(stamp_, foundFile_));
    ownText_ = true;
  } else {
    document.add_value(kSlotChain, chain);
  }
  // The build can outlast this call, so it gets its own copy of the text.
  building_.push_back({PathTerm(kIdPrefix, name), text.size(), builder_.Build(std::move(document), std::string(text), readAs)});
  buildingBytes_ += text.size();
  pendingBytes_ += text.size();
  WriteBuilt(kBuildingBytes);
}

void CIndexWriter::WriteBuilt(size_t keep) {
  // In the order they were read; the first is waited for only while more
  // than keep bytes are being built.
  while (!building_.empty()) {
    CBuilding& first = building_.front();
    // A wait of zero seconds only asks whether the document is ready. With 64 MiB to keep, texts
    // of 40 and 30 MiB make 70, so the first is waited for; the 30 left are under the limit, and
    // the second is written now only if it is ready.
    if (buildingBytes_ <= keep && first.document.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    writable_.replace_document(first.id, first.document.get());
    buildingBytes_ -= first.bytes;
    building_.pop_front();
  }
}

void CIndexWriter::RemoveFoundFile(const std::string& path) { writable_.delete_document(PathTerm(kFoundFilePrefix, path)); }

void CIndexWriter::MarkAlwaysRead(const std::string& path) {
  WriteBuilt(0);
  std::string id = PathTerm(kIdPrefix, path);
  // Only written documents can be found here, which is why the queue comes first.
  Xapian::PostingIterator it = writable_.postlist_begin(id);
  if (it == writable_.postlist_end(id)) return;
  Xapian::Document document = writable_.get_document(*it);
  document.add_boolean_term(std::string(kAlwaysCandidate));
  // Without these values FindCandidates gives the file no document of its own, so its stored text
  // is not used. The stamp stays, so an unchanged file is not indexed again. remove_value may
  // throw for an empty slot, hence the checks.
  if (!document.get_value(kSlotReadAs).empty()) document.remove_value(kSlotReadAs);
  if (!document.get_value(kSlotKeptRecord).empty()) document.remove_value(kSlotKeptRecord);
  writable_.replace_document(*it, document);
}

void CIndexWriter::SetTree(const CTreeRecord& tree) { writable_.set_metadata(TreeKey(tree.path), EncodeTree(tree)); }

void CIndexWriter::SetReading(const std::string& reading) { writable_.set_metadata(std::string(kReadingKey), reading); }

void CIndexWriter::SetFolderStamps(const CFolderStamps& stamps) {
  writable_.set_metadata(std::string(kFoldersKey), EncodeFolderStamps(stamps));
}

void CIndexWriter::RemoveAll() {
  std::string prefix(kFoundFilePrefix);
  std::vector<std::string> found;
  // The terms are collected first, as deleting would change the list being walked. They are
  // complete terms already and must not go through PathTerm again.
  for (auto it = writable_.allterms_begin(prefix); it != writable_.allterms_end(prefix); ++it) found.push_back(*it);
  for (const std::string& term : found) writable_.delete_document(term);
  // Xapian drops a metadata key when its value is set to empty.
  writable_.set_metadata(std::string(kFoldersKey), {});
}

void CIndexWriter::CommitIfDue() {
  // Either limit is enough: many small files reach the count long before the bytes.
  if (pendingBytes_ < kBatchBytes && pendingFiles_ < kBatchFiles) return;
  Commit();
}

void CIndexWriter::Commit() {
  WriteBuilt(0);
  writable_.commit();
  pendingBytes_ = 0;
  pendingFiles_ = 0;
}

}  // namespace kindex
