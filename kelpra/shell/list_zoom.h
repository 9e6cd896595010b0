// Zooming the result list: the font height and the column widths grow or
// shrink by about a tenth, never below their smallest sizes.
#pragma once

class COptionRecord;

// Zooms in (in) or out; the font height is stored as a character height
// (negative).
void ZoomList(COptionRecord& options, bool in);
