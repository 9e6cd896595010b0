/*
 * Carries text to and from the settings file so that outer blanks survive. Writers pass each value
 * through Quoted and readers through Unquoted, for single values and lists alike, and the
 * Shift_JIS pair adds a code conversion on top of ReadValue and WriteValue.
 */
#include "kelpra/shell/profile_text.h"

#include "platform/codepage.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The empty test comes first because front() and back() are undefined on an empty string.
std::string Quoted(const std::string& value) {
  if (value.empty() || (!IsBlank(value.front()) && !IsBlank(value.back()))) return value;
  return "\"" + value + "\"";
}

// The size test keeps a lone quote, which would otherwise count as both the opening and the
// closing one.
std::string Unquoted(std::string value) {
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') return value.substr(1, value.size() - 2);
  return value;
}

}  // namespace

std::string ReadValue(const platform::Profile& profile, const std::string& section, const std::string& key,
                      const std::string& defaultValue) {
  // The default is quoted as a stored value would be, since the result passes through Unquoted
  // either way.
  return Unquoted(profile.GetString(section, key, Quoted(defaultValue)));
}

bool WriteValue(const platform::Profile& profile, const std::string& section, const std::string& key,
                const std::string& value) {
  return profile.WriteString(section, key, Quoted(value));
}

std::vector<std::string> ReadValueList(const platform::Profile& profile, const std::string& section,
                                       const std::string& base) {
  std::vector<std::string> items = profile.GetList(section, base);
  for (std::string& item : items) item = Unquoted(std::move(item));
  return items;
}

bool WriteValueList(const platform::Profile& profile, const std::string& section, const std::string& base,
                    const std::vector<std::string>& items) {
  std::vector<std::string> stored;
  stored.reserve(items.size());
  for (const std::string& item : items) stored.push_back(Quoted(item));
  return profile.WriteList(section, base, stored);
}

CDString ReadSjisValue(const platform::Profile& profile, const std::string& section, const std::string& key) {
  // Characters without a code page 932 form arrive as '?'.
  return CDString(platform::Utf8ToCp932(ReadValue(profile, section, key)));
}

bool WriteSjisValue(const platform::Profile& profile, const std::string& section, const std::string& key,
                    const CDString& value) {
  return WriteValue(profile, section, key, platform::Cp932ToUtf8(value.view()));
}
