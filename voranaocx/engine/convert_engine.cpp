#include "voranaocx/engine/convert_engine.h"

#include <exception>
#include <mutex>
#include <utility>

#include "voranaocx/engine/conversion_notice.h"

namespace voranaocx {

namespace {
// One conversion at a time on a thread: a call that arrives while one runs
// there (through a message pumped by a long conversion) gets the empty text.
// Other threads convert side by side.
thread_local bool t_busy = false;
// The conversion cache's files are shared by every conversion of the process.
std::mutex g_cacheLock;

class BusyGuard {
 public:
  BusyGuard() : acquired_(!std::exchange(t_busy, true)) {}
  ~BusyGuard() {
    if (acquired_) t_busy = false;
  }
  BusyGuard(const BusyGuard&) = delete;
  BusyGuard& operator=(const BusyGuard&) = delete;
  bool Acquired() const { return acquired_; }

 private:
  bool acquired_;
};
}  // namespace

CConvertEngine::CConvertEngine(const EngineSettings& settings, const ConverterTable& converters)
    : ruby_(settings.ruby),
      converters_(converters),
      cache_(settings.cacheFolder, settings.cache ? CConvertCache::kCapacity : 0) {
  mailDefs_.Load(settings.mailDefPath);
}

std::string CConvertEngine::Run(platform::File& file, const std::string& path) {
  BusyGuard busy;
  if (!busy.Acquired()) return {};
  ConversionScope scope(path);
  try {
    return Dispatch(file, path);
  } catch (const std::exception&) {
    return {};  // damaged or hostile input: nothing to search
  }
}

std::string CConvertEngine::Dispatch(platform::File& file, const std::string& path) {
  const std::string extension = ExtensionOf(path);
  if (!mailDefs_.Match(path) && neverConvert_.Contains(extension)) return {};
  const FormatKind kind = ClassifyExtension(extension);
  const Converter* converter = converters_.Find(kind);
  if (!converter) return {};
  ConverterInput input{file, path, extension, ruby_};
  return kind == FormatKind::kPdf ? ConvertCached(*converter, input) : (*converter)(input);
}

std::string CConvertEngine::ConvertCached(const Converter& converter, const ConverterInput& input) {
  const uint32_t stamp = FileStamp(input.path);
  {
    std::lock_guard<std::mutex> lock(g_cacheLock);
    if (auto text = cache_.Find(input.path, stamp)) return *text;
  }
  std::string text = converter(input);
  // An empty result is not kept, so a later, better converter gets its chance.
  if (!text.empty()) {
    std::lock_guard<std::mutex> lock(g_cacheLock);
    cache_.Store(input.path, stamp, text);
  }
  return text;
}

}  // namespace voranaocx
