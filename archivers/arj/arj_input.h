// Random access to the bytes of an ARJ archive: a file, or memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace archivers::arj {

class ArjInput {
 public:
  virtual ~ArjInput() = default;
  virtual uint64_t Size() const = 0;
  // Copies up to size bytes from offset; the count copied.
  virtual size_t ReadAt(uint64_t offset, uint8_t* buffer, size_t size) const = 0;
};

// Null when the file cannot be opened.
std::unique_ptr<ArjInput> OpenFileInput(const std::string& path);
// Reads from memory the caller keeps alive.
std::unique_ptr<ArjInput> MemoryInput(const uint8_t* data, size_t size);
// Reads from bytes it keeps itself.
std::unique_ptr<ArjInput> OwnedMemoryInput(std::vector<uint8_t> bytes);

}  // namespace archivers::arj
