// The control object: three properties and the two conversion calls.
#pragma once

#include <cstdint>
#include <string>

#include "voranaocx/engine/converter_table.h"

namespace voranaocx {

class CvoranaCtrl {
 public:
  CvoranaCtrl();
  // For tests: other converters than the built-in ones.
  explicit CvoranaCtrl(const ConverterTable& converters) : converters_(converters) {}

  const std::string& Path() const { return path_; }
  int32_t Ruby() const { return ruby_; }
  int32_t Cache() const { return cache_; }
  void SetPath(std::string path);
  void SetRuby(int32_t ruby);
  void SetCache(int32_t cache);
  bool IsModified() const { return modified_; }

  // The Shift_JIS text of the document at inPath (a file name); empty on any
  // failure. Sets Path.
  std::string Convert(const std::string& inPath);
  // The same conversion; the text replaces the contents of the control's window.
  void Load(const std::string& inPath);
  const std::string& WindowText() const { return windowText_; }

 private:
  void SetModifiedFlag() { modified_ = true; }

  const ConverterTable& converters_;
  std::string path_;
  int32_t ruby_ = 1;
  int32_t cache_ = 0;
  bool modified_ = false;
  std::string windowText_;
};

}  // namespace voranaocx
