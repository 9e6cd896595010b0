// The program's own pictures, drawn at run time: the tool bar's icons and
// the result list's item bitmaps.
#pragma once

#include <QIcon>
#include <QPixmap>

#include "kelpra/dive/list_entry.h"

enum class CToolIcon { kFolder, kDive, kStop, kTree, kFolderGrouped, kFileGrouped, kList, kOpen, kSave };
QIcon ToolIcon(CToolIcon icon);

// The 16 x 16 bitmap of an entry's kind and open flag.
const QPixmap& EntryBitmap(CEntryKind kind, bool open);
// The program's icon (a dolphin over a document).
QIcon ProgramIcon();
