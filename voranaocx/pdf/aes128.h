// AES-128 decryption (FIPS-197): key expansion for 16-byte keys, 10 rounds of
// the inverse cipher, and CBC mode over whole blocks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace voranaocx::pdf {

class Aes128Decryptor {
 public:
  explicit Aes128Decryptor(const uint8_t key[16]);
  void DecryptBlock(const uint8_t in[16], uint8_t out[16]) const;
  // Decrypts length bytes (a multiple of 16) in place with CBC chaining from iv.
  void DecryptCbc(uint8_t* data, size_t length, const uint8_t iv[16]) const;

 private:
  std::array<uint8_t, 176> roundKeys_;
};

// Decrypts a stream in place: a 16-byte initialisation vector, then whole
// blocks whose last byte gives the padding length (1 to 16). Returns the
// plaintext's length; 0 for a stream of the wrong shape or padding.
size_t DecryptAes128Stream(const uint8_t key[16], uint8_t* data, size_t length);

}  // namespace voranaocx::pdf
