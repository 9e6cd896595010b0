/*
 * Fills a Document's entries and Trailer in one of two ways. ReadCrossReference takes an offset,
 * normally the one FindStartXref gives, and walks the chain of sections, where SectionReader
 * passes entries to SetEntry and trailer values to MergeTrailer. RebuildCrossReference ignores
 * those sections and scans the bytes for objects, after which AddObjectStreamMembers adds what
 * lies inside object streams. Both ways hand over the newest data first, because MergeTrailer
 * leaves a field alone once it is filled.
 */
#include "voranaocx/pdf/xref_reader.h"

#include <set>

namespace voranaocx::pdf {

namespace {
constexpr int kMaxSections = 256;

bool IsNonNegativeInteger(const Token& t) { return t.kind == TokenKind::kNumber && t.integer && t.number >= 0; }

// Object 0 heads the free list, so 0 can stand for "none" here. A plain number is taken as well as
// a reference.
uint32_t ObjectNumberOf(const Value* v) {
  if (!v) return 0;
  if (v->Is(Value::Kind::kRef)) return v->ref;
  if (v->Is(Value::Kind::kNumber) && v->number > 0 && v->number < Document::kMaxObjects) return static_cast<uint32_t>(v->number);
  return 0;
}

// Takes the trailer values this section gives that no newer one gave.
// Returns the /Prev offset, or 0.
uint64_t MergeTrailer(Document& document, const Value& dict) {
  Trailer& t = document.TrailerRecord();
  const double size = dict.NumberOr("Size", 0);
  if (t.size == 0 && size > 0) t.size = size < Document::kMaxObjects ? static_cast<uint32_t>(size) : Document::kMaxObjects;
  if (t.info == 0) t.info = ObjectNumberOf(dict.Get("Info"));
  if (t.root == 0) t.root = ObjectNumberOf(dict.Get("Root"));
  // An /Encrypt dictionary written directly in the trailer has no object number, so encrypt stays
  // 0 and encrypted alone records that the document is encrypted.
  if (t.encrypt == 0 && dict.Get("Encrypt")) {
    t.encrypt = ObjectNumberOf(dict.Get("Encrypt"));
    t.encrypted = true;
  }
  const Value* id = dict.Get("ID");
  if (t.id[0].empty() && id && id->Is(Value::Kind::kArray))
    for (size_t k = 0; k < 2 && k < id->items.size(); ++k)
      if (id->items[k].Is(Value::Kind::kString)) t.id[k] = id->items[k].text;
  const double prev = dict.NumberOr("Prev", 0);
  return ToIndex(prev, UINT64_MAX >> 1);
}

class SectionReader {
 public:
  explicit SectionReader(Document& document) : document_(document) {}

  // The walk ends at offset 0, at an offset past the end, at one already visited (a /Prev loop) or
  // after kMaxSections sections. All of these give kRead and keep the entries set so far; a stream
  // that ReadStream rejects gives kBrokenStream.
  XrefStatus ReadChain(size_t offset) {
    std::set<uint64_t> seen;
    uint64_t next = offset;
    while (next != 0 && seen.size() < kMaxSections && seen.insert(next).second) {
      if (next >= document_.Bytes().size()) break;
      Lexer lexer(document_.Bytes(), static_cast<size_t>(next));
      const Token first = lexer.Peek();
      if (first.kind == TokenKind::kKeyword && first.text == "xref") {
        lexer.Next();
        next = ReadTable(lexer);
      } else if (!ReadStream(static_cast<size_t>(next), next)) {
        return XrefStatus::kBrokenStream;
      }
    }
    return XrefStatus::kRead;
  }

 private:
  // Subsections of "offset gen n|f" lines up to "trailer", then the trailer.
  uint64_t ReadTable(Lexer& lexer) {
    const size_t size = document_.Bytes().size();
    for (;;) {
      Token start = lexer.Next();
      if (!IsNonNegativeInteger(start)) {
        if (start.kind == TokenKind::kKeyword && start.text == "trailer") break;
        return 0;
      }
      Token count = lexer.Next();
      if (!IsNonNegativeInteger(count)) return 0;
      // Each line takes at least 6 bytes: a count beyond that is a lie.
      const double lines = std::min(count.number, static_cast<double>(size / 6 + 1));
      for (double k = 0; k < lines; ++k) {
        Token offset = lexer.Next();
        Token gen = lexer.Next();
        Token use = lexer.Next();
        if (!IsNonNegativeInteger(offset) || !IsNonNegativeInteger(gen) || use.kind != TokenKind::kKeyword) return 0;
        const double number = start.number + k;
        // The line's three tokens are already consumed, so skipping a number that is too large
        // keeps the next line aligned.
        if (number >= Document::kMaxObjects) continue;
        XrefEntry entry;
        // A free line is still passed on, with a default entry, so that a deletion in a newer
        // section reaches SetEntry before an older section's offset for the same object.
        if (use.text == "n") {
          entry.kind = 'n';
          entry.first = ToIndex(offset.number, UINT64_MAX >> 1);
          entry.second = static_cast<uint32_t>(std::min(gen.number, 65535.0));
        }
        document_.SetEntry(static_cast<uint32_t>(number), entry);
      }
    }
    Value trailer = ParseValue(lexer);
    if (!trailer.Is(Value::Kind::kDict)) return 0;
    const uint64_t prev = MergeTrailer(document_, trailer);
    // A hybrid file keeps its newer objects in a cross-reference stream.
    const double stream = trailer.NumberOr("XRefStm", 0);
    // The stream is read after the table's own entries and trailer, which therefore come first.
    // Its /Prev is dropped because the chain goes on from the table's trailer, and a failure here
    // does not end the chain.
    uint64_t ignored = 0;
    if (stream > 0 && stream < static_cast<double>(size)) ReadStream(static_cast<size_t>(stream), ignored);
    return prev;
  }

  bool ReadStream(size_t offset, uint64_t& prev) {
    std::unique_ptr<PdfObject> object = document_.ParseObjectAt(offset, 0);
    if (!object || !object->isStream) return false;
    const Value& dict = object->value;
    const Value* w = dict.Get("W");
    if (!w || !w->Is(Value::Kind::kArray) || w->items.size() < 3) return false;
    int widths[3];
    for (int k = 0; k < 3; ++k) {
      const Value& item = w->items[k];
      // At most 8 bytes, so that a field fits in 64 bits.
      if (!item.Is(Value::Kind::kNumber) || item.number < 0 || item.number > 8) return false;
      widths[k] = static_cast<int>(item.number);
    }
    const size_t row = static_cast<size_t>(widths[0] + widths[1] + widths[2]);
    if (row == 0) return false;
    // Merged after the checks on /W, so a stream rejected by them leaves the trailer and prev
    // untouched.
    prev = MergeTrailer(document_, dict);
    const std::string& data = document_.StreamData(*object);
    std::vector<std::pair<double, double>> runs;
    // Pairs of first number and count: [0 3 10 2] covers objects 0 to 2, then 10 and 11. Without
    // /Index there is one run from 0 to /Size.
    const Value* index = dict.Get("Index");
    if (index && index->Is(Value::Kind::kArray)) {
      for (size_t k = 0; k + 1 < index->items.size(); k += 2)
        runs.emplace_back(index->items[k].number, index->items[k + 1].number);
    } else {
      runs.emplace_back(0, dict.NumberOr("Size", 0));
    }
    size_t at = 0;
    for (const auto& [firstNumber, count] : runs) {
      // The position runs on across all runs, and a skipped number still uses up its row. A
      // partial row at the end of the data is not read.
      for (double k = 0; k < count && at + row <= data.size(); ++k, at += row) {
        const double number = firstNumber + k;
        if (number < 0 || number >= Document::kMaxObjects) continue;
        uint64_t fields[3];
        size_t p = at;
        for (int f = 0; f < 3; ++f) {
          fields[f] = 0;
          for (int b = 0; b < widths[f]; ++b) fields[f] = fields[f] << 8 | static_cast<unsigned char>(data[p++]);
        }
        // A type field of width 0 is absent from the rows, and its default is type 1, an object at
        // a file offset.
        if (widths[0] == 0) fields[0] = 1;
        XrefEntry entry;
        // Type 1 holds an offset and a generation; type 2 holds the number of the containing
        // object stream and the index within it. Other types, free ones included, give a default
        // entry.
        if (fields[0] == 1 || fields[0] == 2) {
          entry.kind = fields[0] == 1 ? 'n' : 'c';
          entry.first = fields[1];
          entry.second = static_cast<uint32_t>(std::min<uint64_t>(fields[2], UINT32_MAX));
        }
        document_.SetEntry(static_cast<uint32_t>(number), entry);
      }
    }
    return true;
  }

  Document& document_;
};

}  // namespace

size_t FindStartXref(std::string_view bytes) {
  // Keeps the subtraction below from wrapping. Searching from size - 10 leaves at least one byte
  // after the nine of "startxref".
  if (bytes.size() < 10) return SIZE_MAX;
  const size_t at = bytes.rfind("startxref", bytes.size() - 10);
  if (at == std::string_view::npos) return SIZE_MAX;
  Lexer lexer(bytes, at + 9);
  Token offset = lexer.Next();
  if (!IsNonNegativeInteger(offset) || offset.number >= static_cast<double>(bytes.size())) return SIZE_MAX;
  return static_cast<size_t>(offset.number);
}

XrefStatus ReadCrossReference(Document& document, size_t offset) {
  // The offset must be SIZE_MAX or lie inside the file, as FindStartXref ensures, since the byte
  // is read without a range check.
  if (offset == SIZE_MAX || document.Bytes()[offset] == '\0') return XrefStatus::kNone;
  return SectionReader(document).ReadChain(offset);
}

bool RootLoads(Document& document) {
  const Trailer& t = document.TrailerRecord();
  PdfObject* root = t.root ? document.Load(t.root) : nullptr;
  return root && root->value.Is(Value::Kind::kDict);
}

bool RebuildCrossReference(Document& document) {
  const std::string_view bytes = document.Bytes();
  std::vector<std::pair<uint32_t, size_t>> found;
  for (size_t at = bytes.find("obj"); at != std::string_view::npos; at = bytes.find("obj", at + 3)) {
    if (at + 3 < bytes.size() && IsPdfRegular(static_cast<unsigned char>(bytes[at + 3]))) continue;
    // Back over "num gen ": digits, white space, digits, white space.
    size_t p = at;
    auto skipBack = [&](auto pred) {
      const size_t from = p;
      while (p > 0 && pred(static_cast<unsigned char>(bytes[p - 1]))) --p;
      return p < from;
    };
    auto isDigit = [](unsigned char c) { return c >= '0' && c <= '9'; };
    // Runs backwards, each step moving p and needing at least one character. For "12 0 obj" at the
    // start of a file, p goes from 5 to 4, 3, 2 and 0, the offset of "12". "endobj" fails at the
    // first step, having no white space before "obj".
    if (!skipBack(IsPdfWhite) || !skipBack(isDigit) || !skipBack(IsPdfWhite) || !skipBack(isDigit)) continue;
    Lexer lexer(bytes, p);
    Token num = lexer.Next();
    if (IsNonNegativeInteger(num) && num.number < Document::kMaxObjects) found.emplace_back(static_cast<uint32_t>(num.number), p);
  }
  // Returns before anything is forgotten, so a scan without result leaves the document as it was.
  if (found.empty()) return false;
  // Later definitions win, as an incremental update would have them.
  document.ForgetObjects();
  for (auto it = found.rbegin(); it != found.rend(); ++it) document.SetEntry(it->first, XrefEntry{'n', it->second, 0});
  Trailer& t = document.TrailerRecord();
  // Cleared so that MergeTrailer can take a root again; the other trailer fields keep what an
  // earlier read gave. The loop goes back from the last trailer until one names a root.
  t.root = 0;
  for (size_t at = bytes.rfind("trailer"); at != std::string_view::npos && t.root == 0;
       at = at == 0 ? std::string_view::npos : bytes.rfind("trailer", at - 1)) {
    Lexer lexer(bytes, at + 7);
    Value dict = ParseValue(lexer);
    if (dict.Is(Value::Kind::kDict)) MergeTrailer(document, dict);
  }
  // A root named by a trailer is accepted at once only if the scan found that object.
  if (t.root && document.Entry(t.root).kind == 'n') return true;
  // No trailer names it: the last catalog in the file is the root.
  for (auto it = found.rbegin(); it != found.rend(); ++it) {
    PdfObject* object = document.Load(it->first);
    const Value* type = object ? object->value.Get("Type") : nullptr;
    if (type && type->IsName("Catalog")) {
      t.root = it->first;
      return true;
    }
  }
  // A root the scan did not find is kept when no catalog turns up: it may be a member of an object
  // stream, which AddObjectStreamMembers adds later.
  return t.root != 0;
}

void AddObjectStreamMembers(Document& document) {
  for (uint32_t number : document.NumbersOfKind('n')) {
    if (number == 0) continue;  // always the head of the free list
    PdfObject* object = document.Load(number);
    const Value* type = object && object->isStream ? object->value.Get("Type") : nullptr;
    if (!type || !type->IsName("ObjStm")) continue;
    const auto& members = document.ObjectStreamIndex(*object);
    // The position in the index becomes the entry's second field: if stream 7 lists objects 20 and
    // 21, they get {'c', 7, 0} and {'c', 7, 1}.
    for (size_t k = 0; k < members.size(); ++k)
      document.SetEntry(members[k].first, XrefEntry{'c', number, static_cast<uint32_t>(k)});
  }
}

}  // namespace voranaocx::pdf
