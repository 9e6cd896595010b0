// A path of any length as a folder descriptor and a name short enough for
// one *at call: a path longer than the system allows in one call is opened
// folder by folder, so a walk's depth is no limit.
#pragma once

#include <string>

namespace platform {

class PathAt {
 public:
  // path must outlive this object: Name() may point into it.
  explicit PathAt(const std::string& path);
  PathAt(std::string&&) = delete;
  PathAt(const PathAt&) = delete;
  PathAt& operator=(const PathAt&) = delete;
  ~PathAt();

  // AT_FDCWD for a short path; -1 when a leading folder could not be opened
  // (errno tells why).
  int Dir() const { return dir_; }
  const char* Name() const { return name_; }
  bool Ok() const { return dir_ != -1; }

 private:
  int dir_;
  int owned_ = -1;
  const char* name_;
};

}  // namespace platform
