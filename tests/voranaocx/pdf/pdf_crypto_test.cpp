/*
 * Checks the digests and ciphers used for encrypted PDFs against known answers: MD5 whole and in
 * pieces, AES-128 on one block and on a CBC stream, and RC4 from a library loaded by path. Hex
 * makes results readable in failures. AesStream uses OpenSSL to build the input for the stream
 * tests, so the decryption is checked against an independent implementation.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <openssl/evp.h>

#include "voranaocx/pdf/aes128.h"
#include "voranaocx/pdf/md5.h"
#include "voranaocx/pdf/rc4_library.h"

namespace {

using namespace voranaocx::pdf;

std::string Hex(const uint8_t* data, size_t length) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (size_t k = 0; k < length; ++k) {
    out += digits[data[k] >> 4];
    out += digits[data[k] & 15];
  }
  return out;
}

TEST(Md5Test, GivesTheDigestsOfTheStandard) {
  // The last input has 80 characters, more than one 64-byte MD5 block.
  const std::pair<const char*, const char*> cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"}};
  for (const auto& [input, digest] : cases) {
    const Md5::Digest d = Md5::Of(input, std::strlen(input));
    EXPECT_EQ(Hex(d.data(), d.size()), digest) << input;
  }
}

TEST(Md5Test, PiecesGiveTheSameDigestAsTheWhole) {
  const std::string text(1000, 'q');
  Md5 md5;
  // Pieces of 37 bytes don't line up with the 64-byte blocks, so input must be carried between
  // calls; the last piece is one byte (27 * 37 = 999).
  for (size_t at = 0; at < text.size(); at += 37) md5.Update(text.substr(at, 37));
  const Md5::Digest pieces = md5.Finish();
  const Md5::Digest whole = Md5::Of(text.data(), text.size());
  EXPECT_EQ(pieces, whole);
}

TEST(Aes128Test, DecryptsTheStandardsExampleBlock) {
  uint8_t key[16], cipher[16], plain[16];
  for (int k = 0; k < 16; ++k) key[k] = static_cast<uint8_t>(k);
  // Despite its name this is the ciphertext to decrypt; the expected plaintext is in the
  // comparison below.
  const uint8_t expected[16] = {0x69, 0xc4, 0xe0, 0xd8, 0x6a, 0x7b, 0x04, 0x30,
                                0xd8, 0xcd, 0xb7, 0x80, 0x70, 0xb4, 0xc5, 0x5a};
  std::memcpy(cipher, expected, 16);
  Aes128Decryptor(key).DecryptBlock(cipher, plain);
  EXPECT_EQ(Hex(plain, 16), "00112233445566778899aabbccddeeff");
}

TEST(Rc4LibraryTest, EncryptsLikeTheKnownVector) {
  Rc4Library rc4(Rc4Library::DefaultPath());
  // Stops here when the library can't be loaded, as Apply would then leave the data as it is.
  ASSERT_TRUE(rc4.Available()) << Rc4Library::DefaultPath();
  uint8_t data[] = {'P', 'l', 'a', 'i', 'n', 't', 'e', 'x', 't'};
  const uint8_t key[] = {'K', 'e', 'y'};
  // Source and target are the same buffer, so this also covers working in place.
  rc4.Apply(key, 3, data, data, sizeof data);
  EXPECT_EQ(Hex(data, sizeof data), "bbf316e8d940af0ad3");
}

TEST(Rc4LibraryTest, WithoutTheLibraryNothingChanges) {
  Rc4Library rc4("/nonexistent/libcryptlib.so");
  EXPECT_FALSE(rc4.Available());
  uint8_t data[] = {1, 2, 3};
  const uint8_t key[] = {9};
  rc4.Apply(key, 1, data, data, 3);
  EXPECT_EQ(Hex(data, 3), "010203");
}

// An AES-128 stream as a producer writes it: IV, then the CBC ciphertext of
// blocks (a whole number of them, padding included, so that damaged padding
// can be written too).
std::vector<uint8_t> AesStream(const uint8_t key[16], const std::string& plain) {
  std::vector<uint8_t> out(16 + plain.size());
  // The IV bytes 0xA0 to 0xAF stand at the front of the output, and the encryption reads them from
  // there.
  for (int k = 0; k < 16; ++k) out[k] = static_cast<uint8_t>(0xA0 + k);
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  int written = 0;
  EVP_EncryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr, key, out.data());
  // With padding off, plain must be a multiple of 16 bytes long; the update call then writes every
  // block and no final call is needed.
  EVP_CIPHER_CTX_set_padding(ctx, 0);
  EVP_EncryptUpdate(ctx, out.data() + 16, &written, reinterpret_cast<const uint8_t*>(plain.data()),
                    static_cast<int>(plain.size()));
  EVP_CIPHER_CTX_free(ctx);
  return out;
}

TEST(Aes128StreamTest, DecryptsAndDropsThePadding) {
  const uint8_t key[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  // The text has 15 characters, so one padding byte of value 1 fills the block.
  std::vector<uint8_t> data = AesStream(key, "BT (text) Tj ET\x01");
  // Decrypts in place: the plaintext starts at the front of the buffer, where the IV was.
  const size_t length = DecryptAes128Stream(key, data.data(), data.size());
  EXPECT_EQ(std::string(reinterpret_cast<char*>(data.data()), length), "BT (text) Tj ET");
  // Text that fills its block is followed by a whole block of padding, sixteen bytes of 0x10,
  // leaving 16 of 32.
  data = AesStream(key, std::string(16, 'z') + std::string(16, '\x10'));
  EXPECT_EQ(DecryptAes128Stream(key, data.data(), data.size()), 16u);
}

TEST(Aes128StreamTest, WrongShapeOrPaddingGivesNothing) {
  const uint8_t key[16] = {};
  // Valid padding values run from 1 to 16, so these are the nearest ones outside.
  for (int padding : {0, 17}) {
    std::vector<uint8_t> data = AesStream(key, std::string(31, 'a') + static_cast<char>(padding));
    EXPECT_EQ(DecryptAes128Stream(key, data.data(), data.size()), 0u) << padding;
  }
  std::vector<uint8_t> data(40, 7);
  EXPECT_EQ(DecryptAes128Stream(key, data.data(), 40), 0u) << "not a multiple of 16";
  EXPECT_EQ(DecryptAes128Stream(key, data.data(), 16), 0u) << "no block after the initialisation vector";
}

}  // namespace
