// CReadAhead: the window of candidate files that worker threads read,
// convert and match ahead of the dive's walk. The driver adds files in walk
// order and takes their records back in the same order; a worker whose
// record grows large hands it over part by part once its file is the
// window's first, and waits for the driver's answer.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "kelpra/dive/file_record.h"
#include "kelpra/dive/stored_text.h"
#include "kelpra/dive/work_area.h"

// One candidate file in the window.
struct CReadAheadFile {
  enum class State { kQueued, kReading, kDelivered, kFinished };

  // What the worker reads: the path, and the converter kind (6 or 7) it is
  // read through when that kind is available.
  CExpansion target;
  int converterKind = 0;
  bool readAsText = false;  // a document too large to convert whole
  // The text an index keeps of it, read instead of the file, or none.
  std::shared_ptr<const CStoredText> stored;
  // The driver's own: the found file's data, whether a folder began before
  // it in the walk, and whether its first delivery was taken.
  platform::FindData found;
  bool startsFolder = false;
  bool taken = false;
  uint32_t hitLinesBefore = 0;
  uint64_t heldBytes = 0;  // of an archive member in memory

  // Shared under the window's lock.
  State state = State::kQueued;
  int answer = 1;  // the driver's to a delivery before the file's end
  CFileRecord record;
};

class CReadAhead {
 public:
  // Makes the search of a worker, which reads through reader: the matcher's
  // SearchFile.
  using MakeSearch = std::function<std::function<int()>(CGrepReader& reader)>;
  using MakeConverter = std::function<std::unique_ptr<CTextConverter>(int kind)>;

  struct Setup {
    int workers = 2;
    int readSize = 0;
    int minimumBlock = 1;
    MakeSearch makeSearch;
    MakeConverter makeConverter;
  };

  // Files a window holds per worker.
  static constexpr size_t kFilesPerWorker = 4;

  // Starts the first worker, the others as files wait for one; none runs
  // (Started is false) when the first read buffer cannot be had.
  CReadAhead(const CDiveOptions& options, Setup setup);
  ~CReadAhead();
  CReadAhead(const CReadAhead&) = delete;
  CReadAhead& operator=(const CReadAhead&) = delete;

  bool Started() const { return !threads_.empty(); }
  bool Full() const { return files_.size() >= limit_; }
  // The bytes of archive members the window holds in memory.
  uint64_t HeldBytes() const { return heldBytes_; }
  bool Empty() const { return files_.empty(); }
  // A new file at the window's end; the driver fills it and calls Start.
  CReadAheadFile& Add();
  void Start(CReadAheadFile& file);
  // The window's first file once it has a delivery to take, or none when
  // checkCancel (called between waits, which last at most kPumpInterval,
  // and before each part of a file delivered part by part) says the dive
  // stops.
  CReadAheadFile* WaitForFirst(const std::function<int()>& checkCancel);
  // The driver took a delivery made before the file's end: answer 1 go on,
  // 0 the dive stops.
  void Answer(CReadAheadFile& first, int answer);
  // The driver took the first file's last delivery.
  void RemoveFirst();

  static constexpr auto kPumpInterval = std::chrono::milliseconds(10);

 private:
  class Worker;

  // One more worker and its thread; false when its buffer cannot be had.
  bool AddWorker();
  void Run(Worker& worker);
  // The worker hands over its file's record: until the driver answers when
  // the file goes on, at once when it has ended.
  int Deliver(CReadAheadFile& file);
  int Stopping() const { return stop_.load(std::memory_order_relaxed) ? 1 : 0; }

  const CDiveOptions& options_;
  Setup setup_;
  size_t limit_ = 0;
  size_t mostWorkers_ = 1;
  std::deque<std::unique_ptr<CReadAheadFile>> files_;  // the driver's, in walk order
  uint64_t heldBytes_ = 0;                              // the driver's
  std::mutex lock_;
  std::condition_variable queued_;     // a file waits for a worker, or the window stops
  std::condition_variable delivered_;  // a worker delivered
  std::condition_variable answered_;   // the driver answered, or the window stops
  std::deque<CReadAheadFile*> waiting_;  // started files no worker took yet
  size_t idle_ = 0;                      // workers waiting for a file
  std::atomic<bool> stop_{false};
  std::vector<std::unique_ptr<Worker>> workers_;
  std::vector<std::thread> threads_;
};
