// How the index keeps what reading a found archive gave, besides the
// members' texts (each in a document of its own): the steps in order, the
// members by their chains and find data. Read back from a database that
// may be damaged or come from elsewhere: decoding checks every length.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "kelpra/dive/stored_archive.h"

namespace kindex {

// Steps' texts (stored) are not encoded.
std::string EncodeArchiveRecord(const CStoredArchive& steps);
// False (steps then undefined) when text is no such record.
bool DecodeArchiveRecord(std::string_view text, CStoredArchive& steps);

}  // namespace kindex
