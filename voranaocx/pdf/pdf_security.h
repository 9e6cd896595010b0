// Opens documents protected by the Standard security handler when the empty
// user password opens them and their permissions allow text extraction, and
// decrypts their streams: revisions 2 to 4 (RC4 from libcryptlib.so, AES-128
// of our own) and revisions 5 and 6 (AES-256, through libcrypto).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "voranaocx/pdf/pdf_document.h"
#include "voranaocx/pdf/rc4_library.h"

namespace voranaocx::pdf {

class CPdfSecurity : public StreamDecryptor {
 public:
  explicit CPdfSecurity(const std::string& rc4LibraryPath) : rc4_(rc4LibraryPath) {}

  // Reads the encryption dictionary and checks the empty user password;
  // true keeps the file key for Decrypt.
  bool Authenticate(Document& document, const Value& dictionary, const std::string& firstId);
  size_t Decrypt(char* data, size_t length, uint32_t number, uint32_t gen) override;

 private:
  enum class Method { kRc4, kAesV2, kAesV3 };

  bool ReadDictionary(Document& document, const Value& dictionary);
  bool CheckUserPassword();
  bool CheckAes256UserPassword();
  std::vector<uint8_t> ObjectKey(uint32_t number, uint32_t gen) const;

  Rc4Library rc4_;
  std::string handler_;
  int revision_ = 0;
  int version_ = 0;
  int keyBytes_ = 5;
  int32_t permissions_ = 0;
  std::string owner_;
  std::string user_;
  std::string userEncryption_;  // /UE (revisions 5 and 6)
  bool encryptMetadata_ = true;
  Method method_ = Method::kRc4;
  int cryptFilterBytes_ = -1;  // /CF /StdCF /Length in bytes; -1 when absent
  std::string firstId_;
  std::vector<uint8_t> fileKey_;
};

}  // namespace voranaocx::pdf
