// A dive's question to the index's watch, as the watch reads it off its
// socket: paths ended by NULs, each then looked up in the watch's journal.
// Beyond not crashing: what is split joins back to the question's whole
// paths, and every path the journal names lies in the area asked of.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "kelpra/index/watch/change_journal.h"
#include "kelpra/index/watch/watch_question.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string question(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> area = kindex::SplitPaths(question);
  size_t whole = question.rfind('\0');
  if (kindex::JoinedPaths(area) != (whole == std::string::npos ? std::string() : question.substr(0, whole + 1)))
    std::abort();
  kindex::CChangeJournal journal({"/", "/t/file.txt"});
  journal.Settled(journal.Take(true));
  for (const std::string& path : area)
    if (!path.empty()) journal.Note(path);
  journal.Note("/t/a/");
  std::optional<std::vector<std::string>> suspects = journal.Suspects(area);
  if (!suspects) return 0;
  for (const std::string& suspect : *suspects) {
    bool inArea = false;
    for (const std::string& part : area)
      inArea = inArea || suspect == part || (!part.empty() && part.back() == '/' && suspect.starts_with(part));
    if (!inArea) std::abort();
  }
  return 0;
}
