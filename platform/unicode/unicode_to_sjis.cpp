#include "platform/unicode/unicode_to_sjis.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>

#include "platform/iconv_row_table.h"
#include "platform/unicode/fold_table.h"

namespace platform {

namespace {
constexpr char32_t kLastCode = 0x10FFFF;
// Folds reach their result in one or two steps (a letter, then its mark);
// the bound only guards against a table that loops.
constexpr int kFoldDepth = 4;

bool IsSurrogate(char32_t code) { return code >= 0xD800 && code <= 0xDFFF; }

size_t Utf16Cell(unsigned char high, unsigned char low, char* input) {
  input[0] = static_cast<char>(low);
  input[1] = static_cast<char>(high);
  return 2;
}

// The Shift_JIS form of every BMP character, a row of 256 at a time.
class FoldedRows {
 public:
  // The form is kept in the cell itself, so that a writer copies a fixed
  // count of bytes and moves on by the length.
  struct Cell {
    char bytes[kLongestSjisForm] = {};
    uint8_t length = 0;  // 0: dropped
  };
  using Row = std::array<Cell, 256>;

  FoldedRows() : cp932_("CP932", "UTF-16LE", &Utf16Cell) {}

  const Row& RowOf(unsigned char high) {
    const Row* row = rows_[high].load(std::memory_order_acquire);
    return row ? *row : FilledRow(high);
  }

  // Appends the form of code to out: the code page's, else its fold's;
  // false, with out unchanged, when neither exists.
  bool Resolve(char32_t code, std::string& out) { return Resolve(code, 0, out); }

 private:
  bool Resolve(char32_t code, int depth, std::string& out) {
    if (code <= 0xFFFF && !IsSurrogate(code)) {
      const IconvRowTable::Form& form = cp932_.RowOf(static_cast<unsigned char>(code >> 8))[code & 0xFF];
      if (form.length != 0) {
        out.append(form.bytes, form.length);
        return true;
      }
    }
    const unicode::Fold fold = unicode::FoldOf(code);
    if (!fold.found || depth == kFoldDepth) return false;
    const size_t mark = out.size();
    for (char32_t target : fold.targets) {
      if (!Resolve(target, depth + 1, out) || out.size() - mark > kLongestSjisForm) {
        out.resize(mark);
        return false;
      }
    }
    return true;
  }

  const Row& FilledRow(unsigned char high) {
    std::lock_guard<std::mutex> hold(fillLock_);
    if (!owned_[high]) {
      auto row = std::make_unique<Row>();
      std::string form;
      for (unsigned low = 0; low < 256; ++low) {
        form.clear();
        if (!Resolve(static_cast<char32_t>(high << 8 | low), form)) form = kSjisSubstitute;
        Cell& cell = (*row)[low];
        std::memcpy(cell.bytes, form.data(), form.size());
        cell.length = static_cast<uint8_t>(form.size());
      }
      owned_[high] = std::move(row);
      rows_[high].store(owned_[high].get(), std::memory_order_release);
    }
    return *owned_[high];
  }

  IconvRowTable cp932_;
  std::mutex fillLock_;
  std::array<std::unique_ptr<Row>, 256> owned_;
  std::array<std::atomic<const Row*>, 256> rows_{};
};

FoldedRows& Rows() {
  static FoldedRows rows;
  return rows;
}

// Collects the result in a small buffer: growing out a character at a time
// costs more than the lookup.
class Sink {
 public:
  explicit Sink(std::string& out) : out_(out) {}
  ~Sink() { out_.append(buffer_, used_); }
  Sink(const Sink&) = delete;
  Sink& operator=(const Sink&) = delete;

  void Put(char c) {
    if (used_ == sizeof buffer_) Flush();
    buffer_[used_++] = c;
  }
  void Put(const char* bytes, size_t length) {
    if (length > sizeof buffer_ - used_) {
      Flush();
      if (length > sizeof buffer_) {
        out_.append(bytes, length);
        return;
      }
    }
    std::memcpy(buffer_ + used_, bytes, length);
    used_ += length;
  }
  void Put(std::string_view bytes) { Put(bytes.data(), bytes.size()); }
  // A BMP character other than a surrogate.
  void PutBmp(char32_t code) {
    if (code < 0x80) {
      Put(static_cast<char>(code));
      return;
    }
    const FoldedRows::Cell& cell = rows_.RowOf(static_cast<unsigned char>(code >> 8))[code & 0xFF];
    if (sizeof buffer_ - used_ < sizeof cell.bytes) Flush();
    std::memcpy(buffer_ + used_, cell.bytes, sizeof cell.bytes);
    used_ += cell.length;
  }
  void PutAny(char32_t code) {
    if (code <= 0xFFFF && !IsSurrogate(code)) return PutBmp(code);
    std::string form;
    if (code <= kLastCode && !IsSurrogate(code) && rows_.Resolve(code, form)) return Put(form);
    Put(kSjisSubstitute);
  }

 private:
  void Flush() {
    out_.append(buffer_, used_);
    used_ = 0;
  }

  std::string& out_;
  FoldedRows& rows_ = Rows();
  char buffer_[4096];
  size_t used_ = 0;
};

bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Units from any source: unitAt(i) for i < count.
template <typename UnitAt>
void PutUtf16(size_t count, UnitAt unitAt, Sink& sink) {
  for (size_t i = 0; i < count; ++i) {
    const char32_t unit = unitAt(i);
    if (!IsSurrogate(unit)) {
      sink.PutBmp(unit);
    } else if (IsHighSurrogate(unit) && i + 1 < count && IsLowSurrogate(unitAt(i + 1))) {
      sink.PutAny(0x10000 + ((unit - 0xD800) << 10) + (unitAt(i + 1) - 0xDC00));
      ++i;
    } else {
      sink.Put(kSjisSubstitute);
    }
  }
}

template <bool kBigEndian>
void PutUtf16Bytes(std::string_view bytes, std::string& out) {
  Sink sink(out);
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  PutUtf16(bytes.size() / 2, [p](size_t i) {
    const unsigned char first = p[2 * i], second = p[2 * i + 1];
    return static_cast<char32_t>(kBigEndian ? first << 8 | second : second << 8 | first);
  }, sink);
}

// The length a UTF-8 lead byte announces, and the least value such a
// sequence may hold (shorter forms are overlong); 0 for no lead byte.
struct Utf8Lead {
  size_t length;
  char32_t least;
};
Utf8Lead LeadOf(unsigned char c) {
  if (c >= 0xC2 && c <= 0xDF) return {2, 0x80};
  if (c >= 0xE0 && c <= 0xEF) return {3, 0x800};
  if (c >= 0xF0 && c <= 0xF4) return {4, 0x10000};
  return {0, 0};
}
}  // namespace

void AppendUnicodeAsSjis(char32_t code, std::string& out) {
  Sink sink(out);
  sink.PutAny(code);
}

void AppendUtf16AsSjis(std::u16string_view units, std::string& out) {
  Sink sink(out);
  PutUtf16(units.size(), [units](size_t i) { return static_cast<char32_t>(units[i]); }, sink);
}

void AppendUtf16LeAsSjis(std::string_view bytes, std::string& out) { PutUtf16Bytes<false>(bytes, out); }
void AppendUtf16BeAsSjis(std::string_view bytes, std::string& out) { PutUtf16Bytes<true>(bytes, out); }

void AppendUtf8AsSjis(std::string_view utf8, std::string& out) {
  Sink sink(out);
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  const size_t n = utf8.size();
  size_t i = 0;
  while (i < n) {
    // ASCII runs are the bulk of most text and read the same in both codes.
    size_t run = i;
    while (run < n && p[run] < 0x80) ++run;
    if (run > i) {
      sink.Put(utf8.data() + i, run - i);
      i = run;
      if (i == n) break;
    }
    const Utf8Lead lead = LeadOf(p[i]);
    char32_t code = p[i] & (0x7F >> lead.length);
    size_t k = 1;
    for (; k < lead.length && i + k < n && (p[i + k] & 0xC0) == 0x80; ++k) code = code << 6 | (p[i + k] & 0x3F);
    i += k;
    if (lead.length == 0 || k < lead.length || code < lead.least || code > kLastCode || IsSurrogate(code)) {
      sink.Put(kSjisSubstitute);
      continue;
    }
    sink.PutAny(code);
  }
}

std::string Utf8AsSjis(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  AppendUtf8AsSjis(utf8, out);
  return out;
}

}  // namespace platform
