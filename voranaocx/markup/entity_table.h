// Named character entities of markup text, replaced by plain Shift_JIS text.
#pragma once

#include <optional>
#include <string_view>

namespace voranaocx {

// The replacement of entity name (case matters); nothing for unknown names.
std::optional<std::string_view> LookupEntity(std::string_view name);
size_t EntityCount();

}  // namespace voranaocx
