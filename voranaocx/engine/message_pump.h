// The host's message pump, which long conversions call between steps so
// that the host's window stays alive, and the host's question whether the
// conversion should stop, asked at the same steps. Nothing happens until a
// host installs them.
#pragma once

#include <exception>

namespace voranaocx {

using MessagePump = void (*)();
// Non-zero: the conversion running on the thread that installed it stops.
using StopCheck = int (*)(void* context);

// Thrown at a step when the host asked the conversion to stop: the
// conversion gives no text and nothing of it is kept.
struct ConversionStopped : std::exception {
  const char* what() const noexcept override { return "conversion stopped"; }
};

// Installs pump for the whole process; nullptr removes it.
void SetMessagePump(MessagePump pump);
// Installs check for the conversions of the calling thread (a dive's
// worker asks its own); nullptr removes it.
void SetStopCheck(StopCheck check, void* context);
// Throws ConversionStopped when this thread's stop check says so: asked
// at steps too small to pump at (a page of a page tree).
void StopIfAsked();
// Whether this thread's stop check says so, for a step that must let go of
// something before it stops.
bool StopAsked();
// Runs the installed pump once, if any, then asks StopIfAsked.
void PumpMessages();

// Asks StopIfAsked at the first step of a loop whose steps are too small
// to ask at each (tags of a document's XML, records of a workbook), and at
// every every'th step after it.
class CStopSteps {
 public:
  explicit CStopSteps(unsigned every) : every_(every), steps_(every - 1) {}
  void Step() {
    if (++steps_ < every_) return;
    steps_ = 0;
    StopIfAsked();
  }

 private:
  unsigned every_;
  unsigned steps_;
};

}  // namespace voranaocx
