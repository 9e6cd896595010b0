/*
 * Packs a kept text and what a dive needs with it into one string, and unpacks it again. Four
 * fields go in behind their lengths, and the compressed text takes the rest, so it may hold any
 * bytes. Both directions must go through the fields in the same order.
 */
#include "kelpra/index/kept_record.h"

#include <charconv>

namespace kindex {
namespace {

// Each field but the last behind its length ("12:"), the text to the end.
void AppendField(std::string& out, std::string_view field) {
  out += std::to_string(field.size());
  out += ':';
  out += field;
}

bool TakeField(std::string_view& text, std::string& field) {
  size_t length = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), length);
  // For "3:abcde" digits is 1 and length 3: the field is "abc", and "de" is left for the next
  // call. An empty field is "0:".
  size_t digits = static_cast<size_t>(end - text.data());
  // One way to write each length: no leading zero.
  if (error != std::errc() || digits == 0 || (digits > 1 && text[0] == '0') || digits >= text.size() ||
      text[digits] != ':' ||
      length > text.size() - digits - 1)
    return false;
  field.assign(text.substr(digits + 1, length));
  text.remove_prefix(digits + 1 + length);
  return true;
}

}  // namespace

std::string EncodeKeptRecord(const CKeptRecord& record) {
  std::string out;
  out.reserve(record.foundFile.size() + record.chain.size() + record.readAs.size() + record.stamp.size() +
              record.compressed.size() + 16);
  for (const std::string* field : {&record.foundFile, &record.chain, &record.readAs, &record.stamp})
    AppendField(out, *field);
  out += record.compressed;
  return out;
}

bool DecodeKeptRecord(std::string_view text, CKeptRecord& record) {
  for (std::string* field : {&record.foundFile, &record.chain, &record.readAs, &record.stamp})
    if (!TakeField(text, *field)) return false;
  record.compressed.assign(text);
  // Chain and stamp may be empty; a record without a path or a reading is refused.
  return !record.foundFile.empty() && !record.readAs.empty();
}

}  // namespace kindex
