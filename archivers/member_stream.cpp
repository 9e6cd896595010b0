/*
 * Wraps a MemberReader in an opaque handle, so that an archive can be read member by member from a
 * file or a callback. After opening, NextStreamMember selects a member and ReadStreamMember reads
 * its bytes; StreamDamage gives the reader's reason after a failure, and CloseStream frees the
 * handle with its reader.
 */
#include "archivers/member_stream.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "archivers/member_reader.h"
#include "archivers/member_record.h"

struct ArchiverStream {
  std::unique_ptr<archivers::MemberReader> reader;
};

namespace archivers {

namespace {

int TypeCode(MemberType type) {
  switch (type) {
    case MemberType::kFile: return ARCHIVER_MEMBER_FILE;
    case MemberType::kFolder: return ARCHIVER_MEMBER_FOLDER;
    case MemberType::kLink: return ARCHIVER_MEMBER_LINK;
    case MemberType::kOther: return ARCHIVER_MEMBER_OTHER;
  }
  return ARCHIVER_MEMBER_OTHER;
}

// Makes no stream without a reader, which is why the calls below use stream->reader unchecked.
ArchiverStream* Wrapped(std::unique_ptr<MemberReader> reader) {
  return reader ? new ArchiverStream{std::move(reader)} : nullptr;
}

}  // namespace

ArchiverStream* OpenStream(Kind kind, const char* path) { return path ? Wrapped(OpenMemberReader(kind, path)) : nullptr; }

// The reader keeps read and context, so both must stay usable until CloseStream; name is copied
// into a string.
ArchiverStream* OpenStreamFrom(Kind kind, ArchiverStreamRead read, void* context, const char* name) {
  if (!read) return nullptr;
  return Wrapped(OpenMemberReader(kind, [read, context](void* buffer, size_t size) { return read(context, buffer, size); },
                                  name ? name : ""));
}

int NextStreamMember(ArchiverStream* stream, ArchiverStreamMember* member) {
  if (!stream || !member) return ARCHIVER_ERROR_ARCHIVE;
  MemberInfo info;
  for (;;) {
    switch (stream->reader->Next(info)) {
      case StepResult::kEnd: return ARCHIVER_END;
      case StepResult::kDamaged:
        FillDamageRecord(stream->reader->Damage(), member->record);
        return ARCHIVER_ERROR_ARCHIVE;
      case StepResult::kMember: break;
    }
    // FillMemberRecord clears the record alone; this clears the fields around it too.
    std::memset(member, 0, sizeof *member);
    // A name too long for the record: pass this member and step to the next.
    if (!FillMemberRecord(info, member->record)) continue;
    member->size = info.size;
    member->sizeDeclared = info.sizeDeclared ? 1 : 0;
    member->type = TypeCode(info.type);
    return ARCHIVER_OK;
  }
}

long ReadStreamMember(ArchiverStream* stream, void* buffer, size_t size) {
  if (!stream || !buffer) return -1;
  return stream->reader->Read(buffer, size);
}

void StreamDamage(ArchiverStream* stream, char* text, size_t size) {
  if (!text || size == 0) return;
  std::string reason = stream ? stream->reader->Damage() : std::string();
  // Leaves room for the NUL: with size 8, "truncated" becomes "truncat".
  size_t count = std::min(reason.size(), size - 1);
  std::memcpy(text, reason.data(), count);
  text[count] = '\0';
}

void CloseStream(ArchiverStream* stream) { delete stream; }

}  // namespace archivers
