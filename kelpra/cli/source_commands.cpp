#include "kelpra/cli/source_commands.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "kelpra/index/index_database.h"
#include "kelpra/index/sources/index_server.h"
#include "kelpra/index/sources/source_dive_setup.h"
#include "kelpra/index/sources/source_settings.h"
#include "kelpra/index/sources/tree_watch.h"
#include "platform/fs.h"

namespace {

// A change is taken up once the tree has been quiet this long, and the
// trees are refreshed at least this often whatever inotify saw.
constexpr auto kSettle = std::chrono::seconds(2);
constexpr auto kSchedule = std::chrono::minutes(15);

void Say(const std::string& text) { std::fprintf(stderr, "kelpra-cli: %s\n", text.c_str()); }

}  // namespace

int WatchIndex(CKelpraApp& app, const CTerminalHooks& hooks, const CDiveRequest& request, const std::string& folder) {
  kindex::CTreeWatch watch;
  watch.Ignore(folder);
  for (const std::string& path : request.areaPaths) {
    std::string tree = path.back() == '/' ? path.substr(0, path.size() - 1) : path.substr(0, path.rfind('/'));
    std::string why;
    if (!watch.Watch(tree.empty() ? "/" : tree, why))
      Say(why + ": what changes there is found by the refresh every " +
          std::to_string(std::chrono::duration_cast<std::chrono::minutes>(kSchedule).count()) + " minutes");
  }
  for (;;) {
    int status = BuildIndex(app, request, folder);
    if (status != 0) return status;
    Say("watching for changes (Ctrl+C ends)");
    watch.WaitForChange(kSettle, kSchedule, [&hooks] { return hooks.Interrupted(); });
    if (hooks.Interrupted()) return 0;
  }
}

int ServeIndex(const std::string& folder, const std::string& listen) {
  kindex::CCommandWords command;
  std::string why;
  std::string where = listen.empty() ? kindex::kDefaultListen : listen;
  if (!kindex::ServerCommand(folder, where, command, why)) {
    Say(why);
    return 2;
  }
  try {
    kindex::CIndexDatabase check(folder);
  } catch (const Xapian::Error& error) {
    Say(folder + ": no index to serve (" + error.get_description() + ")");
    return 2;
  }
  Say("serving " + folder + " read-only on " + where);
  std::fflush(stderr);
  std::vector<char*> argv{command.program.data()};
  for (std::string& word : command.words) argv.push_back(word.data());
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
  Say(command.program + ": " + std::strerror(errno) + " (Debian's xapian-tools has it)");
  return 2;
}

std::vector<kindex::CIndexSource> IndexSources(const CIndexSwitches& switches, const platform::Profile& settings,
                                               std::string& why) {
  std::vector<std::string> names = switches.sources.empty() ? kindex::LoadSourceSettings(settings).sources : switches.sources;
  // A folder of this machine may be given relative to the current one.
  return kindex::ParsedSources(names, platform::CurrentFolder(), why);
}
