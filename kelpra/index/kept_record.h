// A kept text with what a dive needs of its document, in one value: a query
// to a remote database answers with one value of every match (its sort
// key), where each document's own data and values cost an exchange apiece,
// so a dive over a distant server asks for this value with the query.
#pragma once

#include <string>
#include <string_view>

namespace kindex {

struct CKeptRecord {
  std::string foundFile;   // the found file's path
  std::string chain;       // an archive member's display chain, or empty
  std::string readAs;      // how the text was read (EncodeReadAs)
  std::string stamp;       // the found file's stamp value, on its own text
  std::string compressed;  // the text as the index stores it
};

std::string EncodeKeptRecord(const CKeptRecord& record);
// False when text is no such record (a server's value is not trusted).
bool DecodeKeptRecord(std::string_view text, CKeptRecord& record);

}  // namespace kindex
