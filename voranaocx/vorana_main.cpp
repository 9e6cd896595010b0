// vorana FILE...: prints the text the document-to-text control makes of each
// file, in UTF-8 (or, with --sjis, as the control's raw Shift_JIS bytes).
// Exit status 1 when some file gave no text, 2 on a usage or load error.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/codepage.h"
#include "voranaocx/client/vorana_client.h"

namespace {

struct Options {
  bool sjis = false;
  bool cache = false;
  bool rubySet = false;
  int ruby = 1;
  std::vector<std::string> files;
};

int Usage() {
  std::fputs("usage: vorana [--sjis] [--ruby N] [--cache] FILE...\n", stderr);
  return 2;
}

bool ParseArguments(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--sjis") {
      options.sjis = true;
    } else if (arg == "--cache") {
      options.cache = true;
    } else if (arg == "--ruby" && i + 1 < argc) {
      char* end = nullptr;
      options.ruby = static_cast<int>(std::strtol(argv[++i], &end, 10));
      if (*end != '\0') return false;
      options.rubySet = true;
    } else if (arg == "--") {
      for (++i; i < argc; ++i) options.files.emplace_back(argv[i]);
    } else if (arg.starts_with("--")) {
      return false;
    } else {
      options.files.emplace_back(arg);
    }
  }
  return !options.files.empty();
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseArguments(argc, argv, options)) return Usage();
  voranaocx::CVoranaClient control;
  if (!control.Create()) {
    std::fprintf(stderr, "vorana: cannot load the control library %s\n", voranaocx::FindControlLibrary().c_str());
    return 2;
  }
  if (options.rubySet) control.SetProperty(VO_DISPID_RUBY, options.ruby);
  if (options.cache) control.SetProperty(VO_DISPID_CACHE, 1);
  int status = 0;
  for (const std::string& file : options.files) {
    std::string text = control.Convert(file);
    if (text.empty()) {
      status = 1;
      continue;
    }
    if (!options.sjis) text = platform::Cp932ToUtf8(text);
    std::fwrite(text.data(), 1, text.size(), stdout);
  }
  return status;
}
