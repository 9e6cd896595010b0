// A gzip file that breaks off before libarchive can start on it: its one
// member is the text inflated up to the break, read with zlib, which hands
// out every byte it decoded. zcat and zgrep read such files the same way.
#pragma once

#include <memory>
#include <string>

#include "archivers/member_reader.h"

namespace archivers {

// Null when path does not start as a gzip stream. reason: why libarchive
// refused it, told again when the data breaks off.
std::unique_ptr<MemberReader> OpenGzipPrefixReader(const std::string& path, std::string reason);

}  // namespace archivers
