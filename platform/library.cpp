#include "platform/library.h"

#include <dlfcn.h>

#include "platform/xdg.h"

namespace platform {

bool Library::LoadPath(const std::string& path) {
  Close();
  handle_ = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  return handle_ != nullptr;
}

bool Library::Load(const std::string& fileName) {
  if (fileName.find('/') != std::string::npos) return false;
  if (LoadPath(ExecutableFolder() + "/" + fileName)) return true;
  // A bare name makes dlopen search the system's paths, not the current folder.
  return LoadPath(fileName);
}

void Library::Close() {
  if (handle_) ::dlclose(handle_);
  handle_ = nullptr;
}

void* Library::Symbol(const char* name) const { return handle_ ? ::dlsym(handle_, name) : nullptr; }

}  // namespace platform
