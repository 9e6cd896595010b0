// The archiver interface behind every prefix: each library's exported
// functions forward here with their kind.
#pragma once

#include <cstdint>

#include "archivers/archiver_api.h"
#include "archivers/kind.h"

namespace archivers {

// One version for every library, above each kind's required minimum.
constexpr uint16_t kLibraryVersion = 300;

int RunCommand(Kind kind, const char* commandLine, char* output, uint32_t outputSize);
int CheckArchive(Kind kind, const char* path);
void* OpenArchive(Kind kind, const char* path);
int CloseArchive(void* handle);
int FindFirst(void* handle, const char* wildcard, ArchiverMemberRecord* record);
int FindNext(void* handle, ArchiverMemberRecord* record);
int SetMessagePump(ArchiverMessagePump pump, void* context);
bool IsRunning();

}  // namespace archivers
