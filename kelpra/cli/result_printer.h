// Prints a result the way grep does: each hit line as "path(line):text",
// each listed file that has no hit line under it as its full path, and a
// binary file as one line "path: binary file matches"; UTF-8.
#pragma once

#include <cstdio>

class CFindList;

// Returns the number of lines printed.
long PrintResult(const CFindList& list, std::FILE* out);
// The search log with LF line ends, in UTF-8.
void PrintLog(const CFindList& list, std::FILE* out);
