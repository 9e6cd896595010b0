#include "tozuri/library_state.h"

namespace tozuri {

LibraryState& Library() {
  static LibraryState state;
  return state;
}

void PumpOneMessage() {
  const LibraryState& state = Library();
  if (state.backgroundMode && state.pump) state.pump(state.pumpContext);
}

}  // namespace tozuri
