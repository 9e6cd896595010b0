// Line-end normalisation of the text reader.
#pragma once

#include <string>
#include <string_view>

namespace voranaocx {

// Cuts text at its first NUL; then, unless a CR LF pair starts within its
// first 1998 bytes (within its length minus 2 for texts of at most 2000
// bytes), turns every lone CR and lone LF into CR LF.
void NormaliseLineEnds(std::string& text);

// Appends in to out with every lone LF and lone CR written as CR LF.
void AppendWithCrLf(std::string_view in, std::string& out);

}  // namespace voranaocx
