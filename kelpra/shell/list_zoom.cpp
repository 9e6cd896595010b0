/*
 * Moves the font height and the listed column widths of the option record one step up or down,
 * changing the record in place.
 */
#include "kelpra/shell/list_zoom.h"

#include <algorithm>

#include "kelpra/shell/option_record.h"

namespace {

// Zooming out stops at this font height; zooming in stops at the largest
// sizes, which also keep hand-edited settings from overflowing.
constexpr int kSmallestZoomedFont = 7;
constexpr int kLargestFont = 500;
constexpr int kWidestColumn = 20000;

struct CZoomedWidth {
  int COptionRecord::*width;
  int defaultWidth;  // zooming out stops here
};

constexpr CZoomedWidth kWidths[] = {
    {&COptionRecord::cxName, COptionRecord::kDefaultNameWidth}, {&COptionRecord::cxSize, 75}, {&COptionRecord::cxDate, COptionRecord::kDefaultDateWidth},
    {&COptionRecord::cxAttr, 50},  {&COptionRecord::cxPath, 125}, {&COptionRecord::cxLine, 37},
};

}  // namespace

void ZoomList(COptionRecord& options, bool in) {
  // Taken as long long because negating the smallest int would overflow.
  long long stored = options.lfHeight;
  int height = static_cast<int>(std::clamp(stored < 0 ? -stored : stored, 1LL, static_cast<long long>(kLargestFont)));
  // The division rounds down: 25 moves by 2, and heights under 20 by the minimum of 1.
  int step = std::max(height / 10, 1);
  if (in)
    height = std::min(height + step, kLargestFont);
  else if (height > kSmallestZoomedFont)
    height -= step;
  options.lfHeight = -height;
  for (const CZoomedWidth& column : kWidths) {
    int& width = options.*column.width;
    width = std::clamp(width, 1, kWidestColumn);
    // The step grows with both widths: 125 at a default of 125 gives 15625 / 3500 = 4, and the
    // minimum of 1 keeps narrow columns moving.
    int widthStep = std::max(column.defaultWidth * width / 3500, 1);
    if (in)
      width = std::min(width + widthStep, kWidestColumn);
    else if (width > column.defaultWidth)
      width -= widthStep;
  }
}
