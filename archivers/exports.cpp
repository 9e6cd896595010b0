// The exported functions of one archive library. Built once per library
// with ARCHIVER_PREFIX (Unlha, UnZip, Unarj, Tar, Cab, Rar) and
// ARCHIVER_KIND; everything else is the shared implementation.
#include "archivers/archiver_api.h"
#include "archivers/library_api.h"
#include "archivers/member_stream.h"

// Two steps are needed because ## pastes its operands unexpanded: the outer macro expands
// ARCHIVER_PREFIX first, so Unarj and GetVersion become UnarjGetVersion; pasting directly would
// give ARCHIVER_PREFIXGetVersion.
#define ARCHIVER_JOIN2(a, b) a##b
#define ARCHIVER_JOIN(a, b) ARCHIVER_JOIN2(a, b)
#define ARCHIVER_NAME(suffix) ARCHIVER_JOIN(ARCHIVER_PREFIX, suffix)
// C linkage keeps the symbol name unmangled, so that a lookup by prefix and suffix finds it;
// default visibility exports it even in a build that hides symbols by default.
#define ARCHIVER_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
// Fixed when the library is built and handed to the calls that start from a path, a command or a
// read callback. Calls that take an archive or stream handle do not pass it on.
constexpr archivers::Kind kKind = static_cast<archivers::Kind>(ARCHIVER_KIND);
}

ARCHIVER_EXPORT uint16_t ARCHIVER_NAME(GetVersion)(void) { return archivers::kLibraryVersion; }

// Nothing is shown on this platform, so the modes are taken and kept as is.
ARCHIVER_EXPORT int ARCHIVER_NAME(SetBackGroundMode)(int) { return 1; }
ARCHIVER_EXPORT int ARCHIVER_NAME(SetCursorMode)(int) { return 1; }

// The command function's name is the bare prefix, such as Unarj, so no suffix is joined on. The
// window argument is dropped here.
ARCHIVER_EXPORT int ARCHIVER_PREFIX(void*, const char* commandLine, char* output, uint32_t outputSize) {
  return archivers::RunCommand(kKind, commandLine, output, outputSize);
}

ARCHIVER_EXPORT int ARCHIVER_NAME(CheckArchive)(const char* path, int) { return archivers::CheckArchive(kKind, path); }

// The pointer returned here is the handle that FindFirst, FindNext and CloseArchive take.
ARCHIVER_EXPORT void* ARCHIVER_NAME(OpenArchive)(void*, const char* path, uint32_t) {
  return archivers::OpenArchive(kKind, path);
}

ARCHIVER_EXPORT int ARCHIVER_NAME(CloseArchive)(void* archive) { return archivers::CloseArchive(archive); }

ARCHIVER_EXPORT int ARCHIVER_NAME(FindFirst)(void* archive, const char* wildcard, ArchiverMemberRecord* record) {
  return archivers::FindFirst(archive, wildcard, record);
}

ARCHIVER_EXPORT int ARCHIVER_NAME(FindNext)(void* archive, ArchiverMemberRecord* record) {
  return archivers::FindNext(archive, record);
}

// Accepted without effect: the window is dropped and the answer is 1 whatever was passed.
ARCHIVER_EXPORT int ARCHIVER_NAME(SetOwnerWindow)(void*) { return 1; }
ARCHIVER_EXPORT int ARCHIVER_NAME(ClearOwnerWindow)(void) { return 1; }
ARCHIVER_EXPORT int ARCHIVER_NAME(GetRunning)(void) { return archivers::IsRunning() ? 1 : 0; }

ARCHIVER_EXPORT int ARCHIVER_NAME(SetMessagePump)(ArchiverMessagePump pump, void* context) {
  return archivers::SetMessagePump(pump, context);
}

// A second way in, beside the OpenArchive calls: the stream from here or from OpenStreamFrom goes
// to NextStreamMember, ReadStreamMember and StreamDamage, and CloseStream takes it last.
ARCHIVER_EXPORT ArchiverStream* ARCHIVER_NAME(OpenStream)(const char* path) { return archivers::OpenStream(kKind, path); }

ARCHIVER_EXPORT ArchiverStream* ARCHIVER_NAME(OpenStreamFrom)(ArchiverStreamRead read, void* context, const char* name) {
  return archivers::OpenStreamFrom(kKind, read, context, name);
}

ARCHIVER_EXPORT int ARCHIVER_NAME(NextStreamMember)(ArchiverStream* stream, ArchiverStreamMember* member) {
  return archivers::NextStreamMember(stream, member);
}

ARCHIVER_EXPORT long ARCHIVER_NAME(ReadStreamMember)(ArchiverStream* stream, void* buffer, size_t size) {
  return archivers::ReadStreamMember(stream, buffer, size);
}

ARCHIVER_EXPORT void ARCHIVER_NAME(StreamDamage)(ArchiverStream* stream, char* text, size_t size) {
  archivers::StreamDamage(stream, text, size);
}

ARCHIVER_EXPORT void ARCHIVER_NAME(CloseStream)(ArchiverStream* stream) { archivers::CloseStream(stream); }
