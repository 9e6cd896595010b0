/*
 * Each conversion builds its engine anew from the current property values, so a property change
 * takes effect at the next call, and Load keeps whatever Convert returns, even an empty text.
 */
#include "voranaocx/control/vorana_ctrl.h"

#include "platform/xdg.h"
#include "voranaocx/engine/convert_engine.h"
#include "voranaocx/formats/format_table.h"

namespace voranaocx {

CvoranaCtrl::CvoranaCtrl() : CvoranaCtrl(DefaultConverters()) {}

void CvoranaCtrl::SetPath(std::string path) {
  path_ = std::move(path);
  SetModifiedFlag();
}

void CvoranaCtrl::SetRuby(int32_t ruby) {
  ruby_ = ruby;
  SetModifiedFlag();
}

void CvoranaCtrl::SetCache(int32_t cache) {
  cache_ = cache;
  SetModifiedFlag();
}

std::string CvoranaCtrl::Convert(const std::string& inPath) {
  path_ = inPath;
  EngineSettings settings;
  settings.ruby = ruby_;
  settings.cache = cache_ != 0;
  settings.mailDefPath = platform::ExecutableFolder() + "/maildef.ini";
  settings.cacheFolder = platform::CacheFolder() + "/cache";
  CConvertEngine engine(settings, converters_);
  platform::File file;
  if (!file.Open(inPath)) return {};
  std::string text = engine.Run(file, inPath);
  // The text ends at its first NUL: five bytes "ab", NUL, "cd" come back as "ab".
  if (size_t nul = text.find('\0'); nul != std::string::npos) text.resize(nul);
  return text;
}

void CvoranaCtrl::Load(const std::string& inPath) { windowText_ = Convert(inPath); }

}  // namespace voranaocx
