// The keyword matcher: finds the dive's keyword in the blocks the dive's
// reader hands out and reports every hit to the result list through it.
// One engine exists per dive.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <memory>
#include <vector>

#include "kelpra/common/dstring.h"
#include "kelpra/keywords/grep_pattern.h"
#include "kelpra/keywords/grep_reader.h"
#include "kelpra/keywords/ignorables.h"
#include "kelpra/keywords/key_out_logic.h"
#include "kelpra/keywords/metachars.h"
#include "kelpra/keywords/search_method_record.h"
#include "kelpra/keywords/skip_table.h"
#include "kelpra/keywords/stop_finder.h"
#include "kelpra/keywords/unit_comparer.h"
#include "kelpra/keywords/word_classes.h"

// What the dive asks of the matcher.
struct CGrepRequest {
  // Shift_JIS. In expression mode the expression with its registered
  // keywords already expanded (CMetaStringArray::Expand).
  CDString keyword;
  bool expressionMode = false;
  CSearchMethodRecord method;
  CMetaChars metaChars;
};

class CGrepEngin {
 public:
  virtual ~CGrepEngin() = default;

  // Compiles the keyword and builds the skip table: 1, or 0 when no dive can
  // run (out of memory, nothing to search for).
  virtual int Prepare() = 0;
  // Compiles the text held by a pattern: 1, or 0 when memory runs out.
  virtual int Compile(CGrepPattern& pattern, bool stripLeading, bool stripTrailing) = 0;
  // Searches the file open in the reader: 1 to go on with the next file, 0
  // to stop the dive.
  virtual int SearchFile() = 0;

 protected:
  std::unique_ptr<CGrepPattern> singlePattern_;
};

class CGrepEngin_SIMPLE : public CGrepEngin {
 public:
  CGrepEngin_SIMPLE(CGrepReader& reader, CGrepRequest request)
      : reader_(reader), request_(std::move(request)) {}
  CGrepEngin_SIMPLE(const CGrepEngin_SIMPLE&) = delete;
  CGrepEngin_SIMPLE& operator=(const CGrepEngin_SIMPLE&) = delete;

  int Prepare() override;
  int Compile(CGrepPattern& pattern, bool stripLeading, bool stripTrailing) override;
  int SearchFile() override;

 private:
  enum class BlockEnd { kNextBlock, kStopDive, kFileSettled };

  // State of one file's scan that outlives a block.
  struct CFileState {
    bool listed = false;
    // The last alignment of a full block matched but the byte after it, the
    // whole-word test's right side, lies in the next block: compare it again
    // there.
    bool recheckLastAlignment = false;
  };

  void DecodeRequest();
  CIgnoreOptions IgnoreOptions() const;
  int PreparePlain(const CDString& keyword);
  int PrepareExpression();
  // The expression's only piece when plain mode finds the same hits.
  const CGrepPattern* PlainShortcut();

  // Whole-word verdict on a complete match: bounded, not bounded, or not
  // decidable in this block.
  enum class Bounds { kBounded, kNotBounded, kInNextBlock };
  Bounds WholeWordBounds(const CGrepBlock& block, ptrdiff_t first, int length) const;
  bool LeftBounded(const CGrepBlock& block, ptrdiff_t first) const;
  Bounds RightBounds(const CGrepBlock& block, ptrdiff_t after) const;

  enum class HitKind { kNone, kHit, kInNextBlock };
  // What comparing the piece at one alignment end found, and the next
  // alignment end worth a look.
  struct CExamined {
    HitKind hit;
    ptrdiff_t first;
    int length;
    ptrdiff_t next;
  };
  CExamined Examine(const CGrepBlock& block, ptrdiff_t end) const;
  // Lists the file before its first hit and adds the hit.
  BlockEnd Report(const CGrepBlock& block, const CExamined& examined, CFileState& file);
  BlockEnd ScanBlockPlain(CFileState& file);
  int SearchFileExpression();
  BlockEnd ScanBlockExpression();
  // How processing a stop ended, and the next alignment end worth a look.
  struct CStopOutcome {
    BlockEnd end;
    ptrdiff_t next;
  };
  CStopOutcome ScanStretchExpression(const CGrepBlock& block, ptrdiff_t i, ptrdiff_t limit);
  CStopOutcome ProcessStop(const CGrepBlock& block, ptrdiff_t end);
  // Whole word for a piece of an expression: its left side when it is the
  // first piece of its keyword, its right side when it ends the keyword.
  bool PieceBounded(const CGrepBlock& block, ptrdiff_t first, int length, bool left, bool right) const;
  CCompareOptions CompareOptions() const {
    return {japanese_, ignoreCase_, ignoreLineBreaks_, true, blockStartsInsideCharacter_};
  }
  // Notes, before the next block is read, whether the next block's first
  // byte (this block's kOverlap-th byte from its end, or its first when it
  // is shorter) is a second byte.
  void NoteNextBlockStart(const CGrepBlock& block);
  int Stop() {
    reader_.SettleFile(0);
    return 0;
  }

  CGrepReader& reader_;
  CGrepRequest request_;

  // The mode that runs: an expression of one plain piece runs in plain mode.
  bool expression_ = false;
  CKeyOutLogic logic_;
  // Per keyword (by token index): the bytes at which it can end. At a stop
  // on any other byte the keyword is passed without comparing.
  std::vector<std::bitset<256>> keywordEnds_;
  bool japanese_ = true;
  bool ignoreCase_ = false;
  bool widthFolding_ = false;
  bool ignoreSpaces_ = false;
  bool ignoreLineBreaks_ = false;
  bool wholeWord_ = false;

  // Whether the current block's first byte is the second byte of a
  // double-byte character; false for a file's first block.
  bool blockStartsInsideCharacter_ = false;

  CWordClasses wordClasses_;
  CIgnorables ignorables_;
  CUnitComparer comparer_;
  CSkipTable skip_{};
  CStopFinder stops_;
  // Expression mode: when the stops are found by the skip table's jumps, in
  // blocks with this many alignment ends several scans step in turn, the
  // stops of later stretches held. Then the byte right behind the latest
  // provisional hit (an excluded part found there withdraws that hit).
  static constexpr ptrdiff_t kSplitMinimum = 4096;
  static constexpr int kScans = 4;
  static constexpr size_t kHeldStops = 256;
  std::array<std::array<ptrdiff_t, kHeldStops>, kScans> heldStops_{};
  ptrdiff_t withdrawAt_ = -1;
  int withdrawKeyword_ = -1;
};
