/*
 * Derives password hashes and runs AES-256 in CBC mode through OpenSSL. Aes256PasswordHash feeds
 * each round's digest into the next as key and vector, and DecryptAes256 takes off the vector and
 * padding around a call to Aes256Cbc. The library's own padding is switched off, so input must
 * come in whole blocks. Failure shows as an empty vector, false or 0.
 */
#include "voranaocx/pdf/aes256.h"

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <cstring>
#include <memory>

namespace voranaocx::pdf {

namespace {
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

std::vector<uint8_t> Digest(int bits, const uint8_t* data, size_t length) {
  std::vector<uint8_t> out(bits / 8);
  if (bits == 256) SHA256(data, length, out.data());
  if (bits == 384) SHA384(data, length, out.data());
  if (bits == 512) SHA512(data, length, out.data());
  return out;
}

bool Aes128CbcEncrypt(const uint8_t* key, const uint8_t* iv, const std::vector<uint8_t>& in, std::vector<uint8_t>& out) {
  CipherContext ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  int written = 0;
  out.resize(in.size());
  return ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key, iv) == 1 &&
         EVP_CIPHER_CTX_set_padding(ctx.get(), 0) == 1 &&
         EVP_EncryptUpdate(ctx.get(), out.data(), &written, in.data(), static_cast<int>(in.size())) == 1 &&
         static_cast<size_t>(written) == in.size();
}
}  // namespace

std::vector<uint8_t> Aes256PasswordHash(int revision, std::string_view password, std::string_view salt,
                                        std::string_view extra) {
  std::string first;
  first.append(password).append(salt).append(extra);
  std::vector<uint8_t> k = Digest(256, reinterpret_cast<const uint8_t*>(first.data()), first.size());
  if (revision < 6) return k;
  std::vector<uint8_t> e;
  for (int round = 0;; ++round) {
    std::vector<uint8_t> block;
    block.insert(block.end(), password.begin(), password.end());
    block.insert(block.end(), k.begin(), k.end());
    block.insert(block.end(), extra.begin(), extra.end());
    std::vector<uint8_t> k1;
    k1.reserve(block.size() * 64);
    // Sixty-four copies give a multiple of 16 bytes whatever the password's length, as the
    // unpadded encryption needs.
    for (int copy = 0; copy < 64; ++copy) k1.insert(k1.end(), block.begin(), block.end());
    if (!Aes128CbcEncrypt(k.data(), k.data() + 16, k1, e)) return {};
    int sum = 0;
    for (int i = 0; i < 16; ++i) sum += e[i];
    // 256 leaves 1 when divided by 3, so the byte sum has the same remainder as the 16 bytes read
    // as one number. Remainders 0, 1 and 2 pick SHA-256, SHA-384 and SHA-512.
    k = Digest(256 + 128 * (sum % 3), e.data(), e.size());
    // Round 63 stops if the last byte is at most 32, round 64 if at most 33; the rising limit
    // makes the loop end.
    if (round >= 63 && e.back() <= round - 31) break;
  }
  k.resize(32);
  return k;
}

bool Aes256Cbc(bool encrypt, const std::vector<uint8_t>& key, const uint8_t iv[16], const uint8_t* in, uint8_t* out,
               size_t length) {
  if (key.size() != 32 || length % 16 != 0 || length > INT32_MAX) return false;
  CipherContext ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  int written = 0;
  return ctx && EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv, encrypt ? 1 : 0) == 1 &&
         EVP_CIPHER_CTX_set_padding(ctx.get(), 0) == 1 &&
         EVP_CipherUpdate(ctx.get(), out, &written, in, static_cast<int>(length)) == 1 &&
         static_cast<size_t>(written) == length;
}

size_t DecryptAes256(const std::vector<uint8_t>& key, uint8_t* data, size_t length) {
  if (length < 32 || length % 16 != 0) return 0;
  uint8_t iv[16];
  // The plaintext is written over the vector, hence the copy.
  std::memcpy(iv, data, 16);
  if (!Aes256Cbc(false, key, iv, data + 16, data, length - 16)) return 0;
  // For length 48 the plaintext fills bytes 0 to 31, and a 5 in byte 31 leaves 27.
  const size_t padding = data[length - 17];
  return padding >= 1 && padding <= 16 ? length - 16 - padding : 0;
}

}  // namespace voranaocx::pdf
