// The hits a plain scan must report, found the slow way: for the scan's
// tests and the matcher's fuzz target.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kelpra/keywords/ignorables.h"
#include "kelpra/keywords/pattern_compiler.h"
#include "kelpra/keywords/search_method_record.h"
#include "kelpra/keywords/skip_table.h"
#include "kelpra/keywords/unit_comparer.h"
#include "tests/keywords/memory_reader.h"
#include "tests/keywords/sjis_text.h"

namespace keywords_test {

// Every stopping alignment end compared on its own, the text held as one
// block, byte by byte; a match is kept where a character begins. Whatever
// way the engine's scan moves, it must report these. None when the keyword
// does not compile.
inline std::optional<std::vector<Hit>> ScanReference(const std::string& keyword, const CSearchMethodRecord& method, const std::string& text) {
  using Position = CSearchMethodRecord::Position;
  bool japanese = method.IsJapanese();
  CCompileOptions compile;
  compile.japanese = japanese;
  compile.ignoreCase = method.Flag(Position::kIgnoreCase);
  compile.widthFolding = japanese && method.Flag(Position::kIgnoreWidth);
  CIgnoreOptions ignore{japanese, method.Flag(Position::kIgnoreSpaces), method.Flag(Position::kIgnoreLineBreaks),
                        method.otherIgnored};
  CIgnorables ignorables(ignore);
  compile.ignorables = &ignorables;
  CGrepPattern pattern{CDString(keyword)};
  if (CompilePattern(pattern, compile, true, true) != 1) return std::nullopt;
  CUnitComparer comparer(pattern, {japanese, compile.ignoreCase, ignore.ignoreLineBreaks, false}, ignorables);
  CSkipTable skip;
  BuildPlainSkipTable(pattern, skip);
  AdjustSkipTable(ignore, skip);

  std::string block = text + "\n";
  const auto* bytes = reinterpret_cast<const unsigned char*>(block.data());
  std::vector<bool> starts = CharacterStarts(text);
  std::vector<Hit> hits;
  for (ptrdiff_t end = 0; end < static_cast<ptrdiff_t>(text.size()); ++end) {
    ptrdiff_t at = end;
    CUnitComparer::CState state = comparer.Start();
    if (skip[bytes[end]] == 0 && comparer.Compare(bytes, at, state) == CUnitComparer::Result::kMatched &&
        starts[static_cast<size_t>(at)]) {
      hits.push_back({at, state.matched, text.substr(at, state.matched)});
    }
  }
  return hits;
}

}  // namespace keywords_test
