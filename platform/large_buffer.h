// Room for texts of many megabytes. Such memory is asked to be backed by huge
// pages, so that filling it takes one page fault per 2 MB instead of one per
// 4 KB: on a whole-file text, faults cost more than the copying itself.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// Advises the kernel to back [data, data + size) with huge pages where whole
// ones fit; for a buffer not yet written. Small buffers are left alone.
void AdviseLargePages(void* data, size_t size);

// Gives text a capacity of at least `capacity`, keeping its content; a new
// buffer is advised as above before anything is written into it.
void ReserveLarge(std::string& text, size_t capacity);

}  // namespace platform
