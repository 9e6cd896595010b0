// Turns the texts a refresh reads into the index's documents on threads of
// their own: folding, terms and compression take most of a refresh's time,
// so the dive's thread only reads and Xapian's writer only writes.
#pragma once

#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <xapian.h>

#include "kelpra/index/index_schema.h"

namespace kindex {

// The text's terms and its stored form (with how it was read) added to
// document; a text too long to index becomes a candidate of every query.
void FillDocument(Xapian::Document& document, std::string_view text, const CReadAs& readAs);

class CDocumentBuilder {
 public:
  // threads 0: the documents are built at once, on the caller's thread.
  explicit CDocumentBuilder(int threads);
  ~CDocumentBuilder();
  CDocumentBuilder(const CDocumentBuilder&) = delete;
  CDocumentBuilder& operator=(const CDocumentBuilder&) = delete;

  std::future<Xapian::Document> Build(Xapian::Document document, std::string text, CReadAs readAs);

 private:
  void Run();

  std::mutex lock_;
  std::condition_variable queued_;
  std::deque<std::packaged_task<Xapian::Document()>> waiting_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace kindex
