// The numbered user message texts. The source keeps them in UTF-8; the
// program's text (message boxes through the hooks, the search log) takes them
// in Shift_JIS.
#pragma once

#include <string_view>

#include "kelpra/common/dstring.h"

namespace msg {
enum : int {
  kKeywordSyntaxError = 613,
  kKeywordNeverHits = 614,
  kKeywordAlwaysHits = 615,
  kDefaultMethod = 618,
  kFileEntries = 619,
  kFuzzyMethod = 620,
  kEditorNotStarted = 625,
  kDiskError = 626,
  kListMemoryExceeded = 629,
  kProgramNotStarted = 630,
  kOutOfMemory = 631,
  kNoKindChosen = 632,
  kConvertingDocument = 633,
  kReadBufferFailed = 634,
  kNarrowingSearch = 637,
  kInterrupted = 638,
  kFileOpenErrorBox = 644,
  kDiveFinished = 647,
  kDuplicateEntryName = 648,
  kEnterKeyword = 649,
  kEnterText = 650,
  kStartAfterNow = 651,
  kEnterDateTime = 652,
  kMaxLinesReached = 654,
  kKeywordUnexpandable = 656,
  kTagFileVersion = 660,
  kFileOpenErrorLog = 661,
  kNothingFound = 662,
  kFolderNotFound = 663,
  kExtracting = 664,
  kTozuriConverting = 665,
  kMediumNotReady = 668,
  kTextOutputNotCreated = 825,
  kTextOutputNotWritten = 826,
  kTextOutputEmpty = 827,
  // Our own, beyond the numbered texts of the original program.
  kKeywordCharacterNotInShiftJis = 900,
  kMaxLinesSummary = 901,
  kMaxLinesWhereToRaise = 902,
  kDeleteRefused = 910,
  kDeleteMember = 911,
  kDeleteLink = 912,
  kDeleteNearRoot = 913,
  kDeleteNotPlain = 914,
  kDeleteFailed = 915,
  kTrashFailed = 916,
};
}  // namespace msg

// The text of message id in UTF-8; empty for an unknown id.
std::string_view MessageUtf8(int id);
// The same text in Shift_JIS.
CDString Message(int id);
