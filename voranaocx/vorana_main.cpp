// vorana FILE...: prints the text the document-to-text control makes of each
// file, in UTF-8 with LF line ends (or, with --sjis, as the control's raw
// Shift_JIS bytes).
// Exit status 1 when some file gave no text (a file that cannot be read is
// named on standard error with the reason), 2 on a usage or load error.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/codepage.h"
#include "platform/file.h"
#include "platform/memory.h"
#include "voranaocx/client/vorana_client.h"

namespace {

constexpr char kUsage[] =
    "usage: vorana [--sjis] [--ruby N] [--cache] FILE...\n"
    "Prints the text of each document in UTF-8 with LF line ends.\n"
    "  --sjis      print the control's Shift_JIS text as it is\n"
    "  --ruby N    ruby readings: 1 in parentheses (default), 2 in double angle brackets, 0 dropped\n"
    "  --cache     keep converted texts in the conversion cache\n"
    "  -h, --help  print this help\n";

struct Options {
  bool help = false;
  bool sjis = false;
  bool cache = false;
  bool rubySet = false;
  int ruby = 1;
  std::vector<std::string> files;
};

int UsageError() {
  std::fputs(kUsage, stderr);
  return 2;
}

// The control gives no reason when it makes no text, so a file it cannot
// read is tried here first, for the system's reason.
bool Readable(const std::string& path) {
  platform::File file;
  if (file.Open(path)) return true;
  std::fprintf(stderr, "vorana: %s: %s\n", path.c_str(), std::strerror(errno));
  return false;
}

// The control ends lines with CR LF; a Linux terminal and its tools want LF.
void DropCarriageReturns(std::string& text) {
  size_t to = 0;
  for (size_t from = 0; from < text.size(); ++from) {
    if (text[from] == '\r' && from + 1 < text.size() && text[from + 1] == '\n') continue;
    text[to++] = text[from];
  }
  text.resize(to);
}

bool ParseArguments(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "-h" || arg == "--help") {
      options.help = true;
    } else if (arg == "--sjis") {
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
  return options.help || !options.files.empty();
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseArguments(argc, argv, options)) return UsageError();
  if (options.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  platform::KeepLargeBuffersForReuse();
  voranaocx::CVoranaClient control;
  if (!control.Create()) {
    std::fprintf(stderr, "vorana: cannot load the control library %s\n", voranaocx::FindControlLibrary().c_str());
    return 2;
  }
  if (options.rubySet) control.SetProperty(VO_DISPID_RUBY, options.ruby);
  if (options.cache) control.SetProperty(VO_DISPID_CACHE, 1);
  int status = 0;
  std::string text;
  std::string utf8;
  for (const std::string& file : options.files) {
    text.clear();
    if (Readable(file)) control.Convert(file, text);
    if (text.empty()) {
      status = 1;
      continue;
    }
    if (!options.sjis) {
      utf8.clear();
      platform::AppendCp932AsUtf8(text, utf8);
      DropCarriageReturns(utf8);
    }
    const std::string& shown = options.sjis ? text : utf8;
    std::fwrite(shown.data(), 1, shown.size(), stdout);
  }
  return status;
}
