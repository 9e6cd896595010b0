/*
 * Hand queues batches under lock_, and the threads in Run render them side by side with the lock
 * released. Each batch's number, taken in queue order, then has to equal writtenCount_ before its
 * thread may write. The same count holds Hand back while too many batches are unfinished and tells
 * Drain when the last one is out.
 */
#include "kelpra/cli/background_writer.h"

#include <algorithm>
#include <string>
#include <utility>

CBackgroundWriter::CBackgroundWriter(std::FILE* out, int threads) : out_(out) {
  for (int i = 0; i < std::max(threads, 1); ++i) threads_.emplace_back([this] { Run(); });
}

CBackgroundWriter::~CBackgroundWriter() {
  {
    std::lock_guard<std::mutex> guard(lock_);
    stop_ = true;
  }
  queued_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void CBackgroundWriter::Hand(CPrintBatch& batch) {
  if (batch.Empty()) return;
  {
    std::unique_lock<std::mutex> guard(lock_);
    // Batches being rendered or written count too, not just those in waiting_: with 11 handed on
    // and 3 written the difference is 8, so Hand waits.
    written_.wait(guard, [&] { return handed_ - writtenCount_ < kBatchesAhead; });
    waiting_.push_back(std::move(batch));
    ++handed_;
    if (spare_.empty()) {
      batch = CPrintBatch(false);
    } else {
      batch = std::move(spare_.back());
      spare_.pop_back();
    }
  }
  queued_.notify_one();
}

void CBackgroundWriter::Drain() {
  std::unique_lock<std::mutex> guard(lock_);
  written_.wait(guard, [&] { return writtenCount_ == handed_; });
}

void CBackgroundWriter::Run() {
  std::string rendered;
  std::unique_lock<std::mutex> guard(lock_);
  for (;;) {
    queued_.wait(guard, [&] { return stop_ || !waiting_.empty(); });
    if (waiting_.empty()) return;
    CPrintBatch batch = std::move(waiting_.front());
    waiting_.pop_front();
    uint64_t number = taken_++;
    guard.unlock();
    batch.Render(rendered);
    guard.lock();
    // Batches are written in the order they came, whichever was rendered first.
    written_.wait(guard, [&] { return writtenCount_ == number; });
    guard.unlock();
    std::fwrite(rendered.data(), 1, rendered.size(), out_);
    std::fflush(out_);
    guard.lock();
    ++writtenCount_;
    spare_.push_back(std::move(batch));
    // Hand, Drain and the other threads wait on this for different conditions, so waking a single
    // one could wake the wrong one.
    written_.notify_all();
  }
}
