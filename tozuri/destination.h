// Where a conversion writes: the standard output, a named file in a folder
// that exists, or, when the name leads to the source itself, a new file
// beside the source that replaces it once everything is written, so the
// source is never truncated before it has been read.
#pragma once

#include <string>

#include "platform/file.h"

namespace tozuri {

class Destination {
 public:
  Destination() = default;
  ~Destination();
  Destination(const Destination&) = delete;
  Destination& operator=(const Destination&) = delete;

  // An empty name writes to the standard output. False with errno set.
  bool Open(const std::string& name, const std::string& source);
  bool IsFile() const { return file_.IsOpen(); }
  // False with errno set.
  bool Write(const void* data, size_t size);
  // Closes the file and puts a replacement in place of the source; false
  // with errno set.
  bool Finish();

 private:
  bool OpenReplacement(const std::string& name, unsigned mode);

  platform::File file_;
  std::string replacement_;  // the new file while it is written
  std::string replaced_;     // the file it replaces
};

}  // namespace tozuri
