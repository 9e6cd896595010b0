/*
 * Derives the file key from the empty user password and decrypts stream data in place with it.
 * Authenticate copies the encryption dictionary into fields, refuses unsupported or forbidden
 * combinations, and then runs the password check that fits the revision. Either check leaves its
 * key in fileKey_. Decrypt relies on that key and on method_, so it may be called only after
 * Authenticate has returned true.
 */
#include "voranaocx/pdf/pdf_security.h"

#include <algorithm>
#include <cstring>

#include "voranaocx/pdf/aes128.h"
#include "voranaocx/pdf/aes256.h"
#include "voranaocx/pdf/md5.h"

namespace voranaocx::pdf {

namespace {
constexpr uint8_t kPadding[32] = {0x28, 0xBF, 0x4E, 0x5E, 0x4E, 0x75, 0x8A, 0x41, 0x64, 0x00, 0x4E,
                                  0x56, 0xFF, 0xFA, 0x01, 0x08, 0x2E, 0x2E, 0x00, 0xB6, 0xD0, 0x68,
                                  0x3E, 0x80, 0x2F, 0x0C, 0xA9, 0xFE, 0x64, 0x53, 0x69, 0x7A};
constexpr int32_t kExtractText = 0x10;

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

int NumberOr(const Value* v, int fallback) {
  // The range test comes before the cast because converting a double that does not fit an int is
  // undefined. NaN fails both comparisons and gives the fallback as well.
  return v && v->Is(Value::Kind::kNumber) && v->number > -1e9 && v->number < 1e9 ? static_cast<int>(v->number) : fallback;
}
}  // namespace

bool CPdfSecurity::ReadDictionary(Document& document, const Value& dict) {
  for (const auto& [key, raw] : dict.keys) {
    // Entries may be indirect references. One that does not resolve leaves its field at the
    // default.
    const Value* v = document.Resolve(&raw);
    if (!v) continue;
    if (key == "Filter" && v->Is(Value::Kind::kName)) handler_ = v->text.substr(0, 127);
    if (key == "R") revision_ = NumberOr(v, 0);
    if (key == "V") version_ = NumberOr(v, 0);
    // /Length counts bits: 128 gives 16 bytes, and a value that is no number gives 40 / 8 = 5.
    if (key == "Length") keyBytes_ = NumberOr(v, 40) / 8;
    if (key == "P" && v->Is(Value::Kind::kNumber)) {
      // A 32-bit signed value that some producers write unsigned; anything else grants nothing.
      const double p = v->number < 0 ? v->number + 4294967296.0 : v->number;
      // -44 becomes 4294967252 and ends as -44 again, the same result as for a file that writes
      // 4294967252.
      permissions_ = static_cast<int32_t>(static_cast<uint32_t>(ToIndex(p, 1ull << 32)));
    }
    if (key == "O" && v->Is(Value::Kind::kString)) owner_ = v->text;
    if (key == "U" && v->Is(Value::Kind::kString)) user_ = v->text;
    if (key == "UE" && v->Is(Value::Kind::kString)) userEncryption_ = v->text;
    if (key == "EncryptMetadata" && v->Is(Value::Kind::kBool)) encryptMetadata_ = v->number != 0;
    if (key == "CF") {
      if (!v->Is(Value::Kind::kDict)) return false;
      for (const auto& [filterName, filterRaw] : v->keys) {
        const Value* filter = document.Resolve(&filterRaw);
        // Any crypt filter but StdCF makes the whole dictionary unusable.
        if (filterName != "StdCF" || !filter || !filter->Is(Value::Kind::kDict)) return false;
        const Value* cfm = filter->Get("CFM");
        if (cfm && cfm->IsName("AESV2")) method_ = Method::kAesV2;
        if (cfm && cfm->IsName("AESV3")) method_ = Method::kAesV3;
        // Without a usable length this is -1, which makes Authenticate skip the comparison with
        // keyBytes_.
        cryptFilterBytes_ = NumberOr(document.Resolve(filter->Get("Length")), -1);
      }
    }
  }
  return true;
}

bool CPdfSecurity::Authenticate(Document& document, const Value& dictionary, const std::string& firstId) {
  firstId_ = firstId;
  if (!dictionary.Is(Value::Kind::kDict) || !ReadDictionary(document, dictionary)) return false;
  if (!EqualsIgnoringCase(handler_.substr(0, 8), "Standard")) return false;
  // The text extraction bit has to be set even when the password would fit: -4 has it, -20 does
  // not.
  if (!(permissions_ & kExtractText)) return false;
  // The password checks read 32 bytes from both strings and rely on this test.
  if (owner_.size() < 32 || user_.size() < 32) return false;
  // These revisions use a fixed 32-byte key, so the key length tests below do not apply to them.
  if (revision_ == 5 || revision_ == 6) return version_ == 5 && method_ == Method::kAesV3 && CheckAes256UserPassword();
  if (revision_ < 2 || revision_ > 4 || version_ > 4 || method_ == Method::kAesV3) return false;
  if (revision_ == 2) keyBytes_ = 5;
  // The key is cut from a 16-byte MD5 digest, so a larger count would read past its end.
  if (keyBytes_ < 5 || keyBytes_ > 16) return false;
  // Producers give the crypt filter's /Length in bytes or in bits.
  if (cryptFilterBytes_ >= 0 && cryptFilterBytes_ != keyBytes_ && cryptFilterBytes_ != keyBytes_ * 8) return false;
  return CheckUserPassword();
}

// Handles revisions 2 to 4: computes the file key, then proves it by undoing the encryption of /U.
// The order of the hashed parts is fixed by the PDF standard; changing it gives a different key.
bool CPdfSecurity::CheckUserPassword() {
  Md5 md5;
  // A password is padded to 32 bytes, so for the empty one the padding is all there is.
  md5.Update(kPadding, 32);
  md5.Update(owner_.data(), 32);
  // The permissions are hashed low byte first on every platform: -44 gives D4 FF FF FF.
  const uint8_t p[4] = {static_cast<uint8_t>(permissions_), static_cast<uint8_t>(permissions_ >> 8),
                        static_cast<uint8_t>(permissions_ >> 16), static_cast<uint8_t>(permissions_ >> 24)};
  md5.Update(p, 4);
  md5.Update(firstId_);
  if (version_ >= 4 && !encryptMetadata_) md5.Update("\xFF\xFF\xFF\xFF", 4);
  Md5::Digest digest = md5.Finish();
  if (revision_ >= 3)
    for (int round = 0; round < 50; ++round) digest = Md5::Of(digest.data(), keyBytes_);
  fileKey_.assign(digest.begin(), digest.begin() + keyBytes_);
  // RC4 is needed here even when the streams use AES-128, because /U is checked with it.
  if (!rc4_.Available()) return false;

  uint8_t check[32];
  if (revision_ == 2) {
    // In revision 2, /U is the padding encrypted with the file key, and applying RC4 again
    // restores it.
    rc4_.Apply(fileKey_.data(), fileKey_.size(), reinterpret_cast<const uint8_t*>(user_.data()), check, 32);
    return std::memcmp(check, kPadding, 32) == 0;
  }
  Md5 expected;
  expected.Update(kPadding, 32);
  expected.Update(firstId_);
  const Md5::Digest want = expected.Finish();
  std::memcpy(check, user_.data(), 32);
  std::vector<uint8_t> key(fileKey_.size());
  // Undoes twenty RC4 passes, last one first. Each pass uses the file key with every byte XORed
  // with the pass number, so pass 0 uses the file key itself.
  for (int i = 19; i >= 0; --i) {
    for (size_t k = 0; k < key.size(); ++k) key[k] = static_cast<uint8_t>(fileKey_[k] ^ i);
    rc4_.Apply(key.data(), key.size(), check, check, 32);
  }
  // Only the first 16 bytes of /U hold the digest; the rest is filler and is not compared.
  return std::memcmp(check, want.data(), 16) == 0;
}

// Revisions 5 and 6: the hash of the empty password with the validation salt
// must give /U; the file key is /UE decrypted with the hash made with the
// key salt.
bool CPdfSecurity::CheckAes256UserPassword() {
  // /U holds a 32-byte hash, then 8 bytes of validation salt and 8 of key salt, 48 in all.
  if (user_.size() < 48 || userEncryption_.size() < 32) return false;
  const std::string_view user(user_);
  const std::vector<uint8_t> hash = Aes256PasswordHash(revision_, "", user.substr(32, 8), "");
  if (hash.size() != 32 || std::memcmp(hash.data(), user.data(), 32) != 0) return false;
  const std::vector<uint8_t> keyKey = Aes256PasswordHash(revision_, "", user.substr(40, 8), "");
  const uint8_t zeroIv[16] = {};
  // The decryption writes straight into this buffer, so it must have its full size first.
  fileKey_.resize(32);
  return Aes256Cbc(false, keyKey, zeroIv, reinterpret_cast<const uint8_t*>(userEncryption_.data()), fileKey_.data(), 32);
}

// Gives each object its own key by hashing the file key with the low three bytes of the object
// number and the low two of the generation. Object 300, generation 0 adds 2C 01 00 00 00.
std::vector<uint8_t> CPdfSecurity::ObjectKey(uint32_t number, uint32_t gen) const {
  Md5 md5;
  md5.Update(fileKey_.data(), fileKey_.size());
  const uint8_t tail[5] = {static_cast<uint8_t>(number), static_cast<uint8_t>(number >> 8),
                           static_cast<uint8_t>(number >> 16), static_cast<uint8_t>(gen),
                           static_cast<uint8_t>(gen >> 8)};
  md5.Update(tail, 5);
  if (method_ == Method::kAesV2) md5.Update("sAlT", 4);
  const Md5::Digest digest = md5.Finish();
  // The key is five bytes longer than the file key but at most 16: 5 gives 10, and 16 stays 16.
  return std::vector<uint8_t>(digest.begin(), digest.begin() + std::min<size_t>(fileKey_.size() + 5, 16));
}

// The result overwrites the input. RC4 keeps the length, but AES data also carries an
// initialization vector and padding, so callers must go by the returned length.
size_t CPdfSecurity::Decrypt(char* data, size_t length, uint32_t number, uint32_t gen) {
  auto* bytes = reinterpret_cast<uint8_t*>(data);
  // AES-256 uses the file key directly for every object, so number and gen play no part.
  if (method_ == Method::kAesV3) return DecryptAes256(fileKey_, bytes, length);
  const std::vector<uint8_t> key = ObjectKey(number, gen);
  if (method_ == Method::kRc4) {
    rc4_.Apply(key.data(), key.size(), bytes, bytes, length);
    return length;
  }
  return DecryptAes128Stream(key.data(), bytes, length);
}

}  // namespace voranaocx::pdf
