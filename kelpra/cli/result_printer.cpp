#include "kelpra/cli/result_printer.h"

#include <string>

#include "kelpra/dive/find_list.h"
#include "platform/codepage.h"

long PrintResult(const CFindList& list, std::FILE* out) {
  const CListEntryArray& entries = list.Entries();
  long printed = 0;
  // Entries come in order: a folder, its files, each followed by its hit lines.
  std::string_view folder;
  std::string file;
  std::string line;  // reused for every line
  bool binary = false;  // the hit lines belong to a binary file
  for (int i = 0; i < entries.Count(); ++i) {
    const CListEntry& entry = entries[i];
    line.clear();
    if (entry.IsHitLine()) {
      if (binary) continue;
      list.AppendHitLineText(entry, file, line);
    } else if (entry.IsFolder()) {
      folder = entry.path.Path();
      continue;
    } else {
      file.assign(folder);
      file += entry.path.Path();
      binary = entry.binary;
      bool hasHitLines = i + 1 < entries.Count() && entries[i + 1].IsHitLine();
      if (hasHitLines && !binary) continue;
      line = file;
      if (binary) line += ": binary file matches";
    }
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), out);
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
