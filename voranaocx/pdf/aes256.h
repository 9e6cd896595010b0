// The AES-256 parts of the Standard security handler (revisions 5 and 6),
// on OpenSSL's libcrypto.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace voranaocx::pdf {

// The password hash of revision 6 (revision 5: a plain SHA-256) over the
// password, an 8-byte salt and the extra bytes (empty for the user password).
std::vector<uint8_t> Aes256PasswordHash(int revision, std::string_view password, std::string_view salt,
                                        std::string_view extra);
// AES-256 CBC without padding over whole blocks; false on a library failure.
bool Aes256Cbc(bool encrypt, const std::vector<uint8_t>& key, const uint8_t iv[16], const uint8_t* in, uint8_t* out,
               size_t length);
// Decrypts a stream in place: a 16-byte initialisation vector, then
// ciphertext whose last block ends in its padding. Returns the plaintext's
// length; 0 for a malformed stream.
size_t DecryptAes256(const std::vector<uint8_t>& key, uint8_t* data, size_t length);

}  // namespace voranaocx::pdf
