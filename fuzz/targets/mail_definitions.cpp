// The mail folder definitions file a user edits by hand: sections, keys,
// escapes in the separator and header values, %variable% expansion in
// root paths, then matching paths against what was read. A root path with
// a star searches the real disk below its base folder, which is no parsing:
// inputs holding a star are passed over so that runs stay off the disk.
#include <cstdint>
#include <string_view>

#include "fuzz/support/input_file.h"
#include "voranaocx/engine/mail_def_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (std::string_view(reinterpret_cast<const char*>(data), size).find('*') != std::string_view::npos) return 0;
  fuzz::InputFile input(data, size);
  if (!input.ok()) return 0;
  voranaocx::CMailDefTable table;
  table.Load(input.path());
  for (const char* path : {"/tmp/Mail/123", "/tmp/box.mbx", "/home/user/inbox.eml", "noext", ""}) table.Match(path);
  for (const auto& definition : table.Definitions()) voranaocx::UnescapeMailDefBytes(definition.separater);
  return 0;
}
