// How a found file becomes the targets a dive reads: the expansion record
// and the work area that fills it. The plain work area hands out the found
// file itself; the archive plug-ins extend it with extracted members.
#pragma once

#include <string>
#include <string_view>

#include "kelpra/common/dfile.h"
#include "platform/find.h"

struct CScanConditions;

struct CExpansion {
  CDFile currentFile;           // the found file, or the extracted member to search
  CDFile folder;                // the folder of the found file
  std::string displayChain;     // archive name, then member path(s), '>'-separated
  std::string extractionChain;  // extracted files in the work area, one per level
  int extracted = 0;            // 1 when currentFile is a temporary file of the work area
  platform::FindData memberData;  // the archive member's find data
};

class CWorkArea {
 public:
  virtual ~CWorkArea() = default;

  virtual void SetupExpansion(CExpansion& expansion, int namesOnly, int archiveMode, const CScanConditions& conditions);
  // 1 when the record holds a target to search, 0 when there is none (more).
  virtual int FirstTarget(CExpansion& expansion);
  virtual int NextTarget(CExpansion& expansion);
  // Whether plug-in kind 0-7 is bound and switched on.
  virtual bool IsAvailable(int kind) const;
};
