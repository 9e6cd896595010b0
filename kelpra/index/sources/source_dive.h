// An indexed dive over index sources: they are opened as one sharded
// Xapian database, asked once for the candidates of the dive's keyword, and
// the candidates' stored texts go to the dive as found files named as their
// source names them. A source that does not answer, at the start or later,
// is named and passed over; the others still give their files.
#pragma once

#include <memory>
#include <semaphore>
#include <string>
#include <unordered_set>
#include <vector>

#include <xapian.h>

#include "kelpra/dive/file_spec.h"
#include "kelpra/dive/stored_files.h"
#include "kelpra/index/candidate_query.h"
#include "kelpra/index/index_database.h"
#include "kelpra/index/kept_record.h"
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
  // Matches the sources answer with at once: a page of their kept texts.
  unsigned answerPage = 32768;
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
  struct Source {
    CIndexSource spec;
    Xapian::Database database;
    bool answering = false;
    std::string openError;  // why it did not answer
    std::vector<CTreeRecord> trees;
  };
  struct Candidate {
    std::string shown;  // the found file as the source names it
    std::string chain;
    size_t source = 0;
    Xapian::docid order = 0;
    platform::FindData found;
    std::shared_ptr<const CStoredText> stored;  // expanded when the dive reaches it
  };

  // Opens source and reads what it says of its trees; on a thread of its own.
  void OpenSource(Source& source) const;
  // How many connections fetch this many of source's documents soonest.
  size_t ConnectionsFor(const Source& source, size_t documents) const;
  static bool StartsAProgram(const Source& source) { return source.spec.kind == CIndexSource::Kind::kSsh; }
  void FindCandidates(const SayFn& say);
  // After an error of the sharded database: opens every source again and
  // drops the ones that no longer answer. False when every one still
  // answers (the error was another).
  bool DropSilentSources(const SayFn& say);
  void Drop(Source& source, const std::string& why, const SayFn& say);
  // One source's documents fetched on one connection, on a thread of its
  // own: what they gave, the texts the server does not keep, an error.
  struct Slice {
    size_t source = 0;
    bool ownConnection = false;  // the source's connection, else a new one
    std::vector<std::pair<Xapian::docid, bool>> documents;  // the source's number, whether it may keep no text
    std::vector<Candidate> taken;
    std::vector<std::string> unstoredNames;
    std::string error;
  };
  // The candidates of the query, as slices; throws Xapian::Error.
  std::vector<Slice> Matches(const Xapian::Database& sharded) const;
  void Fetch(std::vector<Slice>& slices) const;
  static constexpr std::ptrdiff_t kOpeningAtOnce = 4;  // connections asked of one source at once
  Xapian::Database SliceConnection(const Slice& slice, std::counting_semaphore<kOpeningAtOnce>& opening) const;
  void FetchSlice(Slice& slice, std::counting_semaphore<kOpeningAtOnce>& opening) const;
  void Take(Slice& slice, const Xapian::Document& document, bool mayBeUnstored) const;
  // The same from a document's kept record, or from its own values and data.
  void Take(Slice& slice, CKeptRecord record, Xapian::docid order, bool mayBeUnstored) const;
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
