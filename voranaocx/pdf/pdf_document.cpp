/*
 * Finds, parses and decodes the objects of a PDF held in one buffer. Load parses an object at its
 * byte offset or out of a decoded object stream, and the slot then owns the result. Parsing a
 * stream only notes where its raw bytes lie; StreamData decrypts and unfilters them on demand.
 * Loading can re-enter itself, since a /Length or an object stream may need another object, and
 * the slot state stops the cycles. Entries must be set newest section first, as SetEntry keeps the
 * first it gets.
 */
#include "voranaocx/pdf/pdf_document.h"

#include <algorithm>

#include "voranaocx/pdf/stream_filters.h"

namespace voranaocx::pdf {

namespace {
// A chain of 16 references is followed to its end; a 17th gives nullptr, which also ends a loop.
constexpr int kMaxReferenceHops = 16;

bool IsNonNegativeInteger(const Token& t) { return t.kind == TokenKind::kNumber && t.integer && t.number >= 0; }
bool IsKeyword(const Token& t, std::string_view word) { return t.kind == TokenKind::kKeyword && t.text == word; }

// The filter names of a stream dictionary, in order.
std::vector<std::string_view> FilterNames(const Value* filter) {
  std::vector<std::string_view> names;
  if (!filter) return names;
  if (filter->Is(Value::Kind::kName)) names.push_back(filter->text);
  // An item that is not a name becomes "?", which matches no filter in Decode, so the stream ends
  // up without data rather than with a step left out.
  if (filter->Is(Value::Kind::kArray))
    for (const Value& item : filter->items)
      names.push_back(item.Is(Value::Kind::kName) ? std::string_view(item.text) : std::string_view("?"));
  return names;
}
}  // namespace

void Document::SetEntry(uint32_t number, const XrefEntry& entry) {
  if (number >= kMaxObjects || entry.kind == 0) return;
  const auto it = slots_.find(number);
  if (it != slots_.end()) return;
  if (slots_.size() >= bytes_.size()) return;
  slots_[number].entry = entry;
}

XrefEntry Document::Entry(uint32_t number) const {
  const auto it = slots_.find(number);
  return it == slots_.end() ? XrefEntry{} : it->second.entry;
}

std::vector<uint32_t> Document::NumbersOfKind(char kind) const {
  std::vector<uint32_t> numbers;
  for (const auto& [number, slot] : slots_)
    if (slot.entry.kind == kind) numbers.push_back(number);
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

PdfObject* Document::Load(uint32_t number) {
  const auto it = slots_.find(number);
  if (it == slots_.end()) return nullptr;
  Slot& slot = it->second;  // stays in place while the table grows
  if (slot.state == 2) return slot.object.get();
  if (slot.state == 1) return nullptr;
  // Marked before parsing, because parsing can come back to this number through /Length or an
  // object stream; that inner call sees state 1 and gets nullptr.
  slot.state = 1;
  const XrefEntry entry = slot.entry;
  std::unique_ptr<PdfObject> object;
  if (entry.kind == 'n' && entry.first < bytes_.size()) object = ParseObjectAt(static_cast<size_t>(entry.first), number);
  if (entry.kind == 'c') object = LoadFromObjectStream(number, entry);
  // A failed parse is stored as null too, so a damaged object is tried only once.
  slot.object = std::move(object);
  slot.state = 2;
  return slot.object.get();
}

const Value* Document::Resolve(const Value* value) {
  for (int hop = 0; value && value->Is(Value::Kind::kRef); ++hop) {
    if (hop == kMaxReferenceHops) return nullptr;
    PdfObject* object = Load(value->ref);
    value = object ? &object->value : nullptr;
  }
  return value;
}

std::unique_ptr<PdfObject> Document::ParseObjectAt(size_t offset, uint32_t number) {
  Lexer lexer(bytes_, offset);
  Token num = lexer.Next();
  Token gen = lexer.Next();
  Token obj = lexer.Next();
  if (!IsNonNegativeInteger(num) || !IsNonNegativeInteger(gen) || !IsKeyword(obj, "obj")) return nullptr;
  if (number != 0 && num.number != number) return nullptr;
  auto object = std::make_unique<PdfObject>();
  // Both numbers come as doubles, and casting one that is out of range is undefined, so an
  // oversized number becomes 0 and the generation is capped at 65535.
  object->number = num.number > UINT32_MAX ? 0 : static_cast<uint32_t>(num.number);
  object->gen = gen.number > 65535 ? 65535 : static_cast<uint32_t>(gen.number);
  object->value = ParseValue(lexer);
  if (object->value.Is(Value::Kind::kDict) && IsKeyword(lexer.Peek(), "stream")) {
    lexer.Next();
    LocateStreamData(lexer, *object);
  }
  return object;
}

void Document::LocateStreamData(Lexer& lexer, PdfObject& object) {
  // "stream" ends with CR LF or LF (a lone CR is tolerated); the data starts after it.
  size_t start = lexer.Pos();
  if (start < bytes_.size() && bytes_[start] == '\r') ++start;
  if (start < bytes_.size() && bytes_[start] == '\n') ++start;
  object.isStream = true;
  object.rawStart = start;
  const size_t declared = DeclaredLength(object);
  if (declared == 0) return;
  const size_t left = bytes_.size() - start;
  // The declared length counts only if "endstream" follows it: with data at 100 and a length of
  // 50, the next token from 150 on must be that word.
  if (declared != SIZE_MAX && declared <= left) {
    Lexer after(bytes_, start + declared);
    if (IsKeyword(after.Next(), "endstream")) {
      object.rawLength = declared;
      return;
    }
  }
  // A length that is missing, too large or wrong: the data ends before "endstream".
  size_t end = FindFrom(bytes_, "endstream", start);
  if (end == std::string_view::npos) end = bytes_.size();
  // One line end before "endstream" is not data. LF goes first so that CR LF is removed whole: for
  // "abc" CR LF from 0, end goes from 5 to 4 to 3.
  if (end > start && bytes_[end - 1] == '\n') --end;
  if (end > start && bytes_[end - 1] == '\r') --end;
  object.rawLength = end - start;
}

// The /Length of a stream: 0 when it is zero, SIZE_MAX when it cannot be used.
size_t Document::DeclaredLength(const PdfObject& object) {
  const Value* length = object.value.Get("Length");
  if (length && length->Is(Value::Kind::kRef) && length->ref == object.number) return SIZE_MAX;
  length = Resolve(length);
  if (!length || !length->Is(Value::Kind::kNumber) || length->number < 0) return SIZE_MAX;
  if (length->number >= static_cast<double>(bytes_.size())) return SIZE_MAX;
  return static_cast<size_t>(length->number);
}

std::unique_ptr<PdfObject> Document::LoadFromObjectStream(uint32_t number, const XrefEntry& entry) {
  // The container must itself lie at a byte offset, so object streams cannot nest.
  if (entry.first >= kMaxObjects || Entry(static_cast<uint32_t>(entry.first)).kind != 'n') return nullptr;
  PdfObject* stream = Load(static_cast<uint32_t>(entry.first));
  if (!stream || !stream->isStream) return nullptr;
  const std::string& data = StreamData(*stream);
  const auto& index = ObjectStreamIndex(*stream);
  size_t offset = SIZE_MAX;
  // The entry's index is used only if the member there has the right number; otherwise all members
  // are searched and the last match wins. SIZE_MAX means not found or a bad offset, and the size
  // test below refuses both.
  if (entry.second < index.size() && index[entry.second].first == number) {
    offset = index[entry.second].second;
  } else {
    for (const auto& [member, at] : index)
      if (member == number) offset = at;
  }
  if (offset >= data.size()) return nullptr;
  auto object = std::make_unique<PdfObject>();
  object->number = number;
  Lexer lexer(data, offset);
  object->value = ParseValue(lexer);
  return object;
}

// Pointers got from Load or Resolve dangle after this. The trailer and the count of decoded bytes
// stay.
void Document::ForgetObjects() { slots_.clear(); }

const std::vector<std::pair<uint32_t, size_t>>& Document::ObjectStreamIndex(PdfObject& stream) {
  if (stream.streamIndex.empty()) IndexObjectStream(stream);
  return stream.streamIndex;
}

void Document::IndexObjectStream(PdfObject& stream) {
  StreamData(stream);
  const std::string& data = stream.data;
  Lexer lexer(data);
  std::vector<std::pair<uint32_t, size_t>> pairs;
  size_t sectionStart = data.size();
  for (;;) {
    const size_t at = lexer.Pos();
    Token a = lexer.Next();
    if (!IsNonNegativeInteger(a)) {
      if (a.kind == TokenKind::kDictOpen || a.kind == TokenKind::kArrayOpen) sectionStart = at;
      break;
    }
    Token b = lexer.Next();
    if (!IsNonNegativeInteger(b)) break;
    pairs.emplace_back(a.number > UINT32_MAX ? 0 : static_cast<uint32_t>(a.number), ToIndex(b.number, SIZE_MAX));
  }
  // /First is exact when it is sane; the scan above covers files that get it wrong.
  const double first = stream.value.NumberOr("First", -1);
  if (first >= 0 && first < static_cast<double>(data.size())) sectionStart = static_cast<size_t>(first);
  // Offsets are relative to the section start: with 100 bytes and a start of 20, offset 30 becomes
  // 50 and offset 80 is refused. Comparing before adding keeps a huge offset from wrapping round.
  for (auto& [member, offset] : pairs) offset = offset < data.size() - sectionStart ? sectionStart + offset : SIZE_MAX;
  stream.streamIndex = std::move(pairs);
}

const std::string& Document::StreamData(PdfObject& object) {
  if (!object.decoded) {
    // Set before decoding, so a stream that fails stays empty and is not tried again at each call.
    object.decoded = true;
    Decode(object);
  }
  return object.data;
}

void Document::Release(PdfObject& object) {
  // Swapping with an empty string gives the memory back, which clear() need not do. The budget is
  // not given back: decoding again counts again.
  std::string().swap(object.data);
  object.decoded = false;
}

void Document::Decode(PdfObject& object) {
  if (!object.isStream || object.rawLength == 0) return;
  std::string data(bytes_.data() + object.rawStart, object.rawLength);
  // Cross-reference streams are never encrypted.
  const Value* type = object.value.Get("Type");
  if (decryptor_ && !(type && type->IsName("XRef"))) data.resize(decryptor_->Decrypt(data.data(), data.size(), object.number, object.gen));
  for (std::string_view filter : FilterNames(Resolve(object.value.Get("Filter")))) {
    if (decodedSoFar_ >= kDecodeBudget) return;
    std::string out;
    // With 1000 MiB of the 1024 MiB budget spent, the limit is 24 MiB, not 64. The test above
    // keeps the subtraction from wrapping.
    const size_t limit = std::min(kMaxStreamBytes, kDecodeBudget - decodedSoFar_);
    bool ok = false;
    if (filter == "FlateDecode" || filter == "Fl") ok = Inflate(data, out, limit);
    else if (filter == "ASCII85Decode" || filter == "A85") ok = DecodeAscii85(data, out);
    if (!ok) return;  // an unsupported or failing filter leaves the stream without data
    decodedSoFar_ += out.size();
    data.swap(out);
  }
  const Value* parms = Resolve(object.value.Get("DecodeParms"));
  if (parms && parms->Is(Value::Kind::kArray) && !parms->items.empty()) parms = Resolve(&parms->items.front());
  if (parms && parms->Is(Value::Kind::kDict) && parms->NumberOr("Predictor", 1) > 1) {
    const double columns = parms->NumberOr("Columns", 1);
    if (columns < 1 || columns > 65536) return;
    data = UndoPngPredictor(data, static_cast<size_t>(columns));
  }
  // Data is stored only here, so each early return above leaves the stream empty.
  object.data = std::move(data);
}

}  // namespace voranaocx::pdf
