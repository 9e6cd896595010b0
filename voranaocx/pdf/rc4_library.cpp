#include "voranaocx/pdf/rc4_library.h"

#include <dlfcn.h>

#include "platform/xdg.h"

namespace voranaocx::pdf {

Rc4Library::Rc4Library(const std::string& path) {
  if (!library_.LoadPath(path)) return;
  init_ = library_.Function<arcfour_init_fn>("arcfour_init");
  encrypt_ = library_.Function<arcfour_encrypt_fn>("arcfour_encrypt");
}

void Rc4Library::Apply(const uint8_t* key, size_t keyLength, const uint8_t* in, uint8_t* out, size_t length) const {
  if (!Available()) return;
  arcfour_state state;
  init_(&state, key, keyLength);
  encrypt_(&state, out, in, length);
}

std::string Rc4Library::DefaultPath() {
  // Inside a shared library dladdr names it by its full path; inside the
  // program itself it gives argv[0], so the program's folder is used instead.
  Dl_info info{};
  std::string self;
  if (dladdr(reinterpret_cast<void*>(&Rc4Library::DefaultPath), &info) && info.dli_fname) self = info.dli_fname;
  if (self.empty() || self.front() != '/') return platform::ExecutableFolder() + "/" + kFileName;
  return self.substr(0, self.rfind('/') + 1) + kFileName;
}

}  // namespace voranaocx::pdf
