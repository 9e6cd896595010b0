#include "tozuri/library_state.h"

namespace tozuri {

LibraryState& Library() {
  // Each thread converts on its own: a host that reads files on several
  // threads sets no mode or pump of one thread for another.
  thread_local LibraryState state;
  return state;
}

void PumpOneMessage() {
  const LibraryState& state = Library();
  if (state.backgroundMode && state.pump) state.pump(state.pumpContext);
}

}  // namespace tozuri
