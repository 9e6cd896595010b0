// An indexed dive over index sources: they are opened as one sharded
// Xapian database, asked once for the candidates of the dive's keyword, and
// the candidates' stored texts go to the dive as found files named as their
// source names them. A source that does not answer, at the start or later,
// is named and passed over; the others still give their files.
#pragma once

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include <xapian.h>

#include "kelpra/dive/file_spec.h"
#include "kelpra/dive/stored_files.h"
#include "kelpra/index/candidate_query.h"
#include "kelpra/index/sources/index_source.h"

namespace kindex {

struct CSourceDiveSetup {
  std::vector<CIndexSource> sources;
  CCandidateQuery query;
  // Shown paths ("fs1:/srv/share/docs/") the dive keeps to; none: all.
  std::vector<std::string> areas;
  std::string fileTypes = "*.*";  // ';' list of the found files' (and members') names
  bool archives = true;           // archive members are searched
  unsigned timeoutMs = 10000;
};

class CSourceDive : public CStoredFiles {
 public:
  explicit CSourceDive(CSourceDiveSetup setup);
  ~CSourceDive() override;

  // Opens the sources (the first Next does it otherwise) and says when
  // each was refreshed, or that it does not answer.
  void Open(const SayFn& say);
  bool Next(CStoredFile& file, const SayFn& say) override;
  // How many sources gave their candidates.
  int Answered() const;

 private:
  struct Source;
  struct Candidate;

  void SayRefreshed(Source& source, const SayFn& say);
  void FindCandidates(const SayFn& say);
  // After an error of the sharded database: opens every source again and
  // drops the ones that no longer answer. False when every one still
  // answers (the error was another).
  bool DropSilentSources(const SayFn& say);
  void Drop(Source& source, const std::string& why, const SayFn& say);
  // The documents of every query that keep no text to search.
  static std::unordered_set<Xapian::docid> UnstoredDocuments(const Xapian::Database& sharded);
  // unstored: the document is among those.
  void TakeDocument(size_t source, const Xapian::Document& document, bool unstored, const SayFn& say);
  bool Wanted(const std::string& foundFile, const std::string& chain) const;
  Xapian::Database Sharded();

  CSourceDiveSetup setup_;
  CDFileSpec types_;
  std::vector<Source> sources_;
  std::vector<size_t> shards_;  // the sharded database's shards: indexes into sources_
  std::vector<Candidate> candidates_;
  size_t next_ = 0;
  bool opened_ = false;
  bool searched_ = false;
};

}  // namespace kindex
