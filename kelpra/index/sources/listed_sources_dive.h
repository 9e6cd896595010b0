// An indexed dive over the sources kelpra.ini lists, for a front end that
// holds it while the dive runs (the window): the same setup kelpra-cli's
// dive over sources makes. Its header names no Xapian type, so that a
// window's code can hold one.
#pragma once

#include <memory>
#include <string>

#include "kelpra/dive/dive_driver.h"
#include "kelpra/dive/dive_request.h"
#include "kelpra/dive/dive_run.h"
#include "platform/profile.h"

namespace kindex {

class CSourceDive;

class CListedSourcesDive {
 public:
  explicit CListedSourcesDive(CDiveDriver& driver);
  // Gives the driver back its own way of finding files.
  ~CListedSourcesDive();
  CListedSourcesDive(const CListedSourcesDive&) = delete;
  CListedSourcesDive& operator=(const CListedSourcesDive&) = delete;

  // Readies the dive of request (validated) over the listed sources: kept
  // to the servers' paths among its folders ("fs1:/srv/share"), each source
  // searched whole when there are none (the others are this machine's).
  // False when none are listed, or when one is refused: why then says so
  // (also when none are listed but the folders name a server's paths).
  bool Begin(const CDiveRequest& request, CSearchMethodList& methods, const CKeywordLanguage& language,
             const platform::Profile& settings, std::string& why);
  // What the dive runs: request with the sources as its area.
  const CDiveRequest& Request() const { return request_; }

 private:
  CDiveDriver& driver_;
  CDiveRequest request_;
  std::unique_ptr<CSourceDive> dive_;
};

}  // namespace kindex
