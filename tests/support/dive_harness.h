// A dive driver with its result list over a temporary tree, and a reader
// client that asks for hits at chosen file offsets the way the matcher does.
#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "kelpra/common/dive_state.h"
#include "kelpra/dive/dive_driver.h"
#include "tests/support/recording_hooks.h"
#include "tests/support/temp_tree.h"

namespace testing_support {

struct WantedHit {
  int64_t offset;
  int length;
};

// WorkArea: the plain work area, or one that reports to the search log.
template <typename WorkArea = CWorkArea>
class BasicDiveHarness {
 public:
  BasicDiveHarness() = default;

  // Validates texts into request; false with the message when invalid.
  bool Prepare(const std::string& keyword, const std::string& types, const std::string& area) {
    CRequestTexts texts{CDString(keyword), types, area};
    CValidation validation = ValidateRequest(texts, request);
    message = validation.message;
    return message == 0;
  }

  // Runs the prepared dive; hits are asked for at the same offsets in every file.
  int Run(const std::vector<WantedHit>& hits = {}) {
    SetDiveRunning(true);
    driver.PrepareDive(request);
    int result = request.keywordEmpty ? driver.RunDive(nullptr, 0, 0)
                                      : driver.RunDive([&] { return AskForHits(hits); }, options.readSize, 1);
    driver.EndDive();
    return result;
  }

  // Reads the open file block by block and reports each wanted hit once,
  // from the block in which it lies after the scan start.
  int AskForHits(const std::vector<WantedHit>& hits) {
    bool listed = false;
    for (;;) {
      if (driver.CheckCancel()) return 0;
      int n = driver.ReadNext();
      if (n < 0) return 0;
      if (n == 0) return 1;
      const CGrepBlock& block = driver.Block();
      for (const WantedHit& hit : hits) {
        int64_t at = hit.offset - block.offset;
        if (at < block.scanStart || at >= block.valid) continue;
        if (!listed && !driver.BeginFileEntry(1)) return 0;
        listed = true;
        if (!driver.AddHit(hit.offset, hit.length, block.bytes + at, 1)) return 0;
      }
    }
  }

  // Entry texts in list order, hit lines as "(line)text", others as paths.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    const CListEntryArray& entries = list.Entries();
    for (int i = 0; i < entries.Count(); ++i) {
      const CListEntry& entry = entries[i];
      if (entry.Kind() == CEntryKind::kHitLine)
        lines.push_back("(" + std::to_string(entry.numberA) + ")" + entry.text.str());
      else
        lines.push_back(entry.path.Path());
    }
    return lines;
  }

  std::string Log() const { return list.Log().Text().str(); }

  RecordingHooks hooks;
  TempTree tree;
  CDiveOptions options;
  CFindList list{options};
  WorkArea workArea = MakeWorkArea();
  CDiveDriver driver{list, options, workArea};
  CDiveRequest request;
  int message = 0;

 private:
  WorkArea MakeWorkArea() {
    if constexpr (std::is_constructible_v<WorkArea, CFindLog&>)
      return WorkArea(list.Log());
    else
      return WorkArea();
  }
};

using DiveHarness = BasicDiveHarness<>;

}  // namespace testing_support
