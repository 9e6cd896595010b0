// Prints a result the way grep does: each hit line as "path(line):text",
// each listed file that has no hit line under it as its full path, and a
// binary file as one line "path: binary file matches"; UTF-8. It prints as
// the dive goes, taking in the entries each time they are settled, and
// writes in large pieces, on a thread of its own when asked to.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "kelpra/cli/background_writer.h"
#include "kelpra/cli/coarse_clock.h"
#include "kelpra/cli/print_batch.h"

class CFindList;

class CResultPrinter {
 public:
  // With writers > 0 lines are converted and written on that many threads
  // of their own; the dive's thread only copies them out of the list.
  CResultPrinter(std::FILE* out, int writers);

  // Takes in the entries the list gained since the last call, or all of
  // them after Restart; they must be final. It stops once a large write is
  // waiting, so a file with very many hit lines is printed piece by piece:
  // true when entries are left to take after the write.
  bool Take(const CFindList& list);
  // The list dropped the entries taken so far.
  void Restart() { next_ = 0; }
  // Whether the lines taken in should be written now: many are waiting, or
  // some have waited longer than a glance.
  bool WriteDue() const;
  // Writes the lines taken in, or hands them to the writing thread.
  void Write();
  // Writes the lines taken in and returns once every line is written.
  void Finish();
  // The number of lines taken in.
  long Printed() const { return printed_; }

 private:
  std::FILE* out_;
  int next_ = 0;        // the first entry not taken in
  std::string folder_;  // of the file entry taken last
  std::string file_;    // its full path
  bool binary_ = false;  // its hit lines belong to a binary file
  CPrintBatch waiting_;  // lines taken in, not written yet
  std::string rendered_;  // the lines being written, without a writing thread
  std::unique_ptr<CBackgroundWriter> writer_;
  long printed_ = 0;
  CoarseClock::time_point lastWrite_{};
};

// The search log with LF line ends, in UTF-8.
void PrintLog(const CFindList& list, std::FILE* out);
