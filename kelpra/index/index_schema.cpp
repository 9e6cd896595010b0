/*
 * Defines how paths become terms and how stamps and reading details are written as values.
 * Encoders and decoders must change together, and stored data depends on both: a new format needs
 * the index to be read anew.
 */
#include "kelpra/index/index_schema.h"

#include <charconv>
#include <cstdio>
#include <cinttypes>

#include "kelpra/dive/text_converter.h"

namespace kindex {
namespace {

constexpr size_t kLongestPlainTerm = 230;  // Xapian refuses terms over 245 bytes
constexpr size_t kKeptStart = 150;

// The result is part of stored terms, so another hash would leave documents with long paths
// unfindable.
uint64_t Fnv1a(std::string_view text) {
  uint64_t hash = 0xcbf29ce484222325ULL;
  for (unsigned char c : text) hash = (hash ^ c) * 0x100000001b3ULL;
  return hash;
}

}  // namespace

std::string PathTerm(std::string_view prefix, std::string_view path) {
  std::string term(prefix);
  if (prefix.size() + path.size() <= kLongestPlainTerm) return term.append(path);
  char hash[24];
  // A long path keeps its first 150 bytes, then '#', 16 hex digits of hash and 4 of length: 171
  // bytes after the prefix. The hash tells apart paths that start alike.
  std::snprintf(hash, sizeof hash, "#%016" PRIx64 "%04zx", Fnv1a(path), path.size() & 0xFFFF);
  return term.append(path.substr(0, kKeptStart)).append(hash);
}

std::string EncodeStamp(const CFileStamp& stamp, std::string_view path) {
  char text[72];
  // The path comes last so that it may hold spaces, as in "10 1700000000 42 /data/a b.txt".
  std::snprintf(text, sizeof text, "%" PRId64 " %" PRId64 " %" PRIu64 " ", stamp.size, stamp.mtime, stamp.inode);
  return text + std::string(path);
}

bool DecodeStamp(std::string_view text, CFileStamp& stamp, std::string& path) {
  std::string_view view;
  if (!DecodeStamp(text, stamp, view)) return false;
  path.assign(view);
  return true;
}

// The path returned points into text and is valid only as long as text is. On false, stamp may be
// partly filled.
bool DecodeStamp(std::string_view text, CFileStamp& stamp, std::string_view& path) {
  const char* at = text.data();
  const char* end = text.data() + text.size();
  auto number = [&](auto& value) {
    auto [next, error] = std::from_chars(at, end, value);
    // Each number must be followed directly by a space, so a value cut short is refused.
    if (error != std::errc() || next == end || *next != ' ') return false;
    at = next + 1;
    return true;
  };
  if (!number(stamp.size) || !number(stamp.mtime) || !number(stamp.inode) || at == end) return false;
  path = std::string_view(at, static_cast<size_t>(end - at));
  return true;
}

std::string EncodeReadAs(const CReadAs& readAs) { return std::to_string(readAs.converterKind) + " " + readAs.codeLabel; }

bool DecodeReadAs(std::string_view text, CReadAs& readAs) {
  size_t space = text.find(' ');
  if (space == std::string_view::npos) return false;
  // Stays -1 when no number can be read, which the check below refuses.
  int kind = -1;
  std::from_chars(text.data(), text.data() + space, kind);
  if (kind != 0 && kind != CTextConverter::kKanjiCodes && kind != CTextConverter::kDocuments) return false;
  readAs.converterKind = kind;
  readAs.codeLabel.assign(text.substr(space + 1));
  return true;
}

}  // namespace kindex
