// Renders and writes print batches on threads of their own, so that
// converting and writing a dense result does not hold up the dive's
// thread. Several threads render batches at once; each batch is written in
// the order it was handed on. At most kBatchesAhead batches wait: a dive
// that finds lines faster than they are written waits for the writers, and
// memory stays bounded whatever the result.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "kelpra/cli/print_batch.h"

class CBackgroundWriter {
 public:
  static constexpr uint64_t kBatchesAhead = 8;

  CBackgroundWriter(std::FILE* out, int threads);
  // Writes what was handed on first.
  ~CBackgroundWriter();
  CBackgroundWriter(const CBackgroundWriter&) = delete;
  CBackgroundWriter& operator=(const CBackgroundWriter&) = delete;

  // Takes the batch's lines; the batch is left empty to be filled again.
  void Hand(CPrintBatch& batch);
  // Returns once everything handed on is written.
  void Drain();

 private:
  void Run();

  std::FILE* out_;
  std::mutex lock_;
  std::condition_variable queued_;   // a batch waits for a thread, or the writer stops
  std::condition_variable written_;  // a batch was written
  std::deque<CPrintBatch> waiting_;  // handed on, no thread took them yet
  std::vector<CPrintBatch> spare_;   // written batches, their buffers kept
  uint64_t handed_ = 0;  // batches handed on so far
  uint64_t taken_ = 0;   // taken by a thread: the next one's number
  uint64_t writtenCount_ = 0;
  bool stop_ = false;
  std::vector<std::thread> threads_;
};
