// A gzip file as an archive: a tar inside is listed by its members, any
// other content is the file's one member, named after the file. The gzip
// layer is read with zlib, so a cut or damaged file gives every byte gzip
// -dc gives before the damage, and the damage is told.
#pragma once

#include <ctime>
#include <memory>
#include <string>

#include "archivers/member_reader.h"

namespace archivers {

// Whether bytes start as a gzip stream.
bool StartsAsGzip(const void* bytes, size_t size);

// path: a file that starts as a gzip stream; its one member takes the
// file's own stamp. Null when it cannot be opened.
std::unique_ptr<MemberReader> OpenGzipReader(const std::string& path);
// source: bytes that start as a gzip stream; name names the single member
// (after the archive's name), whose stamp the caller knows.
std::unique_ptr<MemberReader> OpenGzipReader(StreamSource source, const std::string& name);

}  // namespace archivers
