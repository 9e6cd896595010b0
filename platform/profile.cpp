/*
 * Reads and edits INI files as lists of sections, parsed from the whole text and rendered back
 * whole. Reads run inside WithSections, on a fresh parse or on the one held for that path; writes
 * copy the sections, change the copy and pass it to Store. One process-wide HeldReads, guarded by
 * its mutex, carries the held parses, the hold counts and the writes still to be done. Under a
 * write hold the file may lag behind the held parse until a flush.
 */
#include "platform/profile.h"

#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <strings.h>

#include "platform/file.h"
#include "platform/fs.h"

namespace platform {

namespace {

struct Entry {
  std::string key;
  std::string value;
};

struct Section {
  std::string name;
  std::vector<Entry> entries;
};

// Returns a view into the caller's text, so it lives no longer than that text. A '\r' is cut only
// at the end, which lets CRLF lines read like LF ones.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// Lines before the first section header have no section and are kept as they are.
std::vector<Section> Parse(const std::string& text) {
  // Index 0 is the nameless section for entries ahead of the first header; it exists even for
  // empty text, and FindSection, Render and DeleteSection count on it.
  std::vector<Section> sections(1);
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string_view line = Trim(std::string_view(text).substr(pos, end - pos));
    pos = end + 1;
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      size_t close = line.find(']');
      // For "[ab]" close is 3, so two characters from index 1 give "ab"; without a ']' the rest of
      // the line is the name.
      sections.push_back({std::string(Trim(line.substr(1, close == std::string_view::npos ? line.npos : close - 1))), {}});
      continue;
    }
    size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    sections.back().entries.push_back({std::string(Trim(line.substr(0, eq))), std::string(Trim(line.substr(eq + 1)))});
  }
  return sections;
}

std::string Render(const std::vector<Section>& sections) {
  std::string text;
  for (size_t i = 0; i < sections.size(); ++i) {
    const Section& section = sections[i];
    if (i > 0) text += "[" + section.name + "]\n";
    for (const Entry& entry : section.entries) text += entry.key + "=" + entry.value + "\n";
  }
  return text;
}

// Of sections with the same name the first wins. The pointer goes stale once the vector grows or
// shrinks.
Section* FindSection(std::vector<Section>& sections, const std::string& name) {
  for (size_t i = 1; i < sections.size(); ++i)
    if (SameName(sections[i].name, name)) return &sections[i];
  return nullptr;
}

std::vector<Section> Load(const std::string& path) {
  std::string text;
  if (!ReadWholeFile(path, text)) return std::vector<Section>(1);
  return Parse(text);
}

// The parses that live holds keep, by path.
struct HeldReads {
  std::mutex lock;
  int holds = 0;
  std::map<std::string, std::vector<Section>> byPath;
  int writeHolds = 0;
  std::set<std::string> written;  // written once under the write holds
  std::set<std::string> pending;  // kept, not written yet
};

HeldReads& Held() {
  static HeldReads held;
  return held;
}

// use(sections) on the file's parse: the held one while a hold lives.
template <typename Use>
auto WithSections(const std::string& path, Use use) {
  // The lock stays taken while use runs, so use must not call WithSections or Store, and must
  // return copies, not pointers into the sections.
  HeldReads& held = Held();
  std::lock_guard<std::mutex> guard(held.lock);
  if (held.holds == 0) {
    std::vector<Section> sections = Load(path);
    return use(sections);
  }
  auto found = held.byPath.find(path);
  if (found == held.byPath.end()) found = held.byPath.emplace(path, Load(path)).first;
  return use(found->second);
}

std::vector<Section> CopyOfSections(const std::string& path) {
  return WithSections(path, [](const std::vector<Section>& sections) { return sections; });
}

// Writes sections as the whole file, and into what a live hold keeps; under
// a write hold only the file's first write goes to the file.
bool Store(const std::string& path, const std::vector<Section>& sections) {
  HeldReads& held = Held();
  std::lock_guard<std::mutex> guard(held.lock);
  // With three writes to one file under a write hold, the first reaches the file, the next two
  // only replace the held sections, and one flush writes the last state. A failed first write is
  // not put in written, so the next one tries the file again.
  if (held.writeHolds > 0 && held.written.count(path)) {
    held.byPath[path] = sections;
    held.pending.insert(path);
    return true;
  }
  if (!WriteWholeFile(path, Render(sections))) return false;
  if (held.holds > 0) held.byPath[path] = sections;
  if (held.writeHolds > 0) held.written.insert(path);
  return true;
}

// The caller holds the lock. The write stands before "&& ok" so that one failure does not skip the
// other files.
bool WritePending(HeldReads& held) {
  bool ok = true;
  for (const std::string& path : held.pending) ok = WriteWholeFile(path, Render(held.byPath[path])) && ok;
  held.pending.clear();
  return ok;
}

std::optional<std::string> Lookup(const std::string& path, const std::string& section, const std::string& key) {
  return WithSections(path, [&](std::vector<Section>& sections) -> std::optional<std::string> {
    Section* found = FindSection(sections, section);
    if (!found) return std::nullopt;
    for (const Entry& entry : found->entries)
      if (SameName(entry.key, key)) return entry.value.substr(0, Profile::kMaxValue);
    return std::nullopt;
  });
}

}  // namespace

ProfileReadHold::ProfileReadHold() {
  HeldReads& held = Held();
  std::lock_guard<std::mutex> guard(held.lock);
  ++held.holds;
}

ProfileReadHold::~ProfileReadHold() {
  HeldReads& held = Held();
  std::lock_guard<std::mutex> guard(held.lock);
  if (--held.holds == 0) held.byPath.clear();
}

ProfileWriteHold::ProfileWriteHold() {
  HeldReads& held = Held();
  std::lock_guard<std::mutex> guard(held.lock);
  ++held.writeHolds;
}

ProfileWriteHold::~ProfileWriteHold() {
  // reads_ is destroyed after this body, so the held sections are still there for the flush. The
  // result is dropped here; a caller that needs it calls Flush first.
  Flush();
  HeldReads& held = Held();
  std::lock_guard<std::mutex> guard(held.lock);
  if (--held.writeHolds == 0) held.written.clear();
}

bool ProfileWriteHold::Flush() {
  HeldReads& held = Held();
  std::lock_guard<std::mutex> guard(held.lock);
  return WritePending(held);
}

bool Profile::SetFile(const std::string& name, const std::string& folder, const std::string& extension) {
  path_.clear();
  if (!folder.empty()) path_ = folder.back() == '/' ? folder : folder + "/";
  path_ += name;
  if (!extension.empty()) path_ += "." + extension;
  return !path_.empty();
}

int Profile::GetInt(const std::string& section, const std::string& key, int defaultValue) const {
  std::optional<std::string> value = Lookup(path_, section, key);
  if (!value) return defaultValue;
  // Reads the leading number: "12abc" gives 12, and a key with an empty value gives 0, not the
  // default.
  return static_cast<int>(std::strtol(value->c_str(), nullptr, 10));
}

std::string Profile::GetString(const std::string& section, const std::string& key,
                               const std::string& defaultValue) const {
  std::optional<std::string> value = Lookup(path_, section, key);
  return value ? *value : defaultValue.substr(0, kMaxValue);
}

bool Profile::WriteInt(const std::string& section, const std::string& key, int value) const {
  return WriteString(section, key, std::to_string(value));
}

bool Profile::WriteString(const std::string& section, const std::string& key, const std::string& value) const {
  if (path_.empty()) return false;
  // A copy is changed rather than the held parse, so a failed Store leaves later reads as they
  // were.
  std::vector<Section> sections = CopyOfSections(path_);
  Section* found = FindSection(sections, section);
  if (!found) {
    sections.push_back({section, {}});
    // Taken after push_back, which may move the sections.
    found = &sections.back();
  }
  // A line break inside a value would start a new key on reading.
  std::string clean = value.substr(0, value.find_first_of("\r\n"));
  bool replaced = false;
  for (Entry& entry : found->entries)
    if (SameName(entry.key, key)) {
      entry.value = clean;
      replaced = true;
      // Stops at the first match, the one Lookup reads.
      break;
    }
  if (!replaced) found->entries.push_back({key, clean});
  return Store(path_, sections);
}

std::vector<std::string> Profile::GetList(const std::string& section, const std::string& base) const {
  // The whole list comes from one parse under one lock; a Lookup per index could see a write in
  // between.
  return WithSections(path_, [&](std::vector<Section>& sections) {
    std::vector<std::string> items;
    Section* found = FindSection(sections, section);
    if (!found) return items;
    for (int index = 0;; ++index) {
      std::string key = base + std::to_string(index);
      const Entry* entry = nullptr;
      for (const Entry& candidate : found->entries)
        if (SameName(candidate.key, key)) {
          entry = &candidate;
          break;
        }
      if (!entry || entry->value.empty()) return items;
      items.push_back(entry->value.substr(0, kMaxValue));
    }
  });
}

bool Profile::WriteList(const std::string& section, const std::string& base,
                        const std::vector<std::string>& items) const {
  bool ok = true;
  for (size_t i = 0; i < items.size(); ++i) ok = WriteString(section, base + std::to_string(i), items[i]) && ok;
  // Ends the list where a longer one was before: two items over five set 0 and 1 and empty 2,
  // while the old 3 and 4 stay in the file, out of GetList's reach.
  return WriteString(section, base + std::to_string(items.size()), "") && ok;
}

bool Profile::DeleteSection(const std::string& section) const {
  std::vector<Section> sections = CopyOfSections(path_);
  // Runs backwards so that an erase does not shift sections still to be checked: with three
  // sections it visits 2, then 1, and leaves index 0 alone.
  for (size_t i = sections.size(); i-- > 1;)
    if (SameName(sections[i].name, section)) sections.erase(sections.begin() + static_cast<ptrdiff_t>(i));
  return Store(path_, sections);
}

std::vector<std::string> Profile::Keys(const std::string& section) const {
  return WithSections(path_, [&](std::vector<Section>& sections) {
    std::vector<std::string> keys;
    if (Section* found = FindSection(sections, section))
      for (const Entry& entry : found->entries) keys.push_back(entry.key);
    return keys;
  });
}

bool Profile::Exists() const { return FileExists(path_); }

}  // namespace platform
