// The named character references of HTML5 (&rsquo;, &ndash;, &hellip; ...),
// generated from the standard's list; each stands for one or two characters.
#pragma once

#include <span>
#include <string_view>

namespace voranaocx {

// The characters of entity name (case matters, no ';'); empty for a name
// the list does not hold.
std::span<const char32_t> Html5Entity(std::string_view name);

}  // namespace voranaocx
