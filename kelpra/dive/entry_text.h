// A result entry's text: a hit line's Shift_JIS text, or a file entry's
// extraction chain. A result keeps its entries' texts in its text store and
// the entry refers to them; a text assigned directly is the entry's own copy.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "kelpra/common/dstring.h"

class CEntryText {
 public:
  CEntryText() = default;
  CEntryText(const CEntryText& other) { Own(other.view()); }
  CEntryText& operator=(const CEntryText& other) {
    Own(other.view());
    return *this;
  }
  ~CEntryText() { Free(); }

  CEntryText& operator=(std::string_view text) {
    Own(text);
    return *this;
  }
  CEntryText& operator=(const std::string& text) { return *this = std::string_view(text); }
  CEntryText& operator=(const CDString& text) { return *this = text.view(); }
  CEntryText& operator=(const char* text) { return *this = std::string_view(text); }

  // Refers to text kept elsewhere, which must outlive the reference.
  void Refer(std::string_view stored) {
    Free();
    data_ = stored.data();
    size_ = stored.size();
  }
  // Whether the text is kept elsewhere.
  bool Refers() const { return !owned_ && size_ != 0; }
  void clear() { Refer({}); }

  std::string_view view() const { return {data_, size_}; }
  std::string str() const { return std::string(view()); }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  friend bool operator==(const CEntryText& a, const CEntryText& b) { return a.view() == b.view(); }

 private:
  void Own(std::string_view text);
  void Free() {
    if (owned_) delete[] data_;
    data_ = nullptr;
    size_ = 0;
    owned_ = false;
  }

  const char* data_ = nullptr;
  size_t size_ = 0;
  bool owned_ = false;
};
