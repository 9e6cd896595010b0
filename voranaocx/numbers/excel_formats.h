// The number formats of Excel binary workbooks that need no FORMAT record,
// by format index.
#pragma once

#include <cstdint>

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

}  // namespace voranaocx
