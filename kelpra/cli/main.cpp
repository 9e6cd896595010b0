// kelpra-cli: runs one dive from the command line and prints its result.
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "kelpra/cli/cli_arguments.h"
#include "kelpra/cli/result_printer.h"
#include "kelpra/cli/terminal_hooks.h"
#include "kelpra/common/dive_state.h"
#include "kelpra/common/messages.h"
#include "kelpra/dive/dive_driver.h"
#include "kelpra/dive/dive_run.h"
#include "platform/codepage.h"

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

}  // namespace

int main(int argc, char** argv) {
  CCliArguments arguments = ParseCliArguments(std::vector<std::string>(argv + 1, argv + argc));
  if (arguments.help) {
    std::fputs(kCliUsage, stdout);
    return kListed;
  }
  if (!arguments.error.empty()) return Fail(arguments.error, kCliUsage);

  CDiveOptions options;
  if (arguments.maxLines > 0) options.maxLines = arguments.maxLines;
  CTerminalHooks hooks(isatty(STDERR_FILENO));
  InstallUiHooks(&hooks);

  CDiveRequest request;
  ApplySwitches(arguments.request, request);
  CRequestTexts texts = arguments.request.texts;
  if (texts.area.empty()) texts.area = ".";
  CValidation validation = ValidateRequest(texts, request);
  if (validation.message) return Fail(MessageUtf8(validation.message), validation.badFolder);

  CFindList list(options);
  CWorkArea workArea;
  CDiveDriver driver(list, options, workArea);
  SetDiveRunning(true);
  driver.PrepareDive(request);
  CSearchMethodList methods;
  RunPreparedDive(driver, request, methods, CMetaChars(), options.readSize);
  driver.EndDive();

  hooks.ClearProgress();
  long printed = PrintResult(list, stdout);
  std::fflush(stdout);
  std::fprintf(stderr, "%s\n", platform::Cp932ToUtf8(hooks.PaneText(0).view()).c_str());
  if (arguments.printLog) PrintLog(list, stdout);
  InstallUiHooks(nullptr);
  return printed > 0 ? kListed : kNothingListed;
}
