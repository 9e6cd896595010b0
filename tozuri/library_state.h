// The library-wide state: running flag, background mode, owner window and the
// host's message pump. One per thread: what a host sets on its own thread
// holds for the conversions it runs there.
#pragma once

namespace tozuri {

using MessagePump = void (*)(void* context);

struct LibraryState {
  int running = 0;
  int backgroundMode = 0;
  void* ownerWindow = nullptr;
  MessagePump pump = nullptr;
  void* pumpContext = nullptr;
};

LibraryState& Library();

// In background mode, lets the host handle one waiting message (its pump
// callback); does nothing without one.
void PumpOneMessage();

}  // namespace tozuri
