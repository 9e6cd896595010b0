// kelpra-cli's index switches: --index adds or refreshes trees, --index-status
// lists them, --index-compact compacts the database, --indexed dives through
// the index.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kelpra/cli/terminal_hooks.h"
#include "kelpra/dive/dive_request.h"
#include "kelpra/index/indexed_dive.h"
#include "kelpra/keywords/grep_engine.h"
#include "kelpra/shell/kelpra_app.h"

struct CIndexSwitches {
  bool build = false;    // --index
  bool status = false;   // --index-status
  bool compact = false;  // --index-compact
  bool indexed = false;  // --indexed
  std::string folder;    // --index-db DIR
  bool serve = false;    // --serve-index
  bool watch = false;    // --watch, with --index
  std::string listen;    // --listen ADDR:PORT, with --serve-index
  std::vector<std::string> sources;  // --index-source, each time given
  // --watch-settle, --watch-longest, --watch-gap, --watch-whole (seconds);
  // -1: as kelpra.ini says.
  int watchSettle = -1, watchLongest = -1, watchGap = -1, watchWhole = -1;
};

// The index's folder: --index-db, else $XDG_DATA_HOME/kelpra/index.
std::string IndexFolder(const CIndexSwitches& switches);

// Refreshes the request's paths (validated, with areaPaths) in the index and
// says what it did on standard error: an exit status. told: only these
// paths, which a watch saw change, are looked at (null: every path).
int BuildIndex(CKelpraApp& app, const CDiveRequest& request, const std::string& folder,
               const std::vector<std::string>* told = nullptr);
int PrintIndexStatus(const std::string& folder);
// Compacts the index in folder, saying how it goes on standard error.
int CompactIndexFolder(const std::string& folder);

// kelpra-cli's side of an indexed dive: it says on standard error why a
// dive goes without the index, and what the index spared it.
class CIndexedDive {
 public:
  explicit CIndexedDive(CKelpraApp& app)
      : app_(app), dive_(app.Driver()) {}

  // False, having said why, when the dive goes without the index.
  bool Begin(const CDiveRequest& request, const CGrepRequest& grep, const std::string& folder);
  // After the dive: how many found files the index spared it.
  void SayPassed() const;

 private:
  CKelpraApp& app_;
  kindex::CIndexedDive dive_;
};
