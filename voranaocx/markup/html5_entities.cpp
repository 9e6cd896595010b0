/*
 * Finds an entity's characters by binary search in a constant array and returns a span into it, so
 * nothing is copied or freed.
 */
#include "voranaocx/markup/html5_entities.h"

#include <algorithm>
#include <iterator>

namespace voranaocx {

namespace {
struct Entity {
  std::string_view name;
  char32_t codes[2];
  // A second code of 0 marks a one-character entity.
  size_t Count() const { return codes[1] == 0 ? 1 : 2; }
};

constexpr Entity kEntities[] = {
#include "voranaocx/markup/html5_entities.inc"
};
}  // namespace

std::span<const char32_t> Html5Entity(std::string_view name) {
  // The included rows must be sorted by name in byte order, or the search misses names.
  const auto* end = std::end(kEntities);
  const auto* found = std::lower_bound(std::begin(kEntities), end, name,
                                       [](const Entity& e, std::string_view n) { return e.name < n; });
  if (found == end || found->name != name) return {};
  return {found->codes, found->Count()};
}

}  // namespace voranaocx
