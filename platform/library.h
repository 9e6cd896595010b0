// Shared libraries loaded by name at run time.
#pragma once

#include <string>

namespace platform {

class Library {
 public:
  Library() = default;
  ~Library() { Close(); }
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  // Loads fileName (e.g. "libtozuri.so") from the program's own folder, then
  // from the system's search path; never from the current folder.
  bool Load(const std::string& fileName);
  // Loads exactly this path.
  bool LoadPath(const std::string& path);
  void Close();
  bool IsLoaded() const { return handle_ != nullptr; }
  void* Symbol(const char* name) const;

  template <typename Fn>
  Fn Function(const char* name) const {
    return reinterpret_cast<Fn>(Symbol(name));
  }

 private:
  void* handle_ = nullptr;
};

}  // namespace platform
