#include "kelpra/index/index_reading.h"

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

Xapian::Query AskedQuery(const CCandidateQuery& query) {
  return Xapian::Query(Xapian::Query::OP_OR, query.everything ? Xapian::Query::MatchAll : query.query,
                       Xapian::Query(std::string(kAlwaysCandidate)));
}

CStampMap ReadStamps(const Xapian::Database& database) {
  CStampMap stamps;
  stamps.reserve(database.get_doccount());
  CFileStamp stamp;
  std::string path;
  for (auto it = database.valuestream_begin(kSlotStamp); it != database.valuestream_end(kSlotStamp); ++it)
    if (DecodeStamp(*it, stamp, path)) stamps.emplace(std::move(path), stamp);
  return stamps;
}

CCandidateMap FindCandidates(const Xapian::Database& database, const CCandidateQuery& query) {
  CCandidateMap found;
  Xapian::Enquire enquire(database);
  enquire.set_query(AskedQuery(query));
  enquire.set_weighting_scheme(Xapian::BoolWeight());
  enquire.set_docid_order(Xapian::Enquire::ASCENDING);
  Xapian::MSet matches = enquire.get_mset(0, database.get_doccount());
  for (auto it = matches.begin(); it != matches.end(); ++it) {
    Xapian::Document document = it.get_document();
    Xapian::docid& own = found[document.get_value(kSlotFoundFile)];
    if (document.get_value(kSlotChain).empty() && !document.get_value(kSlotReadAs).empty()) own = *it;
  }
  return found;
}

std::shared_ptr<const CStoredText> StoredTextOf(const Xapian::Document& document) {
  CReadAs readAs;
  if (!DecodeReadAs(document.get_value(kSlotReadAs), readAs)) return nullptr;
  return std::make_shared<CCompressedText>(readAs, document.get_data());
}

}  // namespace kindex
