// A stand-in archive library for the binding's tests, built once per
// prefix. Its archives are "FAKEARC\n" followed by members, each a name
// line, a length line and that many bytes. Every command line it receives
// is appended to the file named by $FAKE_ARCHIVER_LOG.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "archivers/archiver_api.h"
#include "archivers/member_path.h"

// Two separate paths run through these exports, and both parse the whole archive file with Read.
// Listing opens a handle, steps through its members with FindFirst and FindNext, and must end with
// CloseArchive, which frees it. Extraction takes a command line instead, needs no handle, and
// parses the file again on each call.
#define CAT2(a, b) a##b
// The second level lets FAKE_PREFIX expand before ## pastes it; CAT2 alone would paste the macro's
// own name.
#define CAT(a, b) CAT2(a, b)
#define EXPORT(suffix) extern "C" __attribute__((visibility("default"))) auto CAT(FAKE_PREFIX, suffix)

namespace {

struct Member {
  std::string name;
  std::string data;
};

struct Archive {
  std::vector<Member> members;
  // Index of the member FindNext hands out next.
  size_t next = 0;
  bool damaged = false;
};

constexpr char kMagic[] = "FAKEARC\n";

// Members up to the first damage.
Archive Read(const char* path, bool& isArchive) {
  Archive archive;
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  std::string all = buffer.str();
  isArchive = all.compare(0, sizeof kMagic - 1, kMagic) == 0;
  size_t at = sizeof kMagic - 1;
  // For "FAKEARC\na\n1\nx" the name starts at 8, the line ends are at 9 and 11, and the one data
  // byte at 12 ends exactly at the size, 13, so the archive is whole.
  while (isArchive && at < all.size()) {
    size_t nameEnd = all.find('\n', at);
    size_t lengthEnd = nameEnd == std::string::npos ? nameEnd : all.find('\n', nameEnd + 1);
    if (lengthEnd == std::string::npos) {
      archive.damaged = true;
      break;
    }
    size_t length = std::strtoul(all.c_str() + nameEnd + 1, nullptr, 10);
    if (lengthEnd + 1 + length > all.size()) {
      archive.damaged = true;
      break;
    }
    archive.members.push_back({all.substr(at, nameEnd - at), all.substr(lengthEnd + 1, length)});
    at = lengthEnd + 1 + length;
  }
  return archive;
}

void Fill(const Member& member, ArchiverMemberRecord* record) {
  std::memset(record, 0, sizeof *record);
  record->originalSize = static_cast<uint32_t>(member.data.size());
  // Packed MS-DOS date and time, the same for every member: 4 March 2021, 09:15:00.
  record->date = static_cast<uint16_t>(((2021 - 1980) << 9) | (3 << 5) | 4);
  record->time = static_cast<uint16_t>((9 << 11) | (15 << 5));
  std::snprintf(record->fileName, sizeof record->fileName, "%s", member.name.c_str());
  bool folder = !member.name.empty() && member.name.back() == '/';
  std::snprintf(record->attribute, sizeof record->attribute, "%s", folder ? "D" : "A");
}

void Log(const char* line) {
  const char* log = std::getenv("FAKE_ARCHIVER_LOG");
  if (!log) return;
  std::ofstream(log, std::ios::app) << line << '\n';
}

// The quoted arguments of a command line, in order.
std::vector<std::string> QuotedArguments(const std::string& line) {
  std::vector<std::string> out;
  size_t at = 0;
  // An argument counts only when a space precedes its opening quote; one with no closing quote is
  // dropped.
  while ((at = line.find(" \"", at)) != std::string::npos) {
    size_t end = line.find('"', at + 2);
    if (end == std::string::npos) break;
    out.push_back(line.substr(at + 2, end - at - 2));
    at = end + 1;
  }
  return out;
}

}  // namespace

EXPORT(GetVersion)(void) -> uint16_t { return 9999; }
EXPORT(SetBackGroundMode)(int) -> int { return 0; }

// With an empty suffix the exported name is the bare prefix. The last three quoted arguments are
// archive, destination and member; whatever comes before them is only logged.
EXPORT()(void*, const char* commandLine, char* output, uint32_t outputSize) -> int {
  Log(commandLine);
  if (output && outputSize) output[0] = '\0';
  std::vector<std::string> arguments = QuotedArguments(commandLine);
  if (arguments.size() < 3) return ARCHIVER_ERROR_COMMAND;
  const std::string& member = arguments[arguments.size() - 1];
  const std::string& destination = arguments[arguments.size() - 2];
  bool isArchive = false;
  Archive archive = Read(arguments[arguments.size() - 3].c_str(), isArchive);
  if (!isArchive) return ARCHIVER_ERROR_ARCHIVE;
  for (const Member& candidate : archive.members) {
    // Names must match exactly, and the first of several equal names wins.
    if (candidate.name != member) continue;
    std::string relative = archivers::SafeMemberPath(member);
    if (relative.empty()) return ARCHIVER_ERROR_MEMBER;
    // Libraries that keep folders write below the destination; others flat.
    std::string name = relative.substr(relative.rfind('/') == std::string::npos ? 0 : relative.rfind('/') + 1);
    // Plain concatenation, so the destination must end with a separator: "out/" and "dir/x.txt"
    // give "out/dir/x.txt" or "out/x.txt".
    std::string out = destination + (FAKE_KEEPS_FOLDERS ? relative : name);
    std::ofstream file(out, std::ios::binary);
    file.write(candidate.data.data(), static_cast<std::streamsize>(candidate.data.size()));
    return file ? ARCHIVER_OK : ARCHIVER_ERROR_WRITE;
  }
  // Members before the damage still extract; only a name not found among them reports the damage.
  return archive.damaged ? ARCHIVER_ERROR_ARCHIVE : ARCHIVER_ERROR_MEMBER;
}

// Only the leading magic decides, so a damaged archive passes too.
EXPORT(CheckArchive)(const char* path, int) -> int {
  bool isArchive = false;
  Read(path, isArchive);
  return isArchive ? 1 : 0;
}

EXPORT(OpenArchive)(void*, const char* path, uint32_t) -> void* {
  bool isArchive = false;
  Archive archive = Read(path, isArchive);
  // The caller owns this parsed copy, so later changes to the file don't show in the listing.
  return isArchive ? new Archive(std::move(archive)) : nullptr;
}

EXPORT(CloseArchive)(void* handle) -> int {
  delete static_cast<Archive*>(handle);
  return 0;
}

EXPORT(FindNext)(void* handle, ArchiverMemberRecord* record) -> int {
  Archive& archive = *static_cast<Archive*>(handle);
  if (archive.next < archive.members.size()) {
    Fill(archive.members[archive.next++], record);
    return ARCHIVER_OK;
  }
  // Damage is reported only after the readable members have been given.
  return archive.damaged ? ARCHIVER_ERROR_ARCHIVE : ARCHIVER_END;
}

// Rewinds, so a listing can be restarted on the same handle; the name filter is ignored. An empty
// archive gives ARCHIVER_END at once.
EXPORT(FindFirst)(void* handle, const char*, ArchiverMemberRecord* record) -> int {
  static_cast<Archive*>(handle)->next = 0;
  return CAT(FAKE_PREFIX, FindNext)(handle, record);
}
