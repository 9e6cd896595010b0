// The values of the file-conversion options page and its OK check: which
// plug-ins are switched on, the work folder, and what happens to extracted
// files. The page's widgets show and edit these.
#pragma once

#include <array>
#include <string>

#include "kelpra/plugins/plugin_table.h"

class COptionRecord;
class CFileTransArray;

struct CFileTransPage {
  std::array<int, kPluginKindCount> switches{};  // fFTLha ... fFTvorana, in kind order
  std::string workPath;                          // strFTWorkPath
  int remain = 0;                                // optFTRemain: 0 smallest work area, 1 speed

  // On show: the plug-ins are created (with the record's work folder) and
  // the values come from the record.
  void Show(const COptionRecord& record, CFileTransArray& workArea);
  // Whether the check box of a kind can be used: something is bound for it.
  static bool IsEnabled(const CFileTransArray& workArea, int kind);
  // OK: 0 when the values were taken (into the record, and the plug-ins are
  // created with the new folder; existing ones keep theirs), else the
  // message to show while the page stays open.
  int Accept(COptionRecord& record, CFileTransArray& workArea) const;
};
