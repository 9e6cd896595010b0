// The matcher: a random keyword (plain or expression) under random search
// method flags, searched in a random file read in small blocks, so keywords
// straddle block edges. Layout: flags byte, method byte, keyword length,
// keyword, file.
#include <cstdint>
#include <string>

#include "kelpra/keywords/grep_engine.h"
#include "tests/keywords/memory_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  size_t keywordLength = data[2];
  if (size < 3 + keywordLength) return 0;
  std::string method;
  for (int bit = 0; bit < 8; ++bit) method += (data[1] >> bit) & 1 ? '1' : '0';
  method += (data[0] & 0x02) ? '1' : '0';
  CGrepRequest request;
  request.keyword = CDString(std::string(reinterpret_cast<const char*>(data) + 3, keywordLength));
  request.expressionMode = (data[0] & 0x01) != 0;
  request.method.Decode(CDString(method));
  std::string file(reinterpret_cast<const char*>(data) + 3 + keywordLength, size - 3 - keywordLength);
  keywords_test::MemoryReader reader(file, (data[0] & 0x04) ? 300 : 4096);
  CGrepEngin_SIMPLE engine(reader, request);
  if (engine.Prepare()) engine.SearchFile();
  return 0;
}
