/*
 * Counts the cores the affinity mask allows, or the hardware's when the mask cannot be read, and 1
 * when neither is known.
 */
#include "platform/cores.h"

#include <sched.h>

#include <thread>

namespace platform {

int UsableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    int count = CPU_COUNT(&set);
    if (count > 0) return count;
  }
  unsigned hardware = std::thread::hardware_concurrency();
  return hardware > 0 ? static_cast<int>(hardware) : 1;
}

}  // namespace platform
