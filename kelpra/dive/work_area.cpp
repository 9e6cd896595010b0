/*
 * Gives every found file exactly one target, the file itself: no archive, no member, no plug-in
 * available.
 */
#include "kelpra/dive/work_area.h"

void CWorkArea::SetupExpansion(CExpansion& expansion, int, int, const CScanConditions&) { expansion.ClearTarget(); }

int CWorkArea::FirstTarget(CExpansion& expansion) {
  expansion.archive = nullptr;
  expansion.ClearTarget();
  return 1;
}

int CWorkArea::NextTarget(CExpansion&) { return 0; }

bool CWorkArea::IsAvailable(int) const { return false; }
