// kelpra-cli: runs one dive from the command line and prints its result, or
// prints a result saved in a tag file.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <unistd.h>
#include <vector>

#include "kelpra/cli/cli_arguments.h"
#include "kelpra/cli/result_printer.h"
#include "kelpra/cli/source_commands.h"
#include "kelpra/index/sources/source_dive_setup.h"
#include "kelpra/cli/terminal_hooks.h"
#include "kelpra/common/dive_state.h"
#include "kelpra/common/messages.h"
#include "kelpra/dive/dive_run.h"
#include "kelpra/dive/document_kinds.h"
#include "kelpra/dive/file_scan.h"
#include "kelpra/dive/keyword_text.h"
#include "kelpra/dive/tag_file.h"
#include "kelpra/shell/kelpra_app.h"
#include "kelpra/shell/keyword_setup.h"
#include "platform/codepage.h"
#include "platform/cores.h"
#include "platform/file.h"
#include "platform/find.h"
#include "platform/fs.h"
#include "platform/memory.h"

namespace {

enum ExitStatus { kListed = 0, kNothingListed = 1, kError = 2, kInterrupted = 130 };

int Fail(std::string_view text, std::string_view detail = {}) {
  std::string line = "kelpra-cli: ";
  line += text;
  if (!detail.empty()) {
    line += ' ';
    line += detail;
  }
  line += '\n';
  std::fputs(line.c_str(), stderr);
  return kError;
}

int UsageError(std::string_view text) {
  Fail(text);
  std::fputs(kCliUsage, stderr);
  return kError;
}

void PrintHelp(const CSearchMethodList& methods) {
  std::string help = kCliUsage;
  help += kCliRules;
  help += "search methods (-Tn):\n";
  for (size_t i = 0; i < methods.Count(); ++i)
    help += "  " + std::to_string(i) + "  " + platform::Cp932ToUtf8(methods.Name(i).view()) + "\n";
  help +=
      "exit status: 0 something was listed, 1 nothing was listed, 2 an error (a usage error, a path\n"
      "that does not exist, a file or folder that could not be read, a result not saved),\n"
      "130 stopped by Ctrl+C (what was found is printed first)\n";
  std::fputs(help.c_str(), stdout);
}

// A dive's end moves to another current folder: names given relative to the
// folder the command started in are fixed first.
std::string FullPath(const std::string& path) {
  return path.empty() || path[0] == '/' ? path : CDFile::Join(platform::CurrentFolder(), path);
}

int Dive(CKelpraApp& app, const CTerminalHooks& hooks, const CCliArguments& arguments, const CKeywordLanguage& language) {
  const std::string& unheld = arguments.request.unheldKeywordCharacter;
  if (!unheld.empty()) return Fail(UnheldCharacterMessage(unheld));
  CFindDlgState& dialog = app.FindDialog();
  ApplySwitches(arguments.request, dialog.request);
  if (arguments.html) dialog.request.conditions.documentSwitches[static_cast<size_t>(DocumentKindRow("html"))] = 1;
  dialog.texts = arguments.request.texts;
  std::string refused;
  std::vector<kindex::CIndexSource> sources;
  if (arguments.index.indexed) sources = IndexSources(arguments.index, app.Settings(), refused);
  if (!refused.empty()) return Fail(refused);
  // Over sources the paths name parts of the servers' trees, not folders here.
  std::vector<std::string> sourceAreas;
  if (!sources.empty()) sourceAreas = std::exchange(dialog.texts.paths, {"/"});
  if (dialog.texts.paths.empty()) dialog.texts.paths.push_back(".");
  CValidation validation = dialog.Validate();
  // A path that cannot be found is named with the system's reason, as grep does.
  if (validation.error) return Fail(validation.badFolder + ": " + std::strerror(validation.error));
  if (validation.message) return Fail(MessageUtf8(validation.message), validation.badFolder);
  std::string why;
  if (int refused = CheckExpression(dialog.request, language, &why)) return Fail(MessageUtf8(refused), why);
  kindex::CWatchSchedule schedule = WatchSchedule(arguments.index, app.Settings());
  if (std::string refusal = kindex::ScheduleRefusal(schedule); arguments.index.watch && !refusal.empty())
    return Fail(refusal);
  if (arguments.index.build)
    return arguments.index.watch ? WatchIndex(app, hooks, dialog.request, IndexFolder(arguments.index), schedule)
                                 : BuildIndex(app, dialog.request, IndexFolder(arguments.index));

  std::optional<kindex::CSourceDive> overSources;
  if (!sources.empty()) {
    dialog.request.area.SetPath(kindex::SourcesArea(sources));
    dialog.request.areaPaths.clear();
    std::optional<CGrepRequest> grep;
    if (!dialog.request.keywordEmpty) grep = MatcherRequest(dialog.request, dialog.methods, language);
    std::optional<kindex::CSourceDiveSetup> setup = kindex::SourceDiveSetup(sources, dialog.request, grep, sourceAreas);
    if (!setup) return Fail("the keyword cannot be searched for");
    overSources.emplace(std::move(*setup));
    app.Driver().SetStoredFiles(&*overSources);
  }
  CIndexedDive indexed(app);
  if (arguments.index.indexed && !dialog.request.keywordEmpty && sources.empty()) {
    if (std::optional<CGrepRequest> grep = MatcherRequest(dialog.request, dialog.methods, language))
      indexed.Begin(dialog.request, *grep, IndexFolder(arguments.index));
  }
  SetDiveRunning(true);
  app.Driver().PrepareDive(dialog.request);
  CDiveOutcome outcome =
      RunPreparedDive(app.Driver(), dialog.request, dialog.methods, language, app.DiveOptions().readSize);
  app.EndDive();
  app.Driver().SetStoredFiles(nullptr);
  if (outcome == CDiveOutcome::kSkipped) return Fail("the keyword cannot be searched for");
  indexed.SayPassed();
  return kListed;
}

// Saving comes after the result is printed, so a result is never lost to a
// file that cannot be written.
int Save(CKelpraApp& app, const std::string& path) {
  if (SaveTagFile(path, app.Result(), app.FindDialog().request) == CTagFileStatus::kOk) return kListed;
  int error = errno;
  std::string reason = error == EPERM ? "not a regular file" : std::strerror(error);
  return Fail(TagFileStatusText(CTagFileStatus::kCannotWrite), path + ": " + reason);
}

// A tag file that cannot be opened is named with the system's reason.
bool CanRead(const std::string& path) {
  platform::File file;
  if (file.Open(path, platform::File::Mode::kRead)) return true;
  Fail(path + ": " + std::strerror(errno));
  return false;
}

// The summary of a saved result: the last line of its search log.
std::string LastLogLine(const CFindList& list) {
  std::string log = platform::Cp932ToUtf8(list.Log().Text().view());
  while (!log.empty() && (log.back() == '\n' || log.back() == '\r')) log.pop_back();
  size_t start = log.find_last_of("\r\n");
  std::string line = log.substr(start == std::string::npos ? 0 : start + 1);
  return line.empty() || line[0] != ' ' ? line : line.substr(1);
}

}  // namespace

int main(int argc, char** argv) {
  platform::KeepLargeBuffersForReuse();
  CCliArguments arguments = ParseCliArguments(std::vector<std::string>(argv + 1, argv + argc));
  if (!arguments.error.empty()) return UsageError(arguments.error);
  std::string saveTo = FullPath(arguments.saveTo);

  // As grep does, the file that standard output is sent to is not searched.
  if (platform::OutputFile output; platform::OutputFileOf(STDOUT_FILENO, output)) SetOutputFile(std::move(output));
  CTerminalHooks hooks(isatty(STDERR_FILENO));
  InstallUiHooks(&hooks);
  CKeywordSetup keywords;
  CKelpraApp app;
  app.Startup({.settingsWrite = CSettingsWrite::kOnlyWhenMissing, .storedWithDialog = {&keywords.storedMetaChars}});
  const CSearchMethodList& methods = app.FindDialog().methods;
  if (arguments.help) {
    PrintHelp(methods);
    return kListed;
  }
  if (arguments.request.searchMethod >= static_cast<int>(methods.Count()))
    return UsageError("no search method " + std::to_string(arguments.request.searchMethod) + " (see --help)");
  keywords.LoadRegistered(app);
  if (arguments.maxLines > 0) app.Options().iMaxLines = arguments.maxLines;
  if (arguments.workers > 0) app.Options().iWorkers = arguments.workers;
  if (arguments.maxLines > 0 || arguments.workers > 0) app.ApplyOptions();

  // Lines are printed as the dive settles them. Without -o nothing will
  // save the result, so printed entries leave it and memory stays flat.
  // Into a file or a pipe, lines are converted and written on threads of
  // their own where other cores can take them (a few keep up with any
  // dive); a terminal is written to between progress lines, on the dive's
  // thread.
  constexpr int kMostWriters = 3;
  int writers = isatty(STDOUT_FILENO) ? 0 : std::min(platform::UsableCores() - 1, kMostWriters);
  CResultPrinter printer(stdout, writers);
  bool keepResult = !saveTo.empty();
  auto writeWaiting = [&] {
    hooks.ClearProgress();
    printer.Write();
  };
  hooks.OnEntriesSettled([&] {
    while (printer.Take(app.Result())) writeWaiting();
    if (!keepResult) {
      app.Result().ForgetEntries();
      printer.Restart();
    }
    if (printer.WriteDue()) writeWaiting();
  }, !keepResult);

  if (arguments.index.serve) return ServeIndex(IndexFolder(arguments.index), arguments.index.listen);
  int status;
  std::string summary;
  if (arguments.index.status || arguments.index.compact || arguments.index.build) {
    status = arguments.index.status    ? PrintIndexStatus(IndexFolder(arguments.index))
             : arguments.index.compact ? CompactIndexFolder(IndexFolder(arguments.index))
                                       : Dive(app, hooks, arguments, keywords.Language());
    hooks.ClearProgress();
    app.Exit();
    InstallUiHooks(nullptr);
    return status;
  }
  if (!arguments.tagFile.empty()) {
    status = CanRead(arguments.tagFile) && app.OpenTagFile(arguments.tagFile) == CTagFileStatus::kOk ? kListed : kError;
    summary = LastLogLine(app.Result());
  } else {
    status = Dive(app, hooks, arguments, keywords.Language());
    summary = hooks.PaneText(0);
  }
  summary += " in " + app.FindDialog().request.area.Path();
  hooks.ClearProgress();
  if (status == kListed) {
    while (printer.Take(app.Result())) writeWaiting();
    hooks.ClearProgress();
    printer.Finish();
    long printed = printer.Printed();
    std::fprintf(stderr, "%s\n", summary.c_str());
    if (app.Result().LimitReached())
      std::fprintf(stderr, "kelpra-cli: the result holds the most hit lines allowed (%d); raise it with --max-lines N\n",
                   app.DiveOptions().maxLines);
    if (arguments.printLog) PrintLog(app.Result(), stdout);
    std::fflush(stdout);
    if (printed == 0) status = kNothingListed;
    if (!saveTo.empty() && Save(app, saveTo) != kListed) status = kError;
    if (hooks.ErrorsMet()) status = kError;
    if (hooks.Interrupted()) status = kInterrupted;
  }
  app.Exit();
  InstallUiHooks(nullptr);
  return status;
}
