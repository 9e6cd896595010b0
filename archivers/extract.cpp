#include "archivers/extract.h"

#include <algorithm>
#include <vector>

#include "archivers/archiver_api.h"
#include "archivers/member_path.h"
#include "archivers/member_reader.h"
#include "archivers/safe_output.h"

namespace archivers {

namespace {

constexpr size_t kOutputBlock = 64 * 1024;

// Where the member goes below the destination.
std::string OutputPath(Kind kind, const std::string& member) {
  std::string path = SafeMemberPath(member);
  if (KeepsMemberFolders(kind)) return path;
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Moves the reader to the named member: ARCHIVER_OK when found.
int FindMember(MemberReader& reader, const std::string& name, MemberInfo& info, const CancelCheck& cancelled) {
  for (;;) {
    if (cancelled()) return ARCHIVER_ERROR_CANCEL;
    switch (reader.Next(info)) {
      case StepResult::kEnd:
        return ARCHIVER_ERROR_MEMBER;
      case StepResult::kDamaged:
        return ARCHIVER_ERROR_ARCHIVE;
      case StepResult::kMember:
        if (info.name == name) return ARCHIVER_OK;
        break;
    }
  }
}

int CopyData(MemberReader& reader, SafeOutputFile& out, uint64_t limit, const CancelCheck& cancelled,
             uint64_t& written) {
  std::vector<char> block(kOutputBlock);
  for (;;) {
    if (cancelled()) return ARCHIVER_ERROR_CANCEL;
    long n = reader.Read(block.data(), block.size());
    if (n < 0) return ARCHIVER_ERROR_ARCHIVE;
    if (n == 0) return ARCHIVER_OK;
    written += static_cast<uint64_t>(n);
    if (written > limit) return ARCHIVER_ERROR_LIMIT;
    if (!out.Write(block.data(), static_cast<size_t>(n))) return ARCHIVER_ERROR_WRITE;
  }
}

int WriteMember(MemberReader& reader, const MemberInfo& info, const std::string& destination,
                const std::string& outputPath, uint64_t sizeCap, const CancelCheck& cancelled) {
  // Links, devices and FIFOs are never created; folders are made by files.
  if (info.type != MemberType::kFile) return ARCHIVER_ERROR_MEMBER;
  if (info.sizeDeclared && info.size > sizeCap) return ARCHIVER_ERROR_LIMIT;
  uint64_t limit = info.sizeDeclared ? info.size : sizeCap;
  SafeOutputFile out;
  if (int rc = out.Open(destination, outputPath); rc != ARCHIVER_OK) return rc;
  uint64_t written = 0;
  int rc = CopyData(reader, out, limit, cancelled, written);
  // Damaged data is kept as far as it could be read, and still told.
  if (rc == ARCHIVER_ERROR_ARCHIVE && written > 0) {
    int committed = out.Commit(info.modified);
    return committed == ARCHIVER_OK ? rc : committed;
  }
  if (rc != ARCHIVER_OK) return rc;
  return out.Commit(info.modified);
}

// Finds the member reading on from where the kept reader stands, and from
// the start when it lies behind.
MemberReader* PlaceAtMember(Kind kind, const ExtractCommand& command, MemberInfo& info, const CancelCheck& cancelled,
                            ReaderCache& readers, int& result) {
  bool fresh = true;
  MemberReader* reader = readers.Take(kind, command.archive, fresh);
  result = ARCHIVER_ERROR_ARCHIVE;
  if (!reader) return nullptr;
  result = FindMember(*reader, command.member, info, cancelled);
  if ((result == ARCHIVER_ERROR_MEMBER || result == ARCHIVER_ERROR_ARCHIVE) && !fresh) {
    reader = readers.Restart(kind, command.archive);
    result = reader ? FindMember(*reader, command.member, info, cancelled) : ARCHIVER_ERROR_ARCHIVE;
  }
  return reader;
}

}  // namespace

int ExtractMember(Kind kind, const ExtractCommand& command, uint64_t sizeCap, const CancelCheck& cancelled,
                  ReaderCache& readers, std::string* damage) {
  std::string outputPath = OutputPath(kind, command.member);
  if (outputPath.empty()) return ARCHIVER_ERROR_MEMBER;
  MemberInfo info;
  int result;
  MemberReader* reader = PlaceAtMember(kind, command, info, cancelled, readers, result);
  if (result == ARCHIVER_OK) {
    result = WriteMember(*reader, info, command.destination, outputPath, sizeCap, cancelled);
  }
  if (result == ARCHIVER_ERROR_ARCHIVE && damage) *damage = reader ? reader->Damage() : std::string();
  // A reader that stopped inside a member's data or at damage starts over next time.
  if (result != ARCHIVER_OK && result != ARCHIVER_ERROR_MEMBER) readers.Forget(command.archive);
  return result;
}

}  // namespace archivers
