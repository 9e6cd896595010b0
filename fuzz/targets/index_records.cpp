// What the index reads back from its documents, which a damaged database or
// another machine's server may give: an archive's kept steps, a stamp, how
// a text was read, a compressed text, a kept record. Beyond not crashing:
// an archive record that decodes encodes to a record that decodes to the
// same steps, and a kept record that decodes encodes to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "kelpra/index/archive_record.h"
#include "kelpra/index/index_schema.h"
#include "kelpra/index/kept_record.h"
#include "kelpra/index/stored_text.h"

namespace {

bool SameSteps(const CStoredArchive& a, const CStoredArchive& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const platform::FindData &x = a[i].found, &y = b[i].found;
    if (a[i].kind != b[i].kind || a[i].name != b[i].name || a[i].text != b[i].text || x.name != y.name ||
        x.attributes != y.attributes || x.creationTime != y.creationTime || x.accessTime != y.accessTime ||
        x.writeTime != y.writeTime || x.sizeHigh != y.sizeHigh || x.sizeLow != y.sizeLow)
      return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  CStoredArchive steps, again;
  if (kindex::DecodeArchiveRecord(input, steps) &&
      (!kindex::DecodeArchiveRecord(kindex::EncodeArchiveRecord(steps), again) || !SameSteps(steps, again)))
    std::abort();
  kindex::CFileStamp stamp;
  std::string path;
  kindex::DecodeStamp(input, stamp, path);
  kindex::CReadAs readAs;
  kindex::DecodeReadAs(input, readAs);
  std::string text;
  kindex::ExpandText(input, text);
  kindex::CKeptRecord record;
  if (kindex::DecodeKeptRecord(input, record) && kindex::EncodeKeptRecord(record) != input) std::abort();
  return 0;
}
