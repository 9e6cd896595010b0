// A path as a library's command line carries it: in double quotes, so it
// may hold none. A file whose path holds one is named through an open
// descriptor's /proc/self/fd entry instead, which reaches the same file.
#pragma once

#include <string>
#include <string_view>

class CCommandPath {
 public:
  explicit CCommandPath(const std::string& path);
  ~CCommandPath();
  CCommandPath(const CCommandPath&) = delete;
  CCommandPath& operator=(const CCommandPath&) = delete;

  // The path to write into a command, or empty (errno set) when a path
  // holding a quote cannot be opened.
  const std::string& Text() const { return text_; }
  // Text() in double quotes, as a command's word.
  std::string Quoted() const { return QuotedWord(text_); }

  static std::string QuotedWord(std::string_view text) { return "\"" + std::string(text) + "\""; }

  static bool Quotable(std::string_view text) { return text.find('"') == std::string_view::npos; }

 private:
  int descriptor_ = -1;
  std::string text_;
};
