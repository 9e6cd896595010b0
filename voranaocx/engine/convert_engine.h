// One conversion: picks the converter by the file's extension, honours the
// never-convert list and the mail folder definitions, keeps slow results in
// the cache, and turns every failure into the empty text.
#pragma once

#include <cstdint>
#include <string>

#include "platform/file.h"
#include "voranaocx/engine/convert_cache.h"
#include "voranaocx/engine/converter_table.h"
#include "voranaocx/engine/format_kind.h"
#include "voranaocx/engine/mail_def_table.h"

namespace voranaocx {

struct EngineSettings {
  int32_t ruby = 1;
  bool cache = false;
  std::string mailDefPath;  // "maildef.ini" beside the host program
  std::string cacheFolder;  // private to the user
};

class CConvertEngine {
 public:
  CConvertEngine(const EngineSettings& settings, const ConverterTable& converters);

  // The Shift_JIS text of the open file at path; empty when the file is
  // excluded, gives nothing, fails, or another conversion is running in
  // this process.
  std::string Run(platform::File& file, const std::string& path);

 private:
  std::string Dispatch(platform::File& file, const std::string& path);
  std::string ConvertCached(const Converter& converter, const ConverterInput& input);

  int32_t ruby_;
  const ConverterTable& converters_;
  CNeverConvertList neverConvert_;
  CConvertCache cache_;
  CMailDefTable mailDefs_;
};

}  // namespace voranaocx
