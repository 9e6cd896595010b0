#include "kelpra/dive/parallel/read_ahead.h"

#include <cerrno>

#include "kelpra/dive/stored_text_converter.h"

// What one thread owns: its reader with its buffer, its matcher, its
// converters. Nothing of it is seen by another thread.
class CReadAhead::Worker : public CRecordSink {
 public:
  Worker(CReadAhead& window, const CDiveOptions& options)
      : window_(window), reader_(options), recorder_(reader_, [&window] { return window.Stopping(); }) {}

  bool Allocate(int readSize, int minimumBlock) { return reader_.AllocateBuffer(readSize, minimumBlock); }
  void MakeSearch(const MakeSearch& make) { search_ = make(recorder_); }

  void Read(CReadAheadFile& file) {
    file_ = &file;
    CFileRecord& record = file.record;
    record.Reset();
    CTextConverter* converter =
        file.stored && stored_.Load(*file.stored) ? &stored_ : Converter(file.converterKind);
    if (!reader_.Open(file.target.currentFile.Path(), converter, file.target.bytes.get())) {
      record.openError = errno;
      record.finished = true;
      Deliver(record);
      return;
    }
    record.opened = true;
    recorder_.Begin(record, *this);
    recorder_.Finish(search_ ? search_() : 1);
    reader_.Close();
  }

 private:
  int Deliver(CFileRecord&) override { return window_.Deliver(*file_); }

  // Made when first needed: most dives meet one kind or none.
  CTextConverter* Converter(int kind) {
    if (kind != CTextConverter::kKanjiCodes && kind != CTextConverter::kDocuments) return nullptr;
    size_t index = kind == CTextConverter::kKanjiCodes ? 0 : 1;
    if (!converterTried_[index]) {
      converterTried_[index] = true;
      converters_[index] = window_.setup_.makeConverter ? window_.setup_.makeConverter(kind) : nullptr;
      // A document being converted when the window stops is given up.
      if (converters_[index]) converters_[index]->StopWhen(&Stopping, &window_);
    }
    return converters_[index].get();
  }

  static int Stopping(void* window) { return static_cast<CReadAhead*>(window)->Stopping(); }

  CReadAhead& window_;
  CFileReader reader_;
  CFileRecorder recorder_;
  std::function<int()> search_;
  std::unique_ptr<CTextConverter> converters_[2];
  CStoredTextConverter stored_;
  bool converterTried_[2] = {false, false};
  CReadAheadFile* file_ = nullptr;
};

CReadAhead::CReadAhead(const CDiveOptions& options, Setup setup)
    : options_(options), setup_(std::move(setup)) {
  mostWorkers_ = static_cast<size_t>(std::max(setup_.workers, 1));
  limit_ = kFilesPerWorker * mostWorkers_;
  AddWorker();
}

// Workers start as the window needs them: a dive of a few files starts a
// few threads, not one per core.
bool CReadAhead::AddWorker() {
  auto worker = std::make_unique<Worker>(*this, options_);
  if (!worker->Allocate(setup_.readSize, setup_.minimumBlock)) return false;
  worker->MakeSearch(setup_.makeSearch);
  threads_.emplace_back([this, w = worker.get()] { Run(*w); });
  workers_.push_back(std::move(worker));
  return true;
}

CReadAhead::~CReadAhead() {
  {
    std::lock_guard<std::mutex> guard(lock_);
    stop_.store(true, std::memory_order_relaxed);
  }
  queued_.notify_all();
  answered_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

CReadAheadFile& CReadAhead::Add() {
  files_.push_back(std::make_unique<CReadAheadFile>());
  return *files_.back();
}

void CReadAhead::Start(CReadAheadFile& file) {
  // Counted now: a worker may move the bytes to a file later.
  const CMemberBytes* bytes = file.target.bytes.get();
  file.heldBytes = bytes && !bytes->Spilled() ? bytes->Size() : 0;
  heldBytes_ += file.heldBytes;
  bool moreWorkers;
  {
    std::lock_guard<std::mutex> guard(lock_);
    waiting_.push_back(&file);
    moreWorkers = idle_ < waiting_.size() && workers_.size() < mostWorkers_;
  }
  queued_.notify_one();
  // Without a buffer for another worker the window goes on with those it has.
  if (moreWorkers) AddWorker();
}

void CReadAhead::Run(Worker& worker) {
  for (;;) {
    CReadAheadFile* file;
    {
      std::unique_lock<std::mutex> guard(lock_);
      ++idle_;
      queued_.wait(guard, [&] { return Stopping() || !waiting_.empty(); });
      --idle_;
      if (Stopping()) return;
      file = waiting_.front();
      waiting_.pop_front();
      file->state = CReadAheadFile::State::kReading;
    }
    worker.Read(*file);
  }
}

int CReadAhead::Deliver(CReadAheadFile& file) {
  std::unique_lock<std::mutex> guard(lock_);
  bool ended = file.record.finished;
  file.state = ended ? CReadAheadFile::State::kFinished : CReadAheadFile::State::kDelivered;
  delivered_.notify_one();
  if (ended) return 1;
  answered_.wait(guard, [&] { return Stopping() || file.state == CReadAheadFile::State::kReading; });
  return Stopping() ? 0 : file.answer;
}

CReadAheadFile* CReadAhead::WaitForFirst(const std::function<int()>& checkCancel) {
  CReadAheadFile& first = *files_.front();
  auto ready = [&] {
    return first.state == CReadAheadFile::State::kDelivered || first.state == CReadAheadFile::State::kFinished;
  };
  for (;;) {
    bool isReady;
    bool part;
    {
      std::unique_lock<std::mutex> guard(lock_);
      isReady = delivered_.wait_for(guard, kPumpInterval, ready);
      part = first.state == CReadAheadFile::State::kDelivered;
    }
    // The window's thread keeps its events going while it waits, and at
    // each part of a file handed over part by part: a worker delivers those
    // faster than a wait times out, and Esc must stop that file too.
    if ((!isReady || part) && checkCancel()) return nullptr;
    if (isReady) return &first;
  }
}

void CReadAhead::Answer(CReadAheadFile& first, int answer) {
  {
    std::lock_guard<std::mutex> guard(lock_);
    first.answer = answer;
    first.state = CReadAheadFile::State::kReading;
  }
  answered_.notify_all();
}

void CReadAhead::RemoveFirst() {
  heldBytes_ -= files_.front()->heldBytes;
  files_.pop_front();
}
