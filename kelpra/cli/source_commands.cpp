/*
 * Keeps an index up to date while its trees change, serves an index to other machines, and works
 * out sources and schedule from switches and settings. In WatchIndex the watch feeds a journal,
 * each pass takes the journal's changes and gives them to BuildIndex, and the outcome is reported
 * back as settled or unsettled before the wait for the next pass. ServeIndex checks the index and
 * then replaces the process.
 */
#include "kelpra/cli/source_commands.h"

#include <cerrno>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "kelpra/index/index_database.h"
#include "kelpra/index/sources/index_server.h"
#include "kelpra/index/sources/source_dive_setup.h"
#include "kelpra/index/sources/source_settings.h"
#include "kelpra/index/watch/tree_watch.h"
#include "kelpra/index/watch/watch_service.h"
#include "kelpra/index/watch/watch_settings.h"
#include "platform/fs.h"
#include "platform/xdg.h"

namespace {

// How often a watch that waits asks whether Ctrl+C was pressed.
constexpr auto kStopCheck = std::chrono::milliseconds(200);
// The least wait before a failed refresh is tried again.
constexpr auto kRetry = std::chrono::seconds(1);

void Say(const std::string& text) { std::fprintf(stderr, "kelpra-cli: %s\n", text.c_str()); }

}  // namespace

int WatchIndex(CKelpraApp& app, const CTerminalHooks& hooks, const CDiveRequest& request, const std::string& folder,
               const kindex::CWatchSchedule& schedule) {
  using Clock = kindex::CChangeJournal::Clock;
  if (!platform::CreatePrivateFolder(folder)) {
    Say(folder + ": " + std::strerror(errno));
    return 2;
  }
  kindex::CChangeJournal journal(request.areaPaths);
  kindex::CTreeWatch watch(journal);
  // A refresh writes into this folder, and if it lies inside a watched tree those writes would
  // otherwise count as changes and call for another refresh.
  watch.Ignore(folder);
  for (const std::string& path : request.areaPaths) {
    // A folder is watched itself and a file through its parent: "/a/b/" gives "/a/b" and
    // "/a/f.txt" gives "/a". The root comes out empty and is put back as "/" below.
    std::string tree = path.back() == '/' ? path.substr(0, path.size() - 1) : path.substr(0, path.rfind('/'));
    std::string why;
    if (!watch.Watch(tree.empty() ? "/" : tree, why))
      Say(why + ": dives look at every file there, and the index is refreshed whole at the watch's schedule");
  }
  kindex::CWatchService service(watch, journal);
  std::string why;
  if (!service.Start(folder, why)) {
    Say(why);
    return 2;
  }
  // Start can succeed and still leave something to tell.
  if (!why.empty()) Say(why);
  Clock::time_point lastEnd = Clock::now(), lastWhole = lastEnd;
  // The first pass is whole, because nothing is known of changes made before the watch began.
  bool whole = true, watching = false;
  for (;;) {
    kindex::CChangeJournal::CTaken taken = journal.Take(whole);
    // The time is noted before the refresh runs, while lastEnd is noted after it. What the journal
    // handed out decides here, not what was asked for.
    if (taken.whole) lastWhole = Clock::now();
    int status = BuildIndex(app, request, folder, taken.whole ? nullptr : &taken.paths);
    // Once watching, a refresh that failed (a dive's own refresh holding
    // the index, a full disk) is tried again rather than ending the watch.
    if (status == 130 || (status != 0 && !watching)) return status;
    lastEnd = Clock::now();
    // A fresh copy for each pass, so the longer gap after a failure does not outlast it.
    kindex::CWatchSchedule next = schedule;
    if (status != 0) {
      // The journal gets the changes back, since the failed refresh may not have put them in the
      // index.
      journal.Unsettled(taken);
      // Not at once, even with no gap: the cause may last.
      next.gap = std::max(next.gap, kRetry);
      Say("the refresh will be tried again in " + std::to_string(next.gap.count()) + " s");
    } else {
      journal.Settled(taken);
      watching = true;
      if (taken.whole) Say("watching for changes (Ctrl+C ends)");
    }
    for (;;) {
      // Ctrl+C during the wait is the normal end of a watch and gives 0; during a refresh
      // BuildIndex's 130 is returned instead.
      if (hooks.Interrupted()) return 0;
      kindex::CNextRefresh due = kindex::NextRefresh(next, journal.Pending(), lastEnd, lastWhole);
      Clock::time_point now = Clock::now();
      if (now >= due.at) {
        whole = due.whole;
        break;
      }
      // Sleeps in short steps so that Ctrl+C is noticed: a refresh due in 5 s waits 200 ms at a
      // time, one due in 50 ms waits just that. The due time is worked out anew after each step,
      // as news may move it.
      journal.WaitForNews(std::min<Clock::duration>(due.at - now, kStopCheck));
    }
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
  // Opened only as a test: after execvp this program can no longer report a missing index in its
  // own words.
  try {
    kindex::CIndexDatabase check(folder);
  } catch (const Xapian::Error& error) {
    Say(folder + ": no index to serve (" + error.get_description() + ")");
    return 2;
  }
  Say("serving " + folder + " read-only on " + where);
  std::fflush(stderr);
  // execvp needs a list ended by a null pointer. The entries point into command's strings, which
  // must stay unchanged until the call.
  std::vector<char*> argv{command.program.data()};
  for (std::string& word : command.words) argv.push_back(word.data());
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
  // Reached only when execvp failed, as on success it does not return.
  Say(command.program + ": " + std::strerror(errno) + " (Debian's xapian-tools has it)");
  return 2;
}

std::vector<kindex::CIndexSource> IndexSources(const CIndexSwitches& switches, const platform::Profile& settings,
                                               std::string& why) {
  // Sources given as switches replace the settings' list and are not added to it.
  std::vector<std::string> names = switches.sources.empty() ? kindex::LoadSourceSettings(settings).sources : switches.sources;
  // A folder of this machine may be given relative to the current one.
  return kindex::ParsedSources(names, platform::CurrentFolder(), why);
}

kindex::CWatchSchedule WatchSchedule(const CIndexSwitches& switches, const platform::Profile& settings) {
  kindex::CWatchSchedule schedule = kindex::LoadWatchSchedule(settings);
  auto take = [](int seconds, std::chrono::seconds& time) {
    // A negative value means the switch was not given and keeps the setting; 0 is a real value and
    // overrides it.
    if (seconds >= 0) time = std::chrono::seconds(seconds);
  };
  take(switches.watchSettle, schedule.settle);
  take(switches.watchLongest, schedule.longest);
  take(switches.watchGap, schedule.gap);
  take(switches.watchWhole, schedule.whole);
  return schedule;
}
