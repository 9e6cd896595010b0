// Many short strings kept in one buffer: a hostile part that declares
// millions of empty strings costs a few bytes for each, not a string object.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace voranaocx {

class CStringList {
 public:
  void Add(std::string_view s) {
    text_ += s;
    ends_.push_back(text_.size());
  }
  void Reserve(size_t count) { ends_.reserve(count); }
  size_t Count() const { return ends_.size(); }
  std::string_view At(size_t index) const {
    const size_t begin = index == 0 ? 0 : ends_[index - 1];
    return std::string_view(text_).substr(begin, ends_[index] - begin);
  }

 private:
  std::string text_;
  std::vector<size_t> ends_;
};

}  // namespace voranaocx
