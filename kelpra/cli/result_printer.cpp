#include "kelpra/cli/result_printer.h"

#include <string>

#include "kelpra/dive/file_condition.h"
#include "kelpra/dive/find_list.h"
#include "platform/codepage.h"

long PrintResult(const CFindList& list, std::FILE* out) {
  const CListEntryArray& entries = list.Entries();
  long printed = 0;
  static const CFileCondition kNoConversion;
  for (int i = 0; i < entries.Count(); ++i) {
    CEntryKind kind = entries[i].Kind();
    std::string line;
    if (kind == CEntryKind::kHitLine) {
      line = list.EntryLineText(i);
    } else if (kind != CEntryKind::kFolder) {
      bool hasHitLine = i + 1 < entries.Count() && entries[i + 1].Kind() == CEntryKind::kHitLine;
      if (!hasHitLine) line = list.ResolveEntryFile(i, false, 0, kNoConversion);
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
