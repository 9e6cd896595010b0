/*
 * Decrypts AES-128 data in CBC mode, in place. The constructor expands the key into eleven round
 * keys, DecryptBlock applies them from last to first, and DecryptCbc chains the blocks.
 * DecryptAes128Stream wraps this for data that starts with its initialization vector and ends in
 * padding. Lookup tables are shared by all decryptors and built on first use.
 */
#include "voranaocx/pdf/aes128.h"

#include <cstring>

namespace voranaocx::pdf {

namespace {

// Doubling in AES's finite field: when the top bit is shifted out, 0x1B is folded back in, so 0x80
// becomes 0x1B.
uint8_t Times2(uint8_t x) { return static_cast<uint8_t>(x << 1 ^ ((x & 0x80) ? 0x1B : 0)); }

uint8_t Multiply(uint8_t a, uint8_t b) {
  uint8_t product = 0;
  // Shift-and-add multiplication with XOR as the addition: 3 times 3 is 3 ^ 6 = 5.
  for (; b; b >>= 1, a = Times2(a))
    if (b & 1) product ^= a;
  return product;
}

// The S-box and its inverse, and the products the inverse MixColumns needs,
// computed once from the field arithmetic rather than typed in.
struct Tables {
  uint8_t sbox[256];
  uint8_t inverse[256];
  uint8_t mul9[256], mul11[256], mul13[256], mul14[256];

  Tables() {
    for (int x = 0; x < 256; ++x) {
      // Zero has no inverse and keeps 0, which makes sbox[0] 0x63.
      uint8_t inv = 0;
      for (int y = 1; y < 256 && x; ++y)
        if (Multiply(static_cast<uint8_t>(x), static_cast<uint8_t>(y)) == 1) inv = static_cast<uint8_t>(y);
      uint8_t s = inv;
      // XORs in the inverse rotated left by 1 to 4 bits; the cast drops the bits shifted past the
      // byte.
      for (int k = 1; k <= 4; ++k) s ^= static_cast<uint8_t>(inv << k | inv >> (8 - k));
      sbox[x] = static_cast<uint8_t>(s ^ 0x63);
    }
    for (int x = 0; x < 256; ++x) {
      inverse[sbox[x]] = static_cast<uint8_t>(x);
      mul9[x] = Multiply(static_cast<uint8_t>(x), 9);
      mul11[x] = Multiply(static_cast<uint8_t>(x), 11);
      mul13[x] = Multiply(static_cast<uint8_t>(x), 13);
      mul14[x] = Multiply(static_cast<uint8_t>(x), 14);
    }
  }
};

const Tables& AesTables() {
  static const Tables tables;
  return tables;
}

}  // namespace

Aes128Decryptor::Aes128Decryptor(const uint8_t key[16]) {
  const Tables& t = AesTables();
  std::memcpy(roundKeys_.data(), key, 16);
  uint8_t rcon = 1;
  // Each new word is the word 16 bytes back XORed with the word just before it, so the words must
  // be made in order.
  for (int i = 16; i < 176; i += 4) {
    uint8_t word[4] = {roundKeys_[i - 4], roundKeys_[i - 3], roundKeys_[i - 2], roundKeys_[i - 1]};
    if (i % 16 == 0) {
      // Saved because word[0] is overwritten before word[3] needs it.
      const uint8_t first = word[0];
      word[0] = static_cast<uint8_t>(t.sbox[word[1]] ^ rcon);
      word[1] = t.sbox[word[2]];
      word[2] = t.sbox[word[3]];
      word[3] = t.sbox[first];
      rcon = Times2(rcon);
    }
    for (int k = 0; k < 4; ++k) roundKeys_[i + k] = roundKeys_[i - 16 + k] ^ word[k];
  }
}

void Aes128Decryptor::DecryptBlock(const uint8_t in[16], uint8_t out[16]) const {
  const Tables& t = AesTables();
  uint8_t s[16];
  // Decryption undoes encryption backwards, so it begins with the last round key, at byte 160.
  for (int k = 0; k < 16; ++k) s[k] = in[k] ^ roundKeys_[160 + k];
  for (int round = 9; round >= 0; --round) {
    // Inverse ShiftRows (state is column-major: s[row + 4 * column]) and SubBytes.
    uint8_t shifted[16];
    // Row r moves r columns to the right, wrapping round: row 1 of column 3 lands in column 0.
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r) shifted[r + 4 * ((c + r) % 4)] = t.inverse[s[r + 4 * c]];
    for (int k = 0; k < 16; ++k) s[k] = shifted[k] ^ roundKeys_[16 * round + k];
    // The final round has no column mixing, and s already holds the result.
    if (round == 0) break;
    for (int c = 0; c < 4; ++c) {
      uint8_t* col = s + 4 * c;
      // All four results need the old column, so it is copied before being overwritten.
      const uint8_t a0 = col[0], a1 = col[1], a2 = col[2], a3 = col[3];
      col[0] = t.mul14[a0] ^ t.mul11[a1] ^ t.mul13[a2] ^ t.mul9[a3];
      col[1] = t.mul9[a0] ^ t.mul14[a1] ^ t.mul11[a2] ^ t.mul13[a3];
      col[2] = t.mul13[a0] ^ t.mul9[a1] ^ t.mul14[a2] ^ t.mul11[a3];
      col[3] = t.mul11[a0] ^ t.mul13[a1] ^ t.mul9[a2] ^ t.mul14[a3];
    }
  }
  std::memcpy(out, s, 16);
}

void Aes128Decryptor::DecryptCbc(uint8_t* data, size_t length, const uint8_t iv[16]) const {
  uint8_t previous[16];
  std::memcpy(previous, iv, 16);
  for (size_t at = 0; at + 16 <= length; at += 16) {
    uint8_t cipher[16];
    // Decrypting in place destroys the ciphertext, which the next block needs for its XOR.
    std::memcpy(cipher, data + at, 16);
    DecryptBlock(cipher, data + at);
    for (int k = 0; k < 16; ++k) data[at + k] ^= previous[k];
    std::memcpy(previous, cipher, 16);
  }
}

size_t DecryptAes128Stream(const uint8_t key[16], uint8_t* data, size_t length) {
  // The smallest valid input is the 16-byte vector plus one block.
  if (length < 32 || length % 16 != 0) return 0;
  Aes128Decryptor(key).DecryptCbc(data + 16, length - 16, data);
  std::memmove(data, data + 16, length - 16);
  // After the move the last plaintext byte is at length - 17. With length 48 and a padding byte of
  // 5, 32 - 5 = 27 bytes remain. A result of 0 can mean bad input or a block of nothing but
  // padding.
  const size_t padding = data[length - 17];
  return padding >= 1 && padding <= 16 ? length - 16 - padding : 0;
}

}  // namespace voranaocx::pdf
