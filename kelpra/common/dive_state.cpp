/*
 * Keeps one flag for the whole program in a plain bool.
 */
#include "kelpra/common/dive_state.h"

namespace {
bool diveRunning = false;
}

bool IsDiveRunning() { return diveRunning; }
void SetDiveRunning(bool running) { diveRunning = running; }
