// The member wildcard of FindFirst: '*' any run, '?' one character (a whole
// UTF-8 character), letters compared without case; "*.*" and "*" take all.
#pragma once

#include <string_view>

namespace archivers {

bool MatchesWildcard(std::string_view wildcard, std::string_view name);

}  // namespace archivers
