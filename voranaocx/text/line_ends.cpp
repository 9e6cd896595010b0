#include "voranaocx/text/line_ends.h"

#include <cstring>

namespace voranaocx {

namespace {
constexpr size_t kProbeLimit = 2000;

bool StartsWithCrLfPair(const std::string& text) {
  size_t limit = text.size() > kProbeLimit ? kProbeLimit - 2 : (text.size() >= 2 ? text.size() - 2 : 0);
  const char* p = text.data();
  for (size_t i = 0; i < limit; ++i) {
    const void* cr = std::memchr(p + i, '\r', limit - i);
    if (!cr) return false;
    i = static_cast<const char*>(cr) - p;
    if (p[i + 1] == '\n') return true;
  }
  return false;
}
}  // namespace

void AppendWithCrLf(std::string_view in, std::string& out) {
  out.reserve(out.size() + in.size() + in.size() / 32);
  size_t i = 0;
  const size_t n = in.size();
  while (i < n) {
    size_t run = i;
    while (run < n && in[run] != '\r' && in[run] != '\n') ++run;
    out.append(in.data() + i, run - i);
    if (run == n) break;
    out += "\r\n";
    i = (in[run] == '\r' && run + 1 < n && in[run + 1] == '\n') ? run + 2 : run + 1;
  }
}

void NormaliseLineEnds(std::string& text) {
  if (size_t nul = text.find('\0'); nul != std::string::npos) text.resize(nul);
  if (StartsWithCrLfPair(text)) return;
  // Widen in place from the end: no second buffer for texts of gigabytes.
  const size_t n = text.size();
  size_t added = 0;
  for (size_t i = 0; i < n; ++i) {
    if (text[i] == '\n') {
      if (i == 0 || text[i - 1] != '\r') ++added;
    } else if (text[i] == '\r') {
      if (i + 1 == n || text[i + 1] != '\n') ++added;
    }
  }
  if (added == 0) return;
  text.resize(n + added);
  char* p = text.data();
  size_t to = n + added;
  for (size_t from = n; from-- > 0;) {
    char c = p[from];
    bool loneLf = c == '\n' && (from == 0 || p[from - 1] != '\r');
    bool loneCr = c == '\r' && (from + 1 == n || p[from + 1] != '\n');
    if (loneLf || loneCr) {
      p[--to] = '\n';
      p[--to] = '\r';
    } else {
      p[--to] = c;
    }
  }
}

}  // namespace voranaocx
