#include "voranaocx/markup/text_run.h"

#include <cctype>

#include "platform/codepage.h"
#include "voranaocx/markup/entity_table.h"

namespace voranaocx {

namespace {
constexpr size_t kMaxEntityName = 15;

// The length of "&name;" at the start of text when name is a known entity,
// with its replacement; 0 otherwise.
size_t MatchEntity(std::string_view text, std::string_view& replacement) {
  size_t i = 1;
  while (i < text.size() && i <= kMaxEntityName && std::isalnum(static_cast<unsigned char>(text[i]))) ++i;
  if (i == 1 || i >= text.size() || text[i] != ';') return 0;
  auto found = LookupEntity(text.substr(1, i - 1));
  if (!found) return 0;
  replacement = *found;
  return i + 1;
}
}  // namespace

uint16_t FirstCharacter(std::string_view text) {
  if (text.empty()) return 0;
  auto c = static_cast<unsigned char>(text[0]);
  if (platform::IsSjisLead(c) && text.size() > 1) return static_cast<uint16_t>(c << 8 | static_cast<unsigned char>(text[1]));
  return c;
}

uint16_t AppendTextRun(std::string_view run, std::string& out, bool keepLineEnds) {
  uint16_t last = 0;
  size_t entityLength = 0;
  const size_t n = run.size();
  size_t i = 0;
  while (i < n) {
    auto c = static_cast<unsigned char>(run[i]);
    if (platform::IsSjisLead(c) && i + 1 < n) {
      out.append(run.data() + i, 2);
      last = static_cast<uint16_t>(c << 8 | static_cast<unsigned char>(run[i + 1]));
      i += 2;
    } else if (c == '\r' || c == '\n') {
      if (keepLineEnds) out += "\r\n";
      i += (c == '\r' && i + 1 < n && run[i + 1] == '\n') ? 2 : 1;
    } else if (std::string_view replacement; c == '&' && (entityLength = MatchEntity(run.substr(i), replacement)) > 0) {
      out.append(replacement);
      last = static_cast<unsigned char>(replacement.back());
      i += entityLength;
    } else {
      out += static_cast<char>(c);
      last = c;
      ++i;
    }
  }
  return last;
}

}  // namespace voranaocx
