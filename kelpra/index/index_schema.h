// How the index keeps a file: one Xapian document per file read and per
// archive member read. A found file's document (its "stamp" says which size,
// modification time and inode it was read at) and its members' documents
// share the found file's path term, so a changed file's documents go at once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kindex {

// Value slots.
enum : unsigned {
  kSlotFoundFile = 0,  // the found file's path
  kSlotStamp = 1,      // only on a found file's own document: its stamp and path
  kSlotChain = 2,      // an archive member's display chain
  kSlotReadAs = 3,     // how a kept text was read: on texts kept whole
  kSlotArchive = 4,    // on a found archive's own document: what reading it gave
  kSlotKeptRecord = 5, // on a kept text: the text with what a dive needs (kept_record.h)
};

// Term prefixes: Q the document's own name (a path, or a path with its
// member chain), P the found file it belongs to, X a text too long to
// index: a candidate of every query.
constexpr std::string_view kIdPrefix = "Q";
constexpr std::string_view kFoundFilePrefix = "P";
constexpr std::string_view kAlwaysCandidate = "XALL";
// Metadata keys: the trees indexed, how files were read, and the folders'
// modification times at the last refresh.
constexpr std::string_view kTreeKeyPrefix = "tree:";
constexpr std::string_view kReadingKey = "reading";
constexpr std::string_view kFoldersKey = "folders";

// A term naming a path: the path itself while Xapian's term length allows,
// else its start and a hash of the whole.
std::string PathTerm(std::string_view prefix, std::string_view path);

struct CFileStamp {
  int64_t size = 0;
  int64_t mtime = 0;
  uint64_t inode = 0;
  bool operator==(const CFileStamp&) const = default;
};

// A found file's stamp value: the stamp, then the path, so that the stamps
// of every file come from one value stream.
std::string EncodeStamp(const CFileStamp& stamp, std::string_view path);
bool DecodeStamp(std::string_view text, CFileStamp& stamp, std::string& path);
// The same with the path left in text.
bool DecodeStamp(std::string_view text, CFileStamp& stamp, std::string_view& path);

// The converter a text was read through (its kind, 0 for none) and the
// label it gave.
struct CReadAs {
  int converterKind = 0;
  std::string codeLabel;
};

std::string EncodeReadAs(const CReadAs& readAs);
bool DecodeReadAs(std::string_view text, CReadAs& readAs);

}  // namespace kindex
