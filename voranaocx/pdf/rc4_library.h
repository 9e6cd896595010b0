// RC4 from the outside library libcryptlib.so, bound at run time from the
// folder this code was loaded from. Without the library (or either of its
// functions) both operations do nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "cryptlib/arcfour.h"
#include "platform/library.h"

namespace voranaocx::pdf {

class Rc4Library {
 public:
  static constexpr const char* kFileName = "libcryptlib.so";

  // Loads the library at path.
  explicit Rc4Library(const std::string& path);
  Rc4Library(const Rc4Library&) = delete;
  Rc4Library& operator=(const Rc4Library&) = delete;

  bool Available() const { return init_ && encrypt_; }
  // RC4 with key over length bytes from in to out (which may be in).
  void Apply(const uint8_t* key, size_t keyLength, const uint8_t* in, uint8_t* out, size_t length) const;

  // libcryptlib.so in the folder of the binary holding this code.
  static std::string DefaultPath();

 private:
  platform::Library library_;
  arcfour_init_fn init_ = nullptr;
  arcfour_encrypt_fn encrypt_ = nullptr;
};

}  // namespace voranaocx::pdf
