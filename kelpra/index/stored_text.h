// A text as the index stores it: zlib-compressed, behind its length.
#pragma once

#include <string>
#include <string_view>

namespace kindex {

std::string CompressText(std::string_view text);
// False when the stored bytes are not such a text.
bool ExpandText(std::string_view stored, std::string& text);

}  // namespace kindex
