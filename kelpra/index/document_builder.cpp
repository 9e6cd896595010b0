#include "kelpra/index/document_builder.h"

#include "kelpra/index/index_fold.h"
#include "kelpra/index/index_terms.h"
#include "kelpra/index/kept_record.h"
#include "kelpra/index/stored_text.h"

namespace kindex {
namespace {

// Texts longer than this are not split into terms (folding one takes twice
// its size again, and its document is held whole): they are candidates of
// every query.
constexpr size_t kLongestIndexedText = 64u << 20;

}  // namespace

void FillDocument(Xapian::Document& document, std::string_view text, const CReadAs& readAs) {
  if (text.size() > kLongestIndexedText) {
    document.add_boolean_term(std::string(kAlwaysCandidate));
    return;
  }
  AddTextTerms(document, FoldText(text));
  std::string compressed = CompressText(text);
  document.add_value(kSlotReadAs, EncodeReadAs(readAs));
  // Once, in the value a dive over a server asks for with its query; the
  // dive of this machine reads it there too (CompressedTextOf).
  document.add_value(kSlotKeptRecord,
                     EncodeKeptRecord({document.get_value(kSlotFoundFile), document.get_value(kSlotChain),
                                       document.get_value(kSlotReadAs), document.get_value(kSlotStamp),
                                       std::move(compressed)}));
}

CDocumentBuilder::CDocumentBuilder(int threads) {
  for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Run(); });
}

CDocumentBuilder::~CDocumentBuilder() {
  {
    std::lock_guard<std::mutex> guard(lock_);
    stopping_ = true;
  }
  queued_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

std::future<Xapian::Document> CDocumentBuilder::Build(Xapian::Document document, std::string text, CReadAs readAs) {
  std::packaged_task<Xapian::Document()> task(
      [document = std::move(document), text = std::move(text), readAs = std::move(readAs)]() mutable {
        FillDocument(document, text, readAs);
        return std::move(document);
      });
  std::future<Xapian::Document> built = task.get_future();
  if (threads_.empty()) {
    task();
    return built;
  }
  {
    std::lock_guard<std::mutex> guard(lock_);
    waiting_.push_back(std::move(task));
  }
  queued_.notify_one();
  return built;
}

void CDocumentBuilder::Run() {
  for (;;) {
    std::packaged_task<Xapian::Document()> task;
    {
      std::unique_lock<std::mutex> guard(lock_);
      queued_.wait(guard, [this] { return stopping_ || !waiting_.empty(); });
      // Tasks still waiting are dropped with their promises: nobody waits
      // for them once the writer is gone.
      if (stopping_) return;
      task = std::move(waiting_.front());
      waiting_.pop_front();
    }
    task();
  }
}

}  // namespace kindex
