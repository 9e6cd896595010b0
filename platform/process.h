// Starting helper programs with an argument vector; never through a shell,
// so a file name reaches the program as one argument whatever it holds.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace platform {

// Runs arguments[0] (looked up on PATH) with no input and waits for it;
// output receives at most maxBytes of its standard output. False when it
// could not start or did not exit with status 0.
bool RunForOutput(const std::vector<std::string>& arguments, std::string& output, size_t maxBytes = 64 * 1024);

}  // namespace platform
