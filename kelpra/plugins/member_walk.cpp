#include "kelpra/plugins/member_walk.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "kelpra/common/dive_state.h"
#include "kelpra/common/ui_hooks.h"
#include "kelpra/dive/archive_kinds.h"
#include "kelpra/plugins/file_trans_array.h"
#include "kelpra/plugins/member_record.h"

namespace {

// A damaged member loses the piece being decoded where the damage lies:
// pieces as small as the extraction's keep as much.
constexpr size_t kPieceSize = 64 * 1024;
// Pieces read between two looks at the window's events.
constexpr int kPiecesPerPump = 64;

// A spill file keeps the member's extension, by which a document converter
// knows its format; anything but letters and digits is left off.
std::string SpillSuffix(const std::string& name) {
  std::string extension(CDFile(name).Extension());
  if (extension.empty() || extension.size() > 15) return {};
  for (char c : extension)
    if (!std::isalnum(static_cast<unsigned char>(c))) return {};
  return "." + extension;
}

void SetSize(platform::FindData& data, uint64_t size) {
  data.sizeLow = static_cast<uint32_t>(size);
  data.sizeHigh = static_cast<uint32_t>(size >> 32);
}

}  // namespace

// One open archive: the found one, or one read from its outer member.
struct CMemberWalk::Level {
  const CDLLArc* library = nullptr;
  const CArchiveStreams* api = nullptr;
  ArchiverStream* stream = nullptr;
  std::string chain;  // as the user sees it: archive name, member paths
  std::string shown;  // how messages name it
  bool damageReported = false;
  // A nested archive reads its outer member through ReadOuter.
  CMemberWalk* walk = nullptr;
  Level* outer = nullptr;
  std::string where;         // its member's chain below the found archive
  bool recording = false;    // keeps what it reads while it is tried as an archive
  std::string taken;         // what it kept
  bool outerFailed = false;  // the outer member's bytes are damaged
};

CMemberWalk::CMemberWalk(CFileTransArray& area, const Libraries& libraries, const CDLLArc& library, std::string path,
                         Limits limits, std::string spillFolder, bool namesOnly)
    : area_(area),
      libraries_(libraries),
      library_(library),
      limits_(limits),
      spillFolder_(std::move(spillFolder)),
      namesOnly_(namesOnly),
      foundPath_(std::move(path)) {
  CDFile found(foundPath_);
  folder_ = std::string(found.FolderView());
  foundName_ = found.NamePart();
}

bool CMemberWalk::Open() {
  auto level = std::make_unique<Level>();
  level->library = &library_;
  level->api = library_.Streams();
  level->stream = level->api ? level->api->open(foundPath_.c_str()) : nullptr;
  if (!level->stream) return false;
  level->chain = foundName_;
  level->shown = foundPath_;
  levels_.push_back(std::move(level));
  return true;
}

void CMemberWalk::MoveOffThread(const std::atomic<bool>& stop, Messages& said) {
  stop_ = &stop;
  said_ = &said;
}

void CMemberWalk::Say(std::function<void()> message) {
  if (said_)
    said_->push_back(std::move(message));
  else
    message();
}

const CDLLArc* CMemberWalk::LibraryOf(std::string_view extension) const {
  int kind = ArchiveKindOfExtension(extension);
  return kind >= 0 ? libraries_[static_cast<size_t>(kind)] : nullptr;
}

CMemberWalk::~CMemberWalk() {
  while (!levels_.empty()) {
    Level& top = *levels_.back();
    top.api->close(top.stream);
    levels_.pop_back();
  }
}

bool CMemberWalk::Next(CExpansion& expansion) {
  while (!levels_.empty() && !limitReached_ && !Stopped()) {
    Level& top = *levels_.back();
    ArchiverStreamMember member{};
    int result = top.api->next(top.stream, &member);
    if (result != ARCHIVER_OK) {
      if (result != ARCHIVER_END) ReportDamage(top);
      CloseTop();
      continue;
    }
    platform::FindData data = MemberFindData(member.record);
    // The record's size has 32 bits; the header's may need more.
    if (member.sizeDeclared) SetSize(data, member.size);
    // Members are filtered as files; folder members never pass.
    if (!top.library->Filter(data)) continue;
    std::string chain = top.chain + ">" + data.name;
    std::string where = chain.substr(foundName_.size() + 1);
    expansion.ClearTarget();
    expansion.extracted = 1;
    expansion.displayChain = chain;
    expansion.currentFile.SetPath(folder_ + chain);
    expansion.memberData = data;
    const std::string extension = CDFile(data.name).Extension();
    if (namesOnly_ && !IsArchiveExtension(extension)) return true;
    if (member.sizeDeclared && member.size > limits_.expansion - std::min(expanded_, limits_.expansion)) {
      limitReached_ = true;
      Say([&area = area_, found = foundPath_, where] { area.ReportBudgetSpent(found, where); });
      return false;
    }
    std::string taken;
    if (const CDLLArc* nested = LibraryOf(extension)) {
      if (static_cast<int>(levels_.size()) >= limits_.maxNesting) {
        Say([&area = area_, shown = folder_ + chain] { area.LogArchive(shown, "arc nesting too deep:"); });
        continue;
      }
      if (nested->Streams()) {
        if (OpenNested(*nested, data.name, chain)) continue;
        // No archive after all: searched as a file, from what the try took on.
        taken = std::move(levels_.back()->taken);
      }
    }
    if (!ReadMember(expansion, where, std::move(taken), member.sizeDeclared ? member.size : 0)) continue;
    // A compressed single file (x.txt.gz) declares no size: it is what was read.
    if (!member.sizeDeclared) SetSize(expansion.memberData, expansion.bytes->Size());
    return true;
  }
  return false;
}

bool CMemberWalk::OpenNested(const CDLLArc& library, const std::string& name, const std::string& chain) {
  Level& outer = *levels_.back();
  auto level = std::make_unique<Level>();
  level->library = &library;
  level->api = library.Streams();
  level->walk = this;
  level->outer = &outer;
  level->where = chain.substr(foundName_.size() + 1);
  level->recording = true;
  level->stream = level->api->openFrom(&CMemberWalk::ReadOuter, level.get(), CDFile(name).NamePart().c_str());
  level->recording = false;
  if (!level->stream) {
    outer.taken = std::move(level->taken);
    return false;
  }
  std::string().swap(level->taken);
  level->chain = chain;
  level->shown = folder_ + chain;
  levels_.push_back(std::move(level));
  return true;
}

long CMemberWalk::ReadOuter(void* context, void* buffer, size_t size) {
  Level& inner = *static_cast<Level*>(context);
  Level& outer = *inner.outer;
  CMemberWalk& walk = *inner.walk;
  if (walk.limitReached_ || walk.Stopped()) return -1;
  long count = outer.api->read(outer.stream, buffer, size);
  if (count < 0) {
    // What could be read of the damaged member is the nested archive.
    inner.outerFailed = true;
    return 0;
  }
  if (!walk.Spend(static_cast<uint64_t>(count), inner.where)) return -1;
  if (inner.recording) inner.taken.append(static_cast<const char*>(buffer), static_cast<size_t>(count));
  return count;
}

bool CMemberWalk::ReadMember(CExpansion& expansion, const std::string& where, std::string taken, uint64_t declared) {
  Level& top = *levels_.back();
  auto bytes = std::make_shared<CMemberBytes>(limits_.memory, spillFolder_, SpillSuffix(expansion.memberData.name));
  bytes->Reserve(declared);
  auto cannotKeep = [&] {
    Say([&area = area_, chain = foundPath_ + ">" + where] { area.ReportMemberUnkept(chain); });
    return false;
  };
  if (!bytes->Append(taken.data(), taken.size())) return cannotKeep();
  std::string().swap(taken);
  piece_.resize(kPieceSize);
  bool damaged = false;
  for (int pieces = 1;; ++pieces) {
    long count = top.api->read(top.stream, piece_.data(), piece_.size());
    if (count == 0) break;
    if (count < 0) {
      damaged = true;
      break;
    }
    if (!Spend(static_cast<uint64_t>(count), where)) return false;
    if (!bytes->Append(piece_.data(), static_cast<size_t>(count))) return cannotKeep();
    // A stop or Esc during a long member ends it at once; a reading thread
    // leaves the window's events to the dive's thread.
    if (stop_ ? Stopped() : pieces % kPiecesPerPump == 0 && CDLLArc::PumpWhileExtracting(this)) return false;
  }
  if (!bytes->Finish()) return cannotKeep();
  if (damaged) {
    ReportDamage(top);
    // What could be read of a damaged member is searched.
    if (bytes->Size() == 0) return false;
  }
  expansion.bytes = std::move(bytes);
  return true;
}

bool CMemberWalk::Spend(uint64_t bytes, const std::string& where) {
  expanded_ += bytes;
  if (expanded_ <= limits_.expansion) return true;
  if (!limitReached_) Say([&area = area_, found = foundPath_, where] { area.ReportBudgetSpent(found, where); });
  limitReached_ = true;
  return false;
}

void CMemberWalk::CloseTop() {
  Level& top = *levels_.back();
  top.api->close(top.stream);
  bool outerFailed = top.outerFailed;
  levels_.pop_back();
  if (outerFailed && !levels_.empty()) ReportDamage(*levels_.back());
}

void CMemberWalk::ReportDamage(Level& level) {
  if (limitReached_ || Stopped() || level.damageReported) return;
  level.damageReported = true;
  char reason[520] = {};
  level.api->damage(level.stream, reason, sizeof reason);
  Say([&area = area_, shown = level.shown, why = std::string(reason)] {
    bool reported = false;
    area.ReportDamage(reported, shown, why);
  });
}
