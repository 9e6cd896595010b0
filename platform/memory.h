// Allocator setting for programs that convert file after file.
#pragma once

namespace platform {

// Keeps released buffers of up to tens of megabytes in the process for the
// next file. Each document conversion needs a few buffers of megabytes;
// glibc by default maps such buffers afresh and hands them back to the
// kernel on release, so every page is faulted in again for the next file,
// which costs more than the conversion itself. Call once at program start.
void KeepLargeBuffersForReuse();

}  // namespace platform
