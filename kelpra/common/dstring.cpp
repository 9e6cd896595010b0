/*
 * Builds the character-aware operations on NextChar, which steps two bytes over a lead byte that
 * has a byte after it and one byte otherwise. Positions have to be reached from the start of the
 * text, since a byte alone does not tell whether it is a trail byte. Assigning and appending run
 * through Guarded, which turns a failed allocation into CDStringException.
 */
#include "kelpra/common/dstring.h"

#include "platform/codepage.h"

namespace {

template <typename Fn>
void Guarded(Fn&& fn) {
  try {
    fn();
  } catch (const std::bad_alloc&) {
    // Derives from std::bad_alloc, so a handler for that type catches it too.
    throw CDStringException();
  }
}

}  // namespace

CDString::CDString(std::string_view text) {
  Guarded([&] { data_.assign(text); });
}

CDString& CDString::operator=(std::string_view text) {
  Guarded([&] { data_.assign(text); });
  return *this;
}

CDString& CDString::operator+=(std::string_view text) {
  Guarded([&] { data_.append(text); });
  return *this;
}

CDString& CDString::operator+=(char c) {
  Guarded([&] { data_.push_back(c); });
  return *this;
}

// Counts bytes, not characters, so the offset should be a character boundary; a larger value
// changes nothing.
void CDString::Truncate(size_t bytes) {
  if (bytes < data_.size()) data_.resize(bytes);
}

size_t CDString::NextChar(size_t pos) const {
  if (pos >= data_.size()) return data_.size();
  if (platform::IsSjisLead((*this)[pos]) && pos + 1 < data_.size()) return pos + 2;
  return pos + 1;
}

size_t CDString::CharCount() const {
  size_t count = 0;
  for (size_t pos = 0; pos < data_.size(); pos = NextChar(pos)) ++count;
  return count;
}

size_t CDString::ByteOffsetOfChar(size_t n) const {
  size_t pos = 0;
  for (; n > 0 && pos < data_.size(); --n) pos = NextChar(pos);
  return pos;
}

uint16_t CDString::CharAt(size_t pos) const {
  if (pos >= data_.size()) return 0;
  // Bytes 0x81 0x40 give 0x8140; a lead byte at the very end is returned alone.
  if (NextChar(pos) == pos + 2) return static_cast<uint16_t>((*this)[pos] << 8 | (*this)[pos + 1]);
  return (*this)[pos];
}

bool CDString::IsTrailByte(size_t pos) const {
  size_t at = 0;
  while (at < pos) {
    size_t next = NextChar(at);
    if (next > pos) return true;
    at = next;
  }
  return false;
}

CDString CDString::Left(size_t chars) const { return CDString(view().substr(0, ByteOffsetOfChar(chars))); }

CDString CDString::Right(size_t chars) const {
  size_t count = CharCount();
  return chars >= count ? *this : CDString(view().substr(ByteOffsetOfChar(count - chars)));
}

CDString CDString::Lower() const {
  CDString out(*this);
  // Stepping by character keeps trail bytes in the range of A-Z from being changed as letters.
  for (size_t pos = 0; pos < out.size(); pos = NextChar(pos)) {
    unsigned char c = out[pos];
    if (c >= 'A' && c <= 'Z') {
      out.data_[pos] = static_cast<char>(c + 32);
    } else if (c == 0x82 && pos + 1 < out.size()) {
      unsigned char t = out[pos + 1];
      if (t >= 0x60 && t <= 0x79) out.data_[pos + 1] = static_cast<char>(t + 0x21);  // Ａ-Ｚ to ａ-ｚ
    }
  }
  return out;
}

std::vector<CDString> CDString::SplitBlanks() const {
  std::vector<CDString> parts;
  size_t start = 0;
  auto flush = [&](size_t end) {
    // The length test drops empty parts, so a run of blanks or a blank at either end adds nothing.
    if (end > start) parts.emplace_back(view().substr(start, end - start));
  };
  for (size_t pos = 0; pos < data_.size();) {
    size_t next = NextChar(pos);
    unsigned char c = (*this)[pos];
    bool blank = c == ' ' || c == '\t' || (next == pos + 2 && CharAt(pos) == 0x8140);
    if (blank) {
      flush(pos);
      start = next;
    }
    pos = next;
  }
  flush(data_.size());
  return parts;
}
