// A monotonic clock with the kernel tick's resolution (a few milliseconds),
// read without touching the clock hardware: the printer and the progress line
// ask it at every listed file, and their waits are tenths of a second.
#pragma once

#include <chrono>
#include <ctime>

struct CoarseClock {
  using duration = std::chrono::nanoseconds;
  using rep = duration::rep;
  using period = duration::period;
  using time_point = std::chrono::time_point<CoarseClock>;
  static constexpr bool is_steady = true;

  static time_point now() noexcept {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return time_point(std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec));
  }
};
