// The number formats of Excel workbooks that need no format record of the
// workbook's own, by format index.
#pragma once

#include <cstdint>
#include <optional>

#include "voranaocx/numbers/number_format.h"

namespace voranaocx {

// The indices a workbook's own FORMAT records define (Excel numbers its
// first one 164).
constexpr uint32_t kFirstExcelCustomFormat = 164;
constexpr uint32_t kLastExcelCustomFormat = 431;

// Indices 0 to 63 as Excel defines them (0 is General with 2 decimals);
// other indices below the custom ones show whole numbers; a custom index the
// workbook leaves undefined, and any index above them, 2 decimals.
NumberFormat ExcelBuiltInFormat(uint32_t index);

// The built-in percent, exponent, date and time formats, which binary and
// Office Open XML workbooks number alike; nullopt for any other index.
std::optional<NumberFormat> SharedBuiltInFormat(uint32_t index);

}  // namespace voranaocx
