/*
 * Answers a dive's questions from the documents' terms and values. FindCandidates runs the query
 * and sorts the matches into found files and archive members; StoredTextOf then gives a file's
 * text, and StoredArchiveOf rebuilds what reading an archive gave, using the matched members. A
 * null text or a false result means the index cannot stand in for the file.
 */
#include "kelpra/index/index_reading.h"

#include <algorithm>

#include "kelpra/common/dfile.h"
#include "kelpra/dive/file_scan.h"
#include "kelpra/index/archive_record.h"
#include "kelpra/index/kept_record.h"
#include "kelpra/index/stored_text.h"

namespace kindex {
namespace {

// The compressed text, expanded where the dive reads it (a worker thread).
class CCompressedText : public CStoredText {
 public:
  CCompressedText(const CReadAs& readAs, std::string compressed)
      : CStoredText(readAs.converterKind, readAs.codeLabel), compressed_(std::move(compressed)) {}
  bool Text(std::string& text) const override { return ExpandText(compressed_, text); }

 private:
  std::string compressed_;
};

}  // namespace

// The extra term brings in files marked as candidates whatever the query says, such as those whose
// reading met an error.
Xapian::Query AskedQuery(const CCandidateQuery& query) {
  return Xapian::Query(Xapian::Query::OP_OR, query.everything ? Xapian::Query::MatchAll : query.query,
                       Xapian::Query(std::string(kAlwaysCandidate)));
}

CStampMap ReadStamps(const Xapian::Database& database) {
  CStampMap stamps;
  stamps.reserve(database.get_doccount());
  CFileStamp stamp;
  std::string path;
  // Only a found file's own document has a value in this slot, so members are passed over without
  // being opened.
  for (auto it = database.valuestream_begin(kSlotStamp); it != database.valuestream_end(kSlotStamp); ++it)
    if (DecodeStamp(*it, stamp, path)) stamps.emplace(std::move(path), stamp);
  return stamps;
}

CKnownFiles ReadKnownFiles(const Xapian::Database& database) {
  CKnownFiles files;
  files.Reserve(database.get_doccount());
  CFileStamp stamp;
  std::string_view path;
  for (auto it = database.valuestream_begin(kSlotStamp); it != database.valuestream_end(kSlotStamp); ++it) {
    // The decoded path is a view into this string, which must therefore live until Add has
    // returned.
    std::string value = *it;
    if (DecodeStamp(value, stamp, path)) files.Add(path, stamp);
  }
  return files;
}

CCandidateMap FindCandidates(const Xapian::Database& database, const CCandidateQuery& query,
                             CMatchedMembers* members) {
  CCandidateMap found;
  Xapian::Enquire enquire(database);
  enquire.set_query(AskedQuery(query));
  // Ranking is of no use here, so no weights are worked out and matches come in document order.
  // Asking for as many as the database has documents leaves none out.
  enquire.set_weighting_scheme(Xapian::BoolWeight());
  enquire.set_docid_order(Xapian::Enquire::ASCENDING);
  Xapian::MSet matches = enquire.get_mset(0, database.get_doccount());
  for (auto it = matches.begin(); it != matches.end(); ++it) {
    Xapian::Document document = it.get_document();
    // The entry is made, with 0, even when only a member matched, so the archive still becomes a
    // candidate. The number is filled in only for a file's own document that says how its text was
    // read.
    Xapian::docid& own = found[document.get_value(kSlotFoundFile)];
    if (!document.get_value(kSlotChain).empty()) {
      if (members) members->insert(*it);
    } else if (!document.get_value(kSlotReadAs).empty()) {
      own = *it;
    }
  }
  return found;
}

std::shared_ptr<const CStoredText> StoredTextOf(const Xapian::Document& document) {
  return StoredTextOf(document.get_value(kSlotReadAs), CompressedTextOf(document));
}

std::string CompressedTextOf(const Xapian::Document& document) {
  std::string data = document.get_data();
  if (!data.empty()) return data;
  CKeptRecord record;
  return DecodeKeptRecord(document.get_value(kSlotKeptRecord), record) ? std::move(record.compressed) : std::string();
}

std::shared_ptr<const CStoredText> StoredTextOf(const std::string& readAsValue, std::string compressed) {
  CReadAs readAs;
  // A document without a read-as value ends here, since an empty string does not decode.
  if (!DecodeReadAs(readAsValue, readAs)) return nullptr;
  return std::make_shared<CCompressedText>(readAs, std::move(compressed));
}

// Works on steps in place: those to keep are moved to the front and the rest cut off at the end.
// After a false result steps may be half changed and must not be used.
bool StoredArchiveOf(const Xapian::Database& database, const std::string& path, const CMatchedMembers& matched,
                     const CFileScan& members, CStoredArchive& steps) {
  std::string id = PathTerm(kIdPrefix, path);
  Xapian::PostingIterator own = database.postlist_begin(id);
  if (own == database.postlist_end(id) || !DecodeArchiveRecord(database.get_document(*own).get_value(kSlotArchive), steps))
    return false;
  const CScanConditions& conditions = members.Conditions();
  bool dated = conditions.dateFrom || conditions.dateTo;
  // True when the record holds anything besides members, such as a message given during reading.
  bool says = std::any_of(steps.begin(), steps.end(),
                          [](const CStoredArchiveStep& step) { return step.kind != CStoredArchiveStep::Kind::kMember; });
  std::string folder(CDFile(path).FolderView());
  auto kept = steps.begin();
  for (CStoredArchiveStep& step : steps) {
    if (step.kind == CStoredArchiveStep::Kind::kMember) {
      // A nested archive's own find data is not kept, so a date filter may
      // pass members that it would not reach; a filtered member spends no
      // budget and meets no damage, so what was said may not be said.
      if (dated && std::count(step.name.begin(), step.name.end(), '>') > 1) return false;
      if (!members.Filter(step.found)) {
        if (says) return false;
        continue;
      }
      // This has to be the same name AddText gave the member, or its document is not found.
      std::string memberId = PathTerm(kIdPrefix, folder + step.name);
      Xapian::PostingIterator it = database.postlist_begin(memberId);
      // The record names a member the index has no document for, so the record cannot be relied on
      // and the archive is read.
      if (it == database.postlist_end(memberId)) return false;
      // The query cannot match in this member, so its step is dropped.
      if (!matched.count(*it)) continue;
      step.stored = StoredTextOf(database.get_document(*it));
      if (!step.stored) return false;
    }
    // Until a step has been dropped both are the same element, and moving it onto itself could
    // empty it. With steps A, B, C and B dropped, A stays and C moves to the second place.
    if (&*kept != &step) *kept = std::move(step);
    ++kept;
  }
  steps.erase(kept, steps.end());
  return true;
}

}  // namespace kindex
