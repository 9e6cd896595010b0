// Extracting the one member a command names.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "archivers/command_line.h"
#include "archivers/kind.h"
#include "archivers/reader_cache.h"

namespace archivers {

// No member is written beyond this, whatever its header claims.
constexpr uint64_t kMemberSizeCap = uint64_t{4} << 30;

// Asked between members and between output blocks; true abandons.
using CancelCheck = std::function<bool()>;

// Writes the member below the destination (its folders kept for ZIP and
// TAR, its file name alone for the others). A member that outgrows its
// declared size or sizeCap stops with ARCHIVER_ERROR_LIMIT. Returns
// ARCHIVER_OK or an ARCHIVER_ERROR code; on any error no file is left,
// except where the data is damaged: the bytes read before are written and
// the result is ARCHIVER_ERROR_ARCHIVE.
// readers keeps the archive open for the next command. damage receives the
// reader's reason when the result is ARCHIVER_ERROR_ARCHIVE.
int ExtractMember(Kind kind, const ExtractCommand& command, uint64_t sizeCap, const CancelCheck& cancelled,
                  ReaderCache& readers, std::string* damage = nullptr);

}  // namespace archivers
