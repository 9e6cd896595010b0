// Result codes of commands and of the detection call.
#pragma once

namespace tozuri {

constexpr int kCommandOk = 0;
constexpr int kParameterError = -4;
constexpr int kSourceError = -5;
constexpr int kDestinationError = -6;
constexpr int kAllocationError = -7;

}  // namespace tozuri
