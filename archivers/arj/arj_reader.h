// The members of an ARJ archive: headers walked in order, data decoded by
// method (0 stored, 1 to 4 compressed) and checked against its CRC-32.
#pragma once

#include <memory>

#include "archivers/arj/arj_input.h"
#include "archivers/member_reader.h"

namespace archivers::arj {

// Null when the input holds no ARJ main header.
std::unique_ptr<MemberReader> OpenArjReader(std::unique_ptr<ArjInput> input);

}  // namespace archivers::arj
