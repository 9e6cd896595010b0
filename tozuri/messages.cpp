/*
 * Turns result codes and file names into fixed English texts and delivers them. The builders
 * return a finished string and touch no shared state; DeliverMessage then picks one outlet, the
 * caller's buffer or the standard output. Its choice also depends on the calling thread's owner
 * window in Library().
 */
#include "tozuri/messages.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "tozuri/library_state.h"
#include "tozuri/options.h"

namespace tozuri {

const char kUsageText[] =
    "tozuri ver 0.05 - kanji filter utility.\n"
    "usage: tozuri [<command>] [<-switch> ...] <source_file_name> [<dest_file_name>]\n"
    "<<command>>     t :convert kanji code\n"
    "                c :check the source file kanji code\n"
    "                ? :give this help\n"
    "<<switch>>\n"
    "  output code  -j :convert to jis code\n"
    "               -e :convert to euc code\n"
    "               -s :convert to shift-jis code\n"
    "               -u :convert to UTF-8 code\n"
    "  input code   -J :convert from jis code\n"
    "               -E :convert from euc code\n"
    "               -S :convert from shift-jis code\n"
    "               -U :convert from UTF-8 code\n"
    "  line end    -cr :convert to CR code at the line end.(mac file)\n"
    "              -lf :convert to LF code at the line end.(unix file)\n"
    "            -crlf :convert to CRLF code at the line end.(dos/win)\n"
    "  JIS KI/KO -kib -kob :KI=[ESC]$B KO=[ESC](B (default)\n"
    "            -ki@ -koj :KI=[ESC]$@ KO=[ESC](J \n"
    "            -kib -koj :KI=[ESC]$B KO=[ESC](J \n"
    "            -kik -koh :KI=[ESC]K  KO=[ESC]H  \n"
    "  read buffer size  -r<nnn> :nnn kbytes \n"
    "  GAIJI euc<=>sjis  -g<0/1> :0=off(default) / 1=on";

const char kParameterErrorText[] = "parameter error.";
const char kMemoryErrorText[] = "error:memory error is ocured.\n";

std::string CannotOpenText(std::string_view name) {
  return "error:\"" + std::string(name) + "\" can not open.";
}

std::string CannotConvertText(std::string_view name) {
  return "error:\"" + std::string(name) + "\" can not convert.";
}

std::string CheckText(int code) {
  static const char* const kNames[] = {"binary", "ascii", "jis", "euc", "shift-jis", "utf-8", "utf-16le", "utf-16be"};
  // The names are stored one place up because codes start at -1: kSjis is 3 and takes kNames[4],
  // "shift-jis". A code outside -1 to 6 reads as "binary" instead of indexing past the table.
  const char* name = code >= kBinary && code <= kUtf16Be ? kNames[code + 1] : "binary";
  return std::string("check ok -> may be <<") + name + ">> file.";
}

void DeliverMessage(std::string_view text, char* buffer, int length, void* window) {
  // An empty text leaves the buffer untouched, and text.back() below needs at least one character.
  if (text.empty()) return;
  if (buffer != nullptr && length > 0) {
    // With length 8, "parameter error." keeps its first 7 bytes and the NUL takes the eighth;
    // length 1 stores only the NUL.
    size_t n = std::min(text.size(), static_cast<size_t>(length - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
  } else if (window == nullptr && Library().ownerWindow == nullptr) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    // Some texts, such as kMemoryErrorText, bring their own line end, so one is added only where
    // it is lacking.
    if (text.back() != '\n') std::fputc('\n', stdout);
    std::fflush(stdout);
  }
}

}  // namespace tozuri
