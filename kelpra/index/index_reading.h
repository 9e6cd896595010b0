// What a dive asks of the index, over any Xapian::Database that holds it:
// a local folder, a remote server, or several shards added together. Every
// answer comes from the documents' terms, values and data, which a remote
// database returns as a local one does.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include <xapian.h>

#include "kelpra/dive/stored_archive.h"
#include "kelpra/dive/stored_text.h"
#include "kelpra/index/candidate_query.h"
#include "kelpra/index/index_schema.h"
#include "kelpra/index/known_files.h"

class CFileScan;

namespace kindex {

// The found files a query may find something in, each with its own text's
// document when that one matched and keeps its text (else 0).
using CCandidateMap = std::unordered_map<std::string, Xapian::docid>;
// The archive members' documents a query may find something in.
using CMatchedMembers = std::unordered_set<Xapian::docid>;

// The query that finds every document a dive may find something in: the
// candidate query's matches and the texts too long to index.
Xapian::Query AskedQuery(const CCandidateQuery& query);
// Every found file with the stamp it was read at.
CStampMap ReadStamps(const Xapian::Database& database);
// The same, for looking up.
CKnownFiles ReadKnownFiles(const Xapian::Database& database);
CCandidateMap FindCandidates(const Xapian::Database& database, const CCandidateQuery& query,
                             CMatchedMembers* members = nullptr);
// The text a document keeps, as the dive reads it; none when it keeps none
// (too long to index, or its reading met an error).
std::shared_ptr<const CStoredText> StoredTextOf(const Xapian::Document& document);
// A document's compressed text: its data, where indexes made before kept
// it, else its kept record's.
std::string CompressedTextOf(const Xapian::Document& document);
// The same from a kept record's fields: how it was read and the stored bytes.
std::shared_ptr<const CStoredText> StoredTextOf(const std::string& readAsValue, std::string compressed);
// The steps reading the found archive at path gave, for a dive that filters
// members by members: those matched and passing, with their texts, and
// what was said. False when the index keeps none, or when filtering could
// change what the reading would meet (the archive is then read).
bool StoredArchiveOf(const Xapian::Database& database, const std::string& path, const CMatchedMembers& matched,
                     const CFileScan& members, CStoredArchive& steps);

}  // namespace kindex
