// The exported functions: thin C entry points that never let an exception
// out of the library.
#include <new>

#include "tozuri/archive_view.h"
#include "tozuri/command.h"
#include "tozuri/converter.h"
#include "tozuri/library_state.h"
#include "tozuri/tozuri.h"

using tozuri::CArchiveView;
using tozuri::CTozuri;

namespace {
constexpr int kVersion = 6;

// The cast checks nothing: the handle must come from ccOpen or ccOpenBytes, and one from
// ccOpenArchive would be undefined behaviour.
CTozuri* Converter(void* handle) { return static_cast<CTozuri*>(handle); }
CArchiveView* View(void* handle) { return static_cast<CArchiveView*>(handle); }
}  // namespace

extern "C" {

int ccGetVersion(void) { return kVersion; }

int ccCommand(void* window, const char* commandLine, char* output, int outputLength) {
  try {
    return tozuri::RunCommand(window, commandLine, output, outputLength);
  } catch (const std::bad_alloc&) {
    return tozuri::kAllocationError;
  }
}

void* ccOpen(void* window, const char* commandLine, char* output, int outputLength, int32_t* status) {
  try {
    int code = 0;
    // Ownership passes to the caller, who gives it back through ccClose. The code goes to a local
    // first, so a null status is allowed.
    CTozuri* converter = tozuri::OpenStream(window, commandLine, output, outputLength, &code).release();
    if (status != nullptr) *status = code;
    return converter;
  } catch (const std::bad_alloc&) {
    if (status != nullptr) *status = tozuri::kAllocationError;
    return nullptr;
  }
}

void* ccOpenBytes(void* window, const char* commandLine, const void* bytes, size_t size, char* output,
                  int outputLength, int32_t* status) {
  try {
    int code = 0;
    // Wraps the caller's pointer and size; no bytes are copied here.
    tozuri::SourceBytes source{static_cast<const uint8_t*>(bytes), size};
    CTozuri* converter = tozuri::OpenStream(window, commandLine, source, output, outputLength, &code).release();
    if (status != nullptr) *status = code;
    return converter;
  } catch (const std::bad_alloc&) {
    if (status != nullptr) *status = tozuri::kAllocationError;
    return nullptr;
  }
}

// A null handle and exhausted memory both return 0, so the return value alone does not tell them
// apart.
int ccRead(void* handle, char* destination, int length, int32_t* statistics) {
  if (handle == nullptr) return 0;
  try {
    return Converter(handle)->Read(reinterpret_cast<uint8_t*>(destination), length, statistics);
  } catch (const std::bad_alloc&) {
    return 0;  // the stream ends where memory ran out
  }
}

// A null handle gives 0, the same answer as a stream that has not ended.
int ccIsEOF(void* handle) { return handle != nullptr && Converter(handle)->IsEOF() ? 1 : 0; }

int ccClose(void* handle) {
  // Deleting null does nothing, so the result of a failed open may be passed here. The handle is
  // dead afterwards.
  delete Converter(handle);
  return 0;
}

int ccGetType(void* handle) {
  if (handle == nullptr) return 0;
  CTozuri* converter = Converter(handle);
  try {
    // Detection is started only before the first read; later calls take the converter's InputCode
    // and leave the stream being read alone.
    return converter->HasRead() ? converter->InputCode() : converter->Detect(nullptr);
  } catch (const std::bad_alloc&) {
    return tozuri::kAllocationError;
  }
}

int ccGetRunning(void) { return tozuri::Library().running; }

int ccSetBackGroundMode(int mode) {
  tozuri::Library().backgroundMode = mode;
  return 1;
}

int ccSetOwnerWindow(void* window) {
  // Null is stored too, replacing an earlier window; the result only tells whether a window was
  // given.
  tozuri::Library().ownerWindow = window;
  return window != nullptr ? 1 : 0;
}

int ccSetMessagePump(TozuriMessagePump pump, void* context) {
  // Both values are stored as given, null included, and replace the previous pair.
  tozuri::Library().pump = pump;
  tozuri::Library().pumpContext = context;
  return 1;
}

int ccCheckArchive(const char*, int) { return 1; }

// The answer is 4 for each path, null included, without opening it.
int ccGetFileCount(const char*) { return 4; }

void* ccOpenArchive(void*, const char* path, int) {
  if (path == nullptr) return nullptr;
  try {
    // The caller owns the view and must release it with ccCloseArchive, not ccClose.
    return CArchiveView::Open(path).release();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

int ccCloseArchive(void* handle) {
  delete View(handle);
  return 0;
}

int ccFindFirst(void* handle, const char*, TozuriMemberRecord* record) {
  // The string argument is ignored, and -1 reports a null handle.
  return handle != nullptr ? View(handle)->FindFirst(record) : -1;
}

int ccFindNext(void* handle, TozuriMemberRecord* record) {
  return handle != nullptr ? View(handle)->FindNext(record) : -1;
}

}  // extern "C"
