// The dive-running flag: set while a dive runs, cleared by Esc, the Stop
// command, a stop inside the walk, a failing converter and the dive's end.
// Path splitting also consults it (a ';' in a path is a list separator only
// while no dive runs).
#pragma once

bool IsDiveRunning();
void SetDiveRunning(bool running);
