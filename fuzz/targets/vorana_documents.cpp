// Every document converter, chosen as the control chooses it: by the file's
// extension, which the first byte picks. Kinds without a converter yet are
// passed over; a converter's refusal is its normal way to fail.
#include <cstdint>
#include <new>
#include <string>

#include "fuzz/support/input_file.h"
#include "platform/file.h"
#include "voranaocx/engine/format_kind.h"
#include "voranaocx/formats/format_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const char* const kExtensions[] = {"txt", "html", "mht",  "xml",  "doc", "rtf", "ppt", "xls", "pdf",
                                            "docx", "xlsx", "pptx", "odt", "ods", "odp", "jtd", "wk1", "oa2"};
  constexpr size_t kCount = sizeof(kExtensions) / sizeof(kExtensions[0]);
  if (size < 2) return 0;
  std::string extension = kExtensions[data[0] % kCount];
  const voranaocx::Converter* converter =
      voranaocx::DefaultConverters().Find(voranaocx::ClassifyExtension(extension));
  if (converter == nullptr) return 0;
  fuzz::InputFile input(data + 2, size - 2);
  platform::File file;
  if (!input.ok() || !file.Open(input.path())) return 0;
  try {
    (*converter)({file, input.path(), extension, data[1] % 3});
  } catch (const voranaocx::ConvertFailure&) {
  } catch (const std::bad_alloc&) {
  }
  return 0;
}
