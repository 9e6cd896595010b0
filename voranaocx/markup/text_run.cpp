#include "voranaocx/markup/text_run.h"

#include <algorithm>
#include <cctype>

#include "platform/codepage.h"
#include "platform/unicode/unicode_to_sjis.h"
#include "voranaocx/markup/entity_table.h"
#include "voranaocx/markup/html5_entities.h"

namespace voranaocx {

namespace {
constexpr size_t kMaxEntityName = 32;  // the longest name of HTML5's list
constexpr size_t kMaxReferenceDigits = 15;
constexpr char32_t kPastLastCharacter = 0x110000;

// The name of "&name;" at the start of text; empty when there is none.
std::string_view EntityName(std::string_view text) {
  size_t i = 1;
  while (i < text.size() && i <= kMaxEntityName && std::isalnum(static_cast<unsigned char>(text[i]))) ++i;
  if (i == 1 || i >= text.size() || text[i] != ';') return {};
  return text.substr(1, i - 1);
}

// The length of "&#digits;" or "&#xhex;" at the start of text, with the
// character's code (past the last one when it is too large); 0 otherwise.
size_t MatchCharacterReference(std::string_view text, char32_t& code) {
  if (text.size() < 4 || text[1] != '#') return 0;
  const bool hex = text[2] == 'x' || text[2] == 'X';
  const int base = hex ? 16 : 10;
  size_t i = hex ? 3 : 2;
  const size_t digitsStart = i;
  code = 0;
  for (; i < text.size() && i <= kMaxReferenceDigits; ++i) {
    const int digit = std::isdigit(static_cast<unsigned char>(text[i])) ? text[i] - '0'
                      : hex && std::isxdigit(static_cast<unsigned char>(text[i]))
                          ? std::tolower(static_cast<unsigned char>(text[i])) - 'a' + 10
                          : -1;
    if (digit < 0) break;
    code = std::min<char32_t>(code * base + static_cast<char32_t>(digit), kPastLastCharacter);
  }
  if (i == digitsStart || i >= text.size() || text[i] != ';') return 0;
  return i + 1;
}

// Appends the Shift_JIS form of character code (the substitute for NUL,
// which would end the text); returns it in AppendTextRun's form.
uint16_t AppendCharacter(char32_t code, std::string& out) {
  const size_t start = out.size();
  if (code == 0) out += platform::kSjisSubstitute;
  else platform::AppendUnicodeAsSjis(code, out);
  return FirstCharacter(std::string_view(out).substr(start));
}

// Appends the text of entity name: the short table's own text, else the
// characters of HTML5's list; false, with nothing written, for an unknown
// name. last becomes the last character written, when there is one.
bool AppendEntity(std::string_view name, std::string& out, uint16_t& last) {
  if (auto text = LookupEntity(name)) {
    out.append(*text);
    last = static_cast<unsigned char>(text->back());
    return true;
  }
  const std::span<const char32_t> codes = Html5Entity(name);
  for (char32_t code : codes)
    if (uint16_t written = AppendCharacter(code, out)) last = written;
  return !codes.empty();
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
    } else if (std::string_view name; c == '&' && !(name = EntityName(run.substr(i))).empty() &&
                                      AppendEntity(name, out, last)) {
      i += name.size() + 2;
    } else if (char32_t code; c == '&' && (entityLength = MatchCharacterReference(run.substr(i), code)) > 0) {
      if (code == '\n' || code == '\r') {
        if (keepLineEnds && code == '\n') out += "\r\n";
      } else {
        last = AppendCharacter(code, out);
      }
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
