// The streams of member_stream_api.h behind every prefix: a member reader
// over a file or over bytes a callback gives.
#pragma once

#include <cstddef>

#include "archivers/kind.h"
#include "archivers/member_stream_api.h"

namespace archivers {

ArchiverStream* OpenStream(Kind kind, const char* path);
ArchiverStream* OpenStreamFrom(Kind kind, ArchiverStreamRead read, void* context, const char* name);
int NextStreamMember(ArchiverStream* stream, ArchiverStreamMember* member);
long ReadStreamMember(ArchiverStream* stream, void* buffer, size_t size);
void StreamDamage(ArchiverStream* stream, char* text, size_t size);
void CloseStream(ArchiverStream* stream);

}  // namespace archivers
