// kelpra-cli: runs one dive from the command line and prints its result, or
// prints a result saved in a tag file.
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "kelpra/cli/cli_arguments.h"
#include "kelpra/cli/result_printer.h"
#include "kelpra/cli/terminal_hooks.h"
#include "kelpra/common/dive_state.h"
#include "kelpra/common/messages.h"
#include "kelpra/dive/dive_run.h"
#include "kelpra/dive/tag_file.h"
#include "kelpra/shell/kelpra_app.h"
#include "platform/codepage.h"
#include "platform/fs.h"

namespace {

enum ExitStatus { kListed = 0, kNothingListed = 1, kUsageError = 2 };

int Fail(std::string_view text, std::string_view detail = {}) {
  std::string line = "kelpra-cli: ";
  line += text;
  line += ' ';
  line += detail;
  line += '\n';
  std::fputs(line.c_str(), stderr);
  return kUsageError;
}

// A dive's end moves to another current folder: names given relative to the
// folder the command started in are fixed first.
std::string FullPath(const std::string& path) {
  return path.empty() || path[0] == '/' ? path : CDFile::Join(platform::CurrentFolder(), path);
}

int DiveAndSave(CKelpraApp& app, const CCliArguments& arguments, const CKeywordLanguage& language) {
  CFindDlgState& dialog = app.FindDialog();
  ApplySwitches(arguments.request, dialog.request);
  dialog.texts = arguments.request.texts;
  if (dialog.texts.area.empty()) dialog.texts.area = ".";
  std::string saveTo = FullPath(arguments.saveTo);
  CValidation validation = dialog.Validate();
  if (validation.message) return Fail(MessageUtf8(validation.message), validation.badFolder);
  if (int refused = CheckExpression(dialog.request, language)) return Fail(MessageUtf8(refused));

  SetDiveRunning(true);
  app.Driver().PrepareDive(dialog.request);
  CDiveOutcome outcome =
      RunPreparedDive(app.Driver(), dialog.request, dialog.methods, language, app.DiveOptions().readSize);
  app.EndDive();
  if (outcome == CDiveOutcome::kSkipped) return Fail("the keyword cannot be searched for");
  if (!saveTo.empty() && app.SaveTagFileAs(saveTo) != CTagFileStatus::kOk) return kUsageError;
  return kListed;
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
  CCliArguments arguments = ParseCliArguments(std::vector<std::string>(argv + 1, argv + argc));
  if (arguments.help) {
    std::fputs(kCliUsage, stdout);
    return kListed;
  }
  if (!arguments.error.empty()) return Fail(arguments.error, kCliUsage);

  CTerminalHooks hooks(isatty(STDERR_FILENO));
  InstallUiHooks(&hooks);
  CMetaChars metaChars;
  CStoredObject<CMetaChars> storedMetaChars{metaChars};
  CKelpraApp app;
  app.Startup({.settingsWrite = CSettingsWrite::kOnlyWhenMissing, .storedWithDialog = {&storedMetaChars}});
  // METASTR.INI lives beside kelpra.ini.
  CMetaStringArray registered;
  registered.Load(CDFile(app.Settings().Path()).FolderPart(), metaChars);
  if (arguments.maxLines > 0) {
    app.Options().iMaxLines = arguments.maxLines;
    app.ApplyOptions();
  }

  int status;
  std::string summary;
  if (!arguments.tagFile.empty()) {
    status = app.OpenTagFile(arguments.tagFile) == CTagFileStatus::kOk ? kListed : kUsageError;
    summary = LastLogLine(app.Result());
  } else {
    status = DiveAndSave(app, arguments, {metaChars, registered});
    summary = hooks.PaneText(0);
  }
  hooks.ClearProgress();
  if (status == kListed) {
    long printed = PrintResult(app.Result(), stdout);
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", summary.c_str());
    if (arguments.printLog) PrintLog(app.Result(), stdout);
    if (printed == 0) status = kNothingListed;
  }
  app.Exit();
  InstallUiHooks(nullptr);
  return status;
}
