// The settings files a user may have edited by hand: the option record read
// from kelpra.ini, and METASTR.INI's registered keywords with their
// expansion. The input is split at its first NUL byte into the two files.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "kelpra/keywords/macro_exception.h"
#include "kelpra/keywords/meta_string_array.h"
#include "kelpra/keywords/search_method_list.h"
#include "kelpra/shell/option_record.h"
#include "platform/profile.h"

namespace {

// A private folder for the two files, removed when the process ends.
class SettingsFolder {
 public:
  SettingsFolder() {
    char pattern[] = "/tmp/kelpra-fuzz-settings-XXXXXX";
    if (mkdtemp(pattern) != nullptr) path_ = pattern;
  }
  ~SettingsFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

const std::string& Folder() {
  static const SettingsFolder folder;
  return folder.path();
}

void WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  size_t split = input.find('\0');
  std::string_view ini = input.substr(0, split);
  std::string_view metastr = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
  WriteFile(Folder() + "/kelpra.ini", ini);
  WriteFile(Folder() + "/METASTR.INI", metastr);

  const platform::Profile profile(Folder() + "/kelpra.ini");
  COptionRecord options;
  options.Load(profile);
  CSearchMethodList methods;
  methods.Load(profile);
  methods.DecodeSelected();

  CMetaChars metaChars;
  CMetaStringArray registered;
  registered.Load(Folder(), metaChars);
  try {
    registered.Expand(CDString(std::string(metastr.substr(0, 256))), metaChars);
  } catch (const CMacroException&) {
  }
  return 0;
}
