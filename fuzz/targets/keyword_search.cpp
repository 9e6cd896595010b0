// The matcher: a random keyword (plain or expression) under random search
// method flags, searched in a random file read in small blocks, so keywords
// straddle block edges. A plain keyword without the whole-word test is
// searched once more with the file in one block, and its hits must be those
// of a comparison at every alignment end where the scan stops: a scan that
// moves past a match is a finding. Layout: flags byte, method byte, keyword
// length, keyword, file.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "kelpra/keywords/grep_engine.h"
#include "tests/keywords/memory_reader.h"
#include "tests/keywords/scan_reference.h"

namespace {

// Returns whether the one-block scan found exactly the reference's hits.
bool ScanAgreesWithReference(const CGrepRequest& request, const std::string& file) {
  // A keyword typed or passed on a command line holds no NUL, and the skip
  // table lets the scan pass NUL bytes: such keywords are not compared.
  if (request.keyword.view().find('\0') != std::string_view::npos) return true;
  keywords_test::MemoryReader reader(file, static_cast<int>(file.size()) + 2);
  CGrepEngin_SIMPLE engine(reader, request);
  if (!engine.Prepare()) return true;  // nothing to search for
  std::optional<std::vector<keywords_test::Hit>> expected =
      keywords_test::ScanReference(std::string(request.keyword.view()), request.method, file);
  if (!expected) return true;
  engine.SearchFile();
  return reader.hits == *expected;
}

}  // namespace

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
  if (!request.expressionMode && !request.method.Flag(CSearchMethodRecord::kWholeWord) &&
      !ScanAgreesWithReference(request, file)) {
    std::abort();
  }
  return 0;
}
