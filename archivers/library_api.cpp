/*
 * Serves the command, check and listing calls of every archive kind from one shared LibraryState.
 * RunCommand parses a command line, has ExtractMember carry it out and turns the result into text.
 * A listing goes OpenArchive, FindFirst, FindNext until ARCHIVER_END, then CloseArchive; each
 * handle owns a one-pass reader and is looked up in the set of opened archives before use. The
 * state has no lock, so calls must not overlap between threads.
 */
#include "archivers/library_api.h"

#include <cstdio>
#include <memory>
#include <set>
#include <string>

#include "archivers/command_line.h"
#include "archivers/extract.h"
#include "archivers/member_reader.h"
#include "archivers/member_record.h"
#include "archivers/wildcard.h"

namespace archivers {

namespace {

// An archive between OpenArchive and CloseArchive.
struct OpenedArchive {
  // Kept with path so that FindFirst can open the archive again.
  Kind kind;
  std::string path;
  std::unique_ptr<MemberReader> reader;
  bool listed = false;  // FindFirst was called on this reader
  std::string wildcard;
};

struct LibraryState {
  ArchiverMessagePump pump = nullptr;
  void* pumpContext = nullptr;
  bool running = false;
  std::set<OpenedArchive*> opened;  // so a stale handle is refused, not used
  ReaderCache readers;              // of the last commands' archives
};

LibraryState& State() {
  static LibraryState state;
  return state;
}

// The pointer is looked up by value before anything reads through it; null or an unknown handle
// gives null.
OpenedArchive* Opened(void* handle) {
  auto* archive = static_cast<OpenedArchive*>(handle);
  return State().opened.count(archive) ? archive : nullptr;
}

const char* ResultText(int result) {
  switch (result) {
    case ARCHIVER_OK:
      return "OK";
    case ARCHIVER_ERROR_COMMAND:
      return "the command cannot be read";
    case ARCHIVER_ERROR_ARCHIVE:
      return "the archive cannot be read or is damaged";
    case ARCHIVER_ERROR_MEMBER:
      return "no such file in the archive";
    case ARCHIVER_ERROR_WRITE:
      return "the file cannot be written";
    case ARCHIVER_ERROR_LIMIT:
      return "the file is larger than allowed";
    case ARCHIVER_ERROR_CANCEL:
      return "cancelled";
    default:
      return "";
  }
}

// The next member that the wildcard takes and the record can hold.
int NextListed(OpenedArchive& archive, ArchiverMemberRecord* record) {
  MemberInfo info;
  for (;;) {
    switch (archive.reader->Next(info)) {
      case StepResult::kEnd:
        return ARCHIVER_END;
      case StepResult::kDamaged:
        FillDamageRecord(archive.reader->Damage(), *record);
        return ARCHIVER_ERROR_ARCHIVE;
      case StepResult::kMember:
        break;
    }
    // The wildcard is tested first, so the record is filled for matches alone; a member that fails
    // either test sends the loop on to the next.
    if (MatchesWildcard(archive.wildcard, info.name) && FillMemberRecord(info, *record)) return ARCHIVER_OK;
  }
}

}  // namespace

int RunCommand(Kind kind, const char* commandLine, char* output, uint32_t outputSize) {
  LibraryState& state = State();
  ExtractCommand command;
  // Stands when the command line is null or does not parse.
  int result = ARCHIVER_ERROR_COMMAND;
  std::string damage;
  if (commandLine && ParseCommandLine(commandLine, command)) {
    state.running = true;
    // The callback reads the pump afresh each time and gives false while none is set.
    // state.readers outlives the command, so a later one can find a reader still open.
    result = ExtractMember(kind, command, kMemberSizeCap,
                           [&state] { return state.pump && state.pump(state.pumpContext) != 0; }, state.readers,
                           &damage);
    state.running = false;
  }
  // Damage is told in the reader's words when it has some.
  const char* text = damage.empty() ? ResultText(result) : damage.c_str();
  // The "%s" keeps percent signs in a damage text from being read as formats; a long text is cut
  // to outputSize - 1 characters.
  if (output && outputSize > 0) std::snprintf(output, outputSize, "%s", text);
  return result;
}

int CheckArchive(Kind kind, const char* path) {
  return path && OpenMemberReader(kind, path) ? 1 : 0;
}

void* OpenArchive(Kind kind, const char* path) {
  if (!path) return nullptr;
  auto reader = OpenMemberReader(kind, path);
  if (!reader) return nullptr;
  auto* archive = new OpenedArchive{kind, path, std::move(reader)};
  State().opened.insert(archive);
  return archive;
}

int CloseArchive(void* handle) {
  OpenedArchive* archive = Opened(handle);
  if (!archive) return ARCHIVER_ERROR_ARCHIVE;
  // Leaves the set before the delete, so closing the same handle again is refused.
  State().opened.erase(archive);
  delete archive;
  return ARCHIVER_OK;
}

int FindFirst(void* handle, const char* wildcard, ArchiverMemberRecord* record) {
  OpenedArchive* archive = Opened(handle);
  if (!archive || !record) return ARCHIVER_ERROR_ARCHIVE;
  // A second FindFirst starts the listing over.
  if (archive->listed) archive->reader = OpenMemberReader(archive->kind, archive->path);
  if (!archive->reader) return ARCHIVER_ERROR_ARCHIVE;
  // Stays set even when the listing stops midway: the reader has one pass, so the next FindFirst
  // needs a new one.
  archive->listed = true;
  archive->wildcard = wildcard ? wildcard : "";
  return NextListed(*archive, record);
}

int FindNext(void* handle, ArchiverMemberRecord* record) {
  OpenedArchive* archive = Opened(handle);
  if (!archive || !record || !archive->listed || !archive->reader) return ARCHIVER_ERROR_ARCHIVE;
  return NextListed(*archive, record);
}

int SetMessagePump(ArchiverMessagePump pump, void* context) {
  State().pump = pump;
  State().pumpContext = context;
  return 1;
}

bool IsRunning() { return State().running; }

}  // namespace archivers
