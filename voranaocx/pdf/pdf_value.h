// A parsed PDF value: number, reference, string, name, array or dictionary.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "voranaocx/pdf/pdf_lexer.h"

namespace voranaocx::pdf {

struct Value {
  enum class Kind : uint8_t { kNull, kBool, kNumber, kRef, kString, kName, kArray, kDict, kKeyword };

  Kind kind = Kind::kNull;
  double number = 0;  // numbers; 1 or 0 for booleans
  uint32_t ref = 0;   // the object number of a reference
  uint32_t gen = 0;
  std::string text;   // string bytes (escapes undone), a name without "/", a keyword
  std::vector<Value> items;                          // array elements
  std::vector<std::pair<std::string, Value>> keys;   // dictionary entries in file order

  // Defined where Value is complete: its entries hold Values, and clang with
  // libstdc++ needs the whole pair type before these can be made.
  Value();
  Value(const Value&);
  Value(Value&&) noexcept;
  Value& operator=(const Value&);
  Value& operator=(Value&&) noexcept;
  ~Value();

  bool Is(Kind k) const { return kind == k; }
  // The entry of a dictionary, or nullptr.
  const Value* Get(std::string_view key) const;
  // A dictionary entry's number, or fallback when it is absent or no number.
  double NumberOr(std::string_view key, double fallback) const;
  bool IsName(std::string_view name) const { return kind == Kind::kName && text == name; }
};

// A number read from the file as an offset, length or count: limit when it
// is negative, fractional or not below limit, so that no conversion overflows.
inline uint64_t ToIndex(double value, uint64_t limit) {
  return value >= 0 && value < static_cast<double>(limit) ? static_cast<uint64_t>(value) : limit;
}

// Nesting deeper than this is cut: the rest of the value is skipped.
constexpr int kMaxNesting = 32;

// Reads one value at the lexer's position; "n g R" becomes a reference. A
// dictionary or array left open by the end of the data is closed there.
Value ParseValue(Lexer& lexer, int depth = 0);

}  // namespace voranaocx::pdf
