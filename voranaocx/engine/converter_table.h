// The converter of each format kind. A kind without one gives the empty text.
#pragma once

#include <map>

#include "voranaocx/engine/converter.h"
#include "voranaocx/engine/format_kind.h"

namespace voranaocx {

class ConverterTable {
 public:
  void Set(FormatKind kind, Converter converter) { converters_[kind] = std::move(converter); }
  const Converter* Find(FormatKind kind) const {
    auto it = converters_.find(kind);
    return it == converters_.end() ? nullptr : &it->second;
  }

 private:
  std::map<FormatKind, Converter> converters_;
};

}  // namespace voranaocx
