#include "voranaocx/text/line_ends.h"

#include <cstring>

#include "platform/large_buffer.h"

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

bool HoldsCr(std::string_view text) { return std::memchr(text.data(), '\r', text.size()) != nullptr; }

// Position of the first CR or LF from `from` on, or the size. Most texts hold
// no CR at all, and then memchr finds each LF many bytes at a time.
size_t FindLineEnd(std::string_view text, size_t from, bool holdsCr) {
  if (!holdsCr) {
    const void* lf = std::memchr(text.data() + from, '\n', text.size() - from);
    return lf ? static_cast<size_t>(static_cast<const char*>(lf) - text.data()) : text.size();
  }
  while (from < text.size() && text[from] != '\r' && text[from] != '\n') ++from;
  return from;
}

// Bytes that writing every lone CR and lone LF as CR LF adds.
size_t AddedBytes(std::string_view text, bool holdsCr) {
  const size_t n = text.size();
  size_t added = 0;
  for (size_t i = FindLineEnd(text, 0, holdsCr); i < n; i = FindLineEnd(text, i + 1, holdsCr)) {
    if (text[i] == '\n') {
      if (i == 0 || text[i - 1] != '\r') ++added;
    } else if (i + 1 == n || text[i + 1] != '\n') {
      ++added;
    }
  }
  return added;
}

// Appends in with lone CR and lone LF written as CR LF, into out's room.
void AppendWidened(std::string_view in, std::string& out, bool holdsCr) {
  size_t i = 0;
  const size_t n = in.size();
  while (i < n) {
    size_t run = FindLineEnd(in, i, holdsCr);
    out.append(in.data() + i, run - i);
    if (run == n) break;
    out += "\r\n";
    i = (in[run] == '\r' && run + 1 < n && in[run + 1] == '\n') ? run + 2 : run + 1;
  }
}

// The same in place, from the end, for a text without CR whose capacity
// holds the widened size: each line moves once, by the breaks before it.
void WidenLfFromTheEnd(std::string& text, size_t widenedSize) {
  const size_t n = text.size();
  text.resize(widenedSize);
  char* p = text.data();
  size_t to = widenedSize;
  size_t end = n;  // the line being moved is [lineStart, end)
  while (end > 0) {
    const void* lf = memrchr(p, '\n', end);
    const size_t lineStart = lf ? static_cast<size_t>(static_cast<const char*>(lf) - p) + 1 : 0;
    to -= end - lineStart;
    std::memmove(p + to, p + lineStart, end - lineStart);
    if (!lf) break;
    p[--to] = '\n';
    p[--to] = '\r';
    end = lineStart - 1;
  }
}
}  // namespace

void AppendWithCrLf(std::string_view in, std::string& out) {
  platform::ReserveLarge(out, out.size() + in.size() + in.size() / 32);
  AppendWidened(in, out, HoldsCr(in));
}

void NormaliseLineEnds(std::string& text) {
  if (size_t nul = text.find('\0'); nul != std::string::npos) text.resize(nul);
  if (StartsWithCrLfPair(text)) return;
  const bool holdsCr = HoldsCr(text);
  const size_t n = text.size();
  const size_t added = AddedBytes(text, holdsCr);
  if (added == 0) return;
  if (!holdsCr && text.capacity() >= n + added) {
    WidenLfFromTheEnd(text, n + added);
    return;
  }
  // Otherwise widened straight into a new buffer: growing the old one would
  // copy it first and widen it in a second pass.
  std::string widened;
  platform::ReserveLarge(widened, n + added);
  AppendWidened(text, widened, holdsCr);
  text.swap(widened);
}

}  // namespace voranaocx
