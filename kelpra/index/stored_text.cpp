#include "kelpra/index/stored_text.h"

#include <cstdint>
#include <cstring>
#include <memory>

#include <libdeflate.h>
#include <zlib.h>

namespace kindex {
namespace {
constexpr size_t kLengthBytes = 8;
}

std::string CompressText(std::string_view text) {
  uLongf room = compressBound(static_cast<uLong>(text.size()));
  std::string stored(kLengthBytes + room, '\0');
  uint64_t length = text.size();
  std::memcpy(stored.data(), &length, kLengthBytes);
  // Level 1: the index is written as fast as files are read; texts shrink
  // about as much as at higher levels.
  if (compress2(reinterpret_cast<Bytef*>(stored.data() + kLengthBytes), &room,
                reinterpret_cast<const Bytef*>(text.data()), static_cast<uLong>(text.size()), 1) != Z_OK)
    return {};
  stored.resize(kLengthBytes + room);
  return stored;
}

bool ExpandText(std::string_view stored, std::string& text) {
  if (stored.size() < kLengthBytes) return false;
  uint64_t length;
  std::memcpy(&length, stored.data(), kLengthBytes);
  // A length no compressed text of this size can give is damage.
  if (length > (stored.size() - kLengthBytes) * 1100 + 64) return false;
  // The whole text at once, its length known: libdeflate reads zlib's
  // format several times as fast as zlib does, and the dive waits on it.
  thread_local std::unique_ptr<libdeflate_decompressor, decltype(&libdeflate_free_decompressor)> decompressor(
      libdeflate_alloc_decompressor(), &libdeflate_free_decompressor);
  if (!decompressor) return false;
  text.resize(length);
  if (libdeflate_zlib_decompress(decompressor.get(), stored.data() + kLengthBytes, stored.size() - kLengthBytes,
                                 text.data(), length, nullptr) != LIBDEFLATE_SUCCESS) {
    text.clear();
    return false;
  }
  return true;
}

}  // namespace kindex
