// The index database: what it knows of the found files, the candidates of a
// query, the trees it holds; and, opened for writing, the way files and
// members go in and out. Xapian does the storing.
#pragma once

#include <deque>
#include <future>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <xapian.h>

#include "kelpra/index/candidate_query.h"
#include "kelpra/index/document_builder.h"
#include "kelpra/index/folder_stamps.h"
#include "kelpra/index/index_reading.h"
#include "kelpra/index/index_schema.h"

namespace kindex {

struct CTreeRecord {
  std::string path;  // a folder, with its trailing '/'
  int64_t files = 0;
  int64_t refreshed = 0;  // seconds since 1970
};

// Reading side; also the base of the writer.
class CIndexDatabase {
 public:
  // Throws Xapian::Error when the folder holds no database.
  explicit CIndexDatabase(const std::string& folder);
  // Any database of this layout: a remote one, or several opened as one.
  explicit CIndexDatabase(Xapian::Database database) : readable_(std::move(database)) {}
  virtual ~CIndexDatabase() = default;

  // Every found file with the stamp it was read at.
  CStampMap Stamps() const { return ReadStamps(database()); }
  CKnownFiles KnownFiles() const { return ReadKnownFiles(database()); }
  // The found files whose text, or one of whose members' texts, the query
  // matches.
  CCandidateMap Candidates(const CCandidateQuery& query, CMatchedMembers* members = nullptr) const {
    return FindCandidates(database(), query, members);
  }
  std::vector<CTreeRecord> Trees() const;
  // How files were read when they went in (the document switches): a dive
  // that reads them otherwise cannot go by their texts.
  std::string Reading() const { return database().get_metadata(std::string(kReadingKey)); }
  CFolderStamps FolderStamps() const { return DecodeFolderStamps(database().get_metadata(std::string(kFoldersKey))); }
  // The stored text of a document by its name: a path, or a member chain.
  bool StoredText(const std::string& name, std::string& text) const;
  // Sees what was committed since it was opened.
  void Reopen() { readable_.reopen(); }
  // What a dive reads the index through.
  virtual const Xapian::Database& database() const { return readable_; }

 protected:
  CIndexDatabase() = default;

 private:
  Xapian::Database readable_;
};

class CIndexWriter : public CIndexDatabase {
 public:
  // Creates the folder's database when there is none; throws Xapian::Error.
  explicit CIndexWriter(const std::string& folder);

  // A found file goes in anew: whatever it held before goes.
  void BeginFoundFile(const std::string& path, const CFileStamp& stamp);
  // The text read from the found file itself (chain empty) or from one of
  // its members, and how it was read.
  void AddText(const std::string& chain, std::string_view text, const CReadAs& readAs);
  // The found file begun last is read. archiveRecord: what reading it as an
  // archive gave (EncodeArchiveRecord), empty when it gave no members'
  // texts. alwaysCandidate: a candidate of every query from now on (it met
  // errors, or its record says something); without a record it is then
  // always read from the file.
  void EndFoundFile(const std::string& archiveRecord, bool alwaysCandidate);
  // The found file begun last goes, with what was read of it.
  void AbandonFoundFile();
  void RemoveFoundFile(const std::string& path);
  // The found file is a candidate of every query from now on, and always
  // read from the file.
  void MarkAlwaysRead(const std::string& path);
  void SetTree(const CTreeRecord& tree);
  void SetReading(const std::string& reading);
  void SetFolderStamps(const CFolderStamps& stamps);
  // Every found file and folder goes (the trees stay).
  void RemoveAll();
  // Commits at a batch's end and at the end: a killed run keeps the index
  // as it was at the last commit.
  void CommitIfDue();
  void Commit();

  const Xapian::Database& database() const override { return writable_; }

 private:
  // A text being made into its document.
  struct CBuilding {
    std::string id;  // the document's own term
    size_t bytes = 0;
    std::future<Xapian::Document> document;
  };

  Xapian::Document NewDocument(const std::string& name) const;
  // Writes the documents built so far, waiting for more while over keep
  // bytes of texts are being built.
  void WriteBuilt(size_t keep);

  Xapian::WritableDatabase writable_;
  CDocumentBuilder builder_;
  std::deque<CBuilding> building_;
  size_t buildingBytes_ = 0;
  std::string foundFile_;  // begun and not ended
  CFileStamp stamp_;
  bool ownText_ = false;  // the found file's own text was added
  size_t pendingBytes_ = 0;
  int pendingFiles_ = 0;
};

}  // namespace kindex
