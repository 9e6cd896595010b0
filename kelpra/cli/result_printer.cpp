#include "kelpra/cli/result_printer.h"

#include <string>

#include "kelpra/dive/find_list.h"
#include "platform/codepage.h"

long PrintResult(const CFindList& list, std::FILE* out) {
  const CListEntryArray& entries = list.Entries();
  long printed = 0;
  std::string_view folder;
  for (int i = 0; i < entries.Count(); ++i) {
    const CListEntry& entry = entries[i];
    std::string line;
    if (entry.IsHitLine()) {
      line = list.EntryLineText(i);
    } else if (entry.IsFolder()) {
      folder = entry.path.Path();
      continue;
    } else if (i + 1 == entries.Count() || !entries[i + 1].IsHitLine()) {
      line = std::string(folder) + entry.path.Path();
    }
    if (line.empty()) continue;
    std::fputs(line.c_str(), out);
    std::fputc('\n', out);
    ++printed;
  }
  return printed;
}

void PrintLog(const CFindList& list, std::FILE* out) {
  std::string log = platform::Cp932ToUtf8(list.Log().Text().view());
  std::string lf;
  lf.reserve(log.size());
  for (char c : log)
    if (c != '\r') lf += c;
  std::fputs(lf.c_str(), out);
}
