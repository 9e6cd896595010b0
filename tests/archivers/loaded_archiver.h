// One archive library bound by name through dlopen/dlsym, the way the
// search program binds it: the library file, then prefix + suffix.
#pragma once

#include <cstdlib>
#include <string>

#include "archivers/archiver_api.h"
#include "platform/library.h"

namespace archiver_tests {

// Loads one archive library and looks up its exports by name, leaving typed function pointers that
// tests call directly. The chosen table row supplies the file name and prefix, and its number
// selects the option text that Extract puts before the quoted archive, destination and member. All
// the binding happens in the constructor, so check Loaded before calling through a pointer.
struct ArchiverKind {
  const char* library;
  const char* prefix;
  int kind;
  unsigned minimumVersion;
};

// A row's kind equals its position, 0 to 5. The stream tests load the libraries in this order and
// index them by kind, so a row moved or inserted would pair tests with the wrong library.
inline const ArchiverKind kKinds[] = {
    {"libunlha32.so", "Unlha", 0, 127}, {"libunzip32.so", "UnZip", 1, 97}, {"libunarj32j.so", "Unarj", 2, 10},
    {"libtar32.so", "Tar", 3, 53},      {"libcab32.so", "Cab", 4, 84},     {"libunrar32.so", "Rar", 5, 5}};

// The command text the search program starts each kind's command with.
inline std::string CommandText(int kind, const std::string& workFolder) {
  switch (kind) {
    case 0: return "e -p -a1 -r0 -m1 -n1 -f1 -s1 -jn1 -gd0 \"-w" + workFolder + "\"";
    case 1: return "-qq --i";
    case 2: return "e -i -y -p";
    case 3: return "--display-dialog=0 --check-all-path=1 -xfRo";
    case 4: return "-x -i -o";
    default: return "-x -o -s";
  }
}

class LoadedArchiver {
 public:
  explicit LoadedArchiver(const ArchiverKind& kind) : kind_(kind) {
    // A failed load returns before any lookup, so the pointers keep their null initializers.
    if (!library_.Load(kind.library)) return;
    getVersion = Bind<ArchiverGetVersionFn>("GetVersion");
    command = Bind<ArchiverCommandFn>("");
    checkArchive = Bind<ArchiverCheckArchiveFn>("CheckArchive");
    openArchive = Bind<ArchiverOpenArchiveFn>("OpenArchive");
    closeArchive = Bind<ArchiverCloseArchiveFn>("CloseArchive");
    findFirst = Bind<ArchiverFindFirstFn>("FindFirst");
    findNext = Bind<ArchiverFindNextFn>("FindNext");
    getRunning = Bind<ArchiverGetRunningFn>("GetRunning");
    setMessagePump = Bind<ArchiverSetMessagePumpFn>("SetMessagePump");
  }

  bool Loaded() const { return library_.IsLoaded(); }
  const ArchiverKind& Kind() const { return kind_; }
  // With prefix "UnZip" and suffix "OpenStream" the symbol looked up is UnZipOpenStream. Exports
  // without a pointer member here are reached this way.
  void* Symbol(const std::string& suffix) const { return library_.Symbol((kind_.prefix + suffix).c_str()); }

  // Extracts one member as the search program asks for it.
  int Extract(const std::string& archive, const std::string& destination, const std::string& member,
              const std::string& workFolder = "/nonexistent-work") const {
    std::string line = CommandText(kind_.kind, workFolder) + " \"" + archive + "\" \"" + destination + "\" \"" +
                       member + "\"";
    char output[520];
    return command(nullptr, line.c_str(), output, sizeof output);
  }

  ArchiverGetVersionFn getVersion = nullptr;
  ArchiverCommandFn command = nullptr;
  ArchiverCheckArchiveFn checkArchive = nullptr;
  ArchiverOpenArchiveFn openArchive = nullptr;
  ArchiverCloseArchiveFn closeArchive = nullptr;
  ArchiverFindFirstFn findFirst = nullptr;
  ArchiverFindNextFn findNext = nullptr;
  ArchiverGetRunningFn getRunning = nullptr;
  ArchiverSetMessagePumpFn setMessagePump = nullptr;

 private:
  template <typename Fn>
  Fn Bind(const std::string& suffix) const {
    // The cast checks nothing: Fn has to match the export's real signature.
    return reinterpret_cast<Fn>(Symbol(suffix));
  }

  ArchiverKind kind_;
  platform::Library library_;
};

inline std::string Fixture(const std::string& name) {
  return std::string(std::getenv("KELPRA_SOURCE")) + "/tests/fixtures/archives/" + name;
}

}  // namespace archiver_tests
