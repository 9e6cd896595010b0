// A PDF file held whole in memory: its cross-reference entries, its trailer
// and its objects, parsed in place from the buffer when first asked for and
// kept for the life of the document. Streams are decoded (and decrypted) on
// demand; only decoded data is copied.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "voranaocx/pdf/pdf_value.h"

namespace voranaocx::pdf {

struct XrefEntry {
  char kind = 0;        // 'n' at a byte offset, 'c' in an object stream, 0 free or unknown
  uint64_t first = 0;   // offset, or the object stream's number
  uint32_t second = 0;  // generation, or the index in the object stream
};

struct Trailer {
  uint32_t size = 0;
  uint32_t info = 0;
  uint32_t root = 0;
  uint32_t encrypt = 0;
  bool encrypted = false;
  std::string id[2];
};

struct PdfObject {
  uint32_t number = 0;
  uint32_t gen = 0;
  Value value;
  bool isStream = false;
  size_t rawStart = 0;
  size_t rawLength = 0;
  bool decoded = false;
  std::string data;                                      // decoded stream data
  std::vector<std::pair<uint32_t, size_t>> streamIndex;  // object stream: number and offset of each member
  bool processed = false;                                // content stream already extracted
};

// Decrypts stream data in place; returns the new length.
class StreamDecryptor {
 public:
  virtual ~StreamDecryptor() = default;
  virtual size_t Decrypt(char* data, size_t length, uint32_t number, uint32_t gen) = 0;
};

class Document {
 public:
  // Object numbers above this are refused whatever the file declares. The
  // table is sparse, so a high number costs nothing, and it never holds more
  // entries than the file has bytes: no file holds more objects than that, so
  // cross-reference data listing more lies and the rest is dropped.
  static constexpr uint32_t kMaxObjects = 1u << 23;

  // No stream decodes to more than this, and a document decodes at most
  // kDecodeBudget bytes in all, so a small hostile file cannot exhaust memory.
  static constexpr size_t kMaxStreamBytes = 64u << 20;
  static constexpr size_t kDecodeBudget = 1u << 30;

  explicit Document(std::string bytes) : bytes_(std::move(bytes)) {}

  std::string_view Bytes() const { return bytes_; }
  // The entry of number; kind 0 when it has none.
  XrefEntry Entry(uint32_t number) const;
  // The numbers whose entries have this kind, ascending.
  std::vector<uint32_t> NumbersOfKind(char kind) const;
  Trailer& TrailerRecord() { return trailer_; }
  const Trailer& TrailerRecord() const { return trailer_; }
  void SetDecryptor(StreamDecryptor* decryptor) { decryptor_ = decryptor; }

  // Stores an entry unless a newer section already gave one for number
  // (free entries are not stored: an older section may still give one).
  void SetEntry(uint32_t number, const XrefEntry& entry);
  // The object with this number, loaded once; nullptr when it is missing,
  // damaged, or being loaded (a reference cycle).
  PdfObject* Load(uint32_t number);
  // The value itself, or the value it refers to (followed a bounded number of
  // times); nullptr for a missing object.
  const Value* Resolve(const Value* value);
  // A stream's decoded bytes (empty for no stream, an unsupported filter or a
  // failing decoder).
  const std::string& StreamData(PdfObject& object);
  // Frees a stream's decoded bytes once they were used; asked for again,
  // they are decoded again.
  void Release(PdfObject& object);

  // Drops every entry and loaded object, for a rebuild of the entries.
  void ForgetObjects();
  // An object stream's members: object number and offset in its data.
  const std::vector<std::pair<uint32_t, size_t>>& ObjectStreamIndex(PdfObject& stream);

  // Parses the object "number gen obj ..." at offset (number 0 accepts any).
  std::unique_ptr<PdfObject> ParseObjectAt(size_t offset, uint32_t number);

 private:
  std::unique_ptr<PdfObject> LoadFromObjectStream(uint32_t number, const XrefEntry& entry);
  void IndexObjectStream(PdfObject& stream);
  void LocateStreamData(Lexer& lexer, PdfObject& object);
  size_t DeclaredLength(const PdfObject& object);
  void Decode(PdfObject& object);

  struct Slot {
    XrefEntry entry;
    std::unique_ptr<PdfObject> object;
    uint8_t state = 0;  // 0 not tried, 1 loading, 2 done
  };

  std::string bytes_;
  std::unordered_map<uint32_t, Slot> slots_;  // only numbers with an entry
  Trailer trailer_;
  StreamDecryptor* decryptor_ = nullptr;
  size_t decodedSoFar_ = 0;
};

}  // namespace voranaocx::pdf
