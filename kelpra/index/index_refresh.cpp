#include "kelpra/index/index_refresh.h"

#include <algorithm>

#include "kelpra/common/dive_state.h"
#include "kelpra/common/dfile.h"
#include "kelpra/dive/archive_kinds.h"
#include "kelpra/index/archive_record.h"
#include "kelpra/index/file_stamp.h"

namespace kindex {

std::string ReadingOf(const CDiveRequest& request) {
  // The format comes first: an index written by an older one is read anew.
  std::string reading = "format=2 documents=" + std::to_string(request.conditions.document) + " switches=";
  for (int on : request.conditions.documentSwitches) reading += on ? '1' : '0';
  return reading;
}

bool CIndexRefresh::Run(CDiveRequest request, int readSize, CRefreshCounts& counts) {
  counts_ = &counts;
  seen_.clear();
  // Every file a dive of any kind could read, its text read as the given
  // document switches read it.
  request.keyword = CDString("index");
  request.keywordEmpty = 0;
  request.expressionMode = 0;
  request.fileTypes.SetText("*.*");
  request.subFolders = 1;
  request.archives = 1;
  CFileCondition& conditions = request.conditions;
  conditions.hidden = conditions.other = conditions.program = conditions.system = 1;
  conditions.dateFrom = conditions.dateTo = 0;
  conditions.dateCondition = CDateCondition::kNone;
  std::string reading = ReadingOf(request);
  // Texts read otherwise are no use to a dive that reads as this one does.
  if (writer_.Reading() != reading) writer_.RemoveAll();
  writer_.SetReading(reading);
  stamps_ = writer_.Stamps();
  std::vector<std::string> folders;
  for (const std::string& path : request.areaPaths)
    if (!path.empty() && path.back() == '/') folders.push_back(path);
  CFolderStamps folderStamps = writer_.FolderStamps();
  for (const std::string& folder : folders) StampFolders(folder, folderStamps);

  bool numbering = driver_.lineNumbering, capture = driver_.textCapture;
  driver_.lineNumbering = driver_.textCapture = false;
  driver_.SetFileFilter(this);
  CReadingMessages messages(driver_.SearchLog(), sayErrors_);
  messages_ = &messages;
  SetDiveRunning(true);
  driver_.PrepareDive(request);
  int walked = driver_.RunDive([this] { return ReadTarget(); }, readSize, 1);
  driver_.EndDive();
  if (walked) {
    messages_->TakeLogBeforeSummary();
    EndFoundFile();
  } else if (!reading_.empty()) {
    // Stopped inside it: read again next time.
    writer_.AbandonFoundFile();
    stamps_.erase(reading_);
    seen_.erase(reading_);
    reading_.clear();
  }
  messages_->KeepInto(nullptr);
  messages_ = nullptr;
  driver_.SetFileFilter(nullptr);
  driver_.lineNumbering = numbering;
  driver_.textCapture = capture;

  if (walked) {
    RemoveGone(folders);
    // Only a finished walk vouches for the folders' names.
    writer_.SetFolderStamps(folderStamps);
  }
  writer_.Commit();
  counts_ = nullptr;
  return walked != 0;
}

void CIndexRefresh::RecordTrees(const std::vector<std::string>& folders) {
  for (const std::string& folder : folders) {
    // The stamps, not the files seen: a refresh of some paths only sees those.
    int64_t files = 0;
    for (const auto& [path, stamp] : stamps_) files += path.starts_with(folder);
    writer_.SetTree({folder, files, static_cast<int64_t>(time(nullptr))});
  }
  writer_.Commit();
}

bool CIndexRefresh::Wanted(const std::string& path) {
  CFileStamp stamp;
  if (!StampOf(path, stamp)) return true;  // the walk names the reason
  seen_.insert(path);
  auto known = stamps_.find(path);
  if (known != stamps_.end() && known->second == stamp) {
    ++counts_->unchanged;
    return false;
  }
  EndFoundFile();
  // Batches end between found files, so a commit never holds half of one.
  writer_.CommitIfDue();
  writer_.BeginFoundFile(path, stamp);
  stamps_[path] = stamp;
  reading_ = path;
  errorsBefore_ = messages_->Errors();
  steps_.clear();
  messages_->KeepInto(&steps_);
  ++counts_->read;
  return true;
}

int CIndexRefresh::ReadTarget() {
  const CExpansion& target = driver_.Expansion();
  messages_->TakeLog();
  if (target.extracted) {
    CStoredArchiveStep& member = steps_.emplace_back();
    member.name = target.displayChain;
    member.found = target.memberData;
  }
  std::string text;
  while (driver_.ReadNext() > 0) {
    const CGrepBlock& block = driver_.Block();
    text.append(reinterpret_cast<const char*>(block.bytes) + block.scanStart,
                static_cast<size_t>(block.valid - block.scanStart));
    if (driver_.CheckCancel()) return 0;
  }
  writer_.AddText(target.displayChain, text, {driver_.OpenConverterKind(), driver_.OpenCodeLabel()});
  return 1;
}

void CIndexRefresh::EndFoundFile() {
  if (reading_.empty()) return;
  messages_->TakeLog();
  messages_->KeepInto(nullptr);
  bool says = messages_->Errors() != errorsBefore_;
  std::string record;
  if (IsArchiveExtension(CDFile(reading_).Extension())) {
    std::unordered_set<std::string> chains;
    bool twice = false;
    for (const CStoredArchiveStep& step : steps_) {
      if (step.kind != CStoredArchiveStep::Kind::kMember) {
        says = true;
      } else if (!chains.insert(step.name).second) {
        twice = true;
      }
    }
    // Members of one name share one document: such an archive is read.
    if (twice) says = true;
    if (!twice) record = EncodeArchiveRecord(steps_);
  }
  writer_.EndFoundFile(record, says);
  steps_.clear();
  reading_.clear();
}

void CIndexRefresh::RemoveGone(const std::vector<std::string>& folders) {
  for (auto it = stamps_.begin(); it != stamps_.end();) {
    const std::string& path = it->first;
    bool gone = !seen_.count(path) &&
                std::any_of(folders.begin(), folders.end(), [&path](const std::string& f) { return path.starts_with(f); });
    if (!gone) {
      ++it;
      continue;
    }
    writer_.RemoveFoundFile(path);
    ++counts_->removed;
    it = stamps_.erase(it);
  }
}

}  // namespace kindex
