#include "kelpra/dive/work_area.h"

void CWorkArea::SetupExpansion(CExpansion& expansion, int, int, const CScanConditions&) {
  expansion.extracted = 0;
}

int CWorkArea::FirstTarget(CExpansion& expansion) {
  expansion.extracted = 0;
  expansion.displayChain.clear();
  expansion.extractionChain.clear();
  return 1;
}

int CWorkArea::NextTarget(CExpansion&) { return 0; }

bool CWorkArea::IsAvailable(int) const { return false; }
