// The library-wide state: running flag, background mode, owner window and the
// host's message pump. One per process, used from one thread at a time.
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
