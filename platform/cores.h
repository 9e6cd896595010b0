// The processor cores this process may run on.
#pragma once

namespace platform {

// The cores of the process's affinity mask (taskset, cgroups), at least 1.
int UsableCores();

}  // namespace platform
