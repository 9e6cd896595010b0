// CMemberWalk: the members of one found archive, nested archives included,
// in archive order, read for a dive from the archive libraries' member
// streams (archivers/member_stream_api.h). A member's bytes are held in
// memory; a nested archive is read straight from its outer member's
// stream. Nothing goes to disk but a member larger than the memory bound,
// which is spilled to a file of the run's folder while it is searched.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kelpra/common/dive_state.h"
#include "kelpra/dive/archive_kinds.h"
#include "kelpra/dive/work_area.h"
#include "kelpra/plugins/dll_arc.h"
#include "kelpra/plugins/member_feed.h"

class CFileTransArray;

class CMemberWalk : public CMemberSource {
 public:
  struct Limits {
    uint64_t expansion = 0;    // bytes the found archive, nested ones included, may expand to
    uint64_t memory = 0;       // a member larger than this is spilled to a file
    int maxNesting = 0;        // archives nest at most this deep
  };
  // The archive libraries of the kinds available, by kind (none: not
  // available): settled on the dive's thread, which binds them.
  using Libraries = std::array<const CDLLArc*, kArchiveKindCount>;

  // Walks the archive at path of kind (whose library has streams); messages
  // go through area.
  CMemberWalk(CFileTransArray& area, const Libraries& libraries, const CDLLArc& library, std::string path,
              Limits limits, std::string spillFolder, bool namesOnly);
  ~CMemberWalk() override;
  CMemberWalk(const CMemberWalk&) = delete;
  CMemberWalk& operator=(const CMemberWalk&) = delete;

  bool Open() override;
  // Puts the next member to search into expansion: false at the end, when
  // the budget is spent or the dive stops.
  bool Next(CExpansion& expansion) override;
  void MoveOffThread(const std::atomic<bool>& stop, Messages& said) override;

 private:
  struct Level;

  // Said at once on the dive's thread, kept for it on a reading thread.
  void Say(std::function<void()> message);
  bool Stopped() const { return stop_ ? stop_->load(std::memory_order_relaxed) : !IsDiveRunning(); }
  // The available library of an archive extension, or none.
  const CDLLArc* LibraryOf(std::string_view extension) const;

  bool OpenNested(const CDLLArc& library, const std::string& name, const std::string& chain);
  // Reads the top level's current member into expansion, after the bytes
  // that trying it as an archive took; declared is the size its header
  // gives (0: none). False when nothing is to be searched.
  bool ReadMember(CExpansion& expansion, const std::string& where, std::string taken, uint64_t declared);
  // Counts bytes read against the budget: false once it is spent.
  bool Spend(uint64_t bytes, const std::string& where);
  void CloseTop();
  void ReportDamage(Level& level);
  static long ReadOuter(void* context, void* buffer, size_t size);

  CFileTransArray& area_;
  Libraries libraries_;
  const CDLLArc& library_;
  Limits limits_;
  std::string spillFolder_;
  bool namesOnly_;
  std::string folder_;     // of the found archive, with its '/'
  std::string foundPath_;  // the found archive
  std::string foundName_;
  std::vector<std::unique_ptr<Level>> levels_;  // outermost first
  uint64_t expanded_ = 0;
  bool limitReached_ = false;
  std::vector<char> piece_;
  const std::atomic<bool>* stop_ = nullptr;  // on a reading thread
  Messages* said_ = nullptr;
};
