/*
 * Converts between a record and its attribute string, one byte of kind, eight of flags, then
 * otherIgnored to the end.
 */
#include "kelpra/keywords/search_method_record.h"

void CSearchMethodRecord::Decode(const CDString& attributes) {
  if (attributes.size() < 1 + kFlagCount) return;
  kind = static_cast<char>(attributes[0]);
  // Any byte but '1' reads as off.
  for (size_t i = 0; i < kFlagCount; ++i) flags[i] = attributes[1 + i] == '1' ? 1 : 0;
  otherIgnored = attributes.view().substr(1 + kFlagCount);
}

CDString CSearchMethodRecord::Encode() const {
  CDString attributes;
  attributes += kind;
  for (int flag : flags) attributes += flag ? '1' : '0';
  attributes += otherIgnored.view();
  return attributes;
}
