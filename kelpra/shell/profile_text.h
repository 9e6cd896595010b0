// Text values of the settings file as the program stores them. Values that
// begin or end with a blank are written in double quotes, since the profile
// format trims blanks around a value; a value read in double quotes loses
// them. Shift_JIS text is kept in UTF-8 in the file.
#pragma once

#include <string>
#include <vector>

#include "kelpra/common/dstring.h"
#include "platform/profile.h"

std::string ReadValue(const platform::Profile& profile, const std::string& section, const std::string& key,
                      const std::string& defaultValue = "");
bool WriteValue(const platform::Profile& profile, const std::string& section, const std::string& key,
                const std::string& value);

std::vector<std::string> ReadValueList(const platform::Profile& profile, const std::string& section,
                                       const std::string& base);
bool WriteValueList(const platform::Profile& profile, const std::string& section, const std::string& base,
                    const std::vector<std::string>& items);

CDString ReadSjisValue(const platform::Profile& profile, const std::string& section, const std::string& key);
bool WriteSjisValue(const platform::Profile& profile, const std::string& section, const std::string& key,
                    const CDString& value);
