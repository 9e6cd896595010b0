/* Reading an archive's members in memory: exported by every archive
   library beside the command interface, under the same prefix
   (UnZipOpenStream, ...). A search reads each member's bytes in pieces as
   they are decoded, and opens a nested archive from its outer member's
   bytes; nothing is written to disk.

   A stream is one pass over one archive, used by one thread at a time;
   streams share no state, so each worker of a search holds its own. */
#ifndef ARCHIVERS_MEMBER_STREAM_API_H
#define ARCHIVERS_MEMBER_STREAM_API_H

#include <stddef.h>
#include <stdint.h>

#include "archivers/archiver_api.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ArchiverStream ArchiverStream;

/* Where a stream's archive bytes come from when it is not a file: places up
   to size bytes, 0 at the end, -1 on an error. */
typedef long (*ArchiverStreamRead)(void* context, void* buffer, size_t size);

enum { ARCHIVER_MEMBER_FILE = 0, ARCHIVER_MEMBER_FOLDER = 1, ARCHIVER_MEMBER_LINK = 2, ARCHIVER_MEMBER_OTHER = 3 };

/* One member as a stream gives it: the record of the listing, with the
   full size and the member's type. */
typedef struct ArchiverStreamMember {
  ArchiverMemberRecord record;
  uint64_t size;      /* the size the header declares, 0 when it declares none */
  int sizeDeclared;   /* non-zero when it does */
  int type;           /* ARCHIVER_MEMBER_... */
} ArchiverStreamMember;

/* Opens the archive at path; null when it is no archive of the library's kind. */
typedef ArchiverStream* (*ArchiverOpenStreamFn)(const char* path);
/* Opens an archive whose bytes read gives, read once from the start (an
   archive inside another's member). name is the archive's own file name,
   which names the single member of a compressed file (x.txt.gz: x.txt). */
typedef ArchiverStream* (*ArchiverOpenStreamFromFn)(ArchiverStreamRead read, void* context, const char* name);
/* Moves to the next member, skipping what is left of the current one's
   bytes: ARCHIVER_OK, ARCHIVER_END, or ARCHIVER_ERROR_ARCHIVE where damage
   stops the listing, with the reason in record.fileName (may be empty). A
   member whose name a record cannot hold is passed. */
typedef int (*ArchiverNextStreamMemberFn)(ArchiverStream* stream, ArchiverStreamMember* member);
/* Reads the current member's bytes: the count placed, 0 at its end, -1
   when they are damaged (bad CRC, truncated, unsupported method). */
typedef long (*ArchiverReadStreamMemberFn)(ArchiverStream* stream, void* buffer, size_t size);
/* Why the last NextStreamMember or ReadStreamMember said damaged, in the
   reader's words, into text (size bytes, always ended); empty when it does
   not tell. */
typedef void (*ArchiverStreamDamageFn)(ArchiverStream* stream, char* text, size_t size);
typedef void (*ArchiverCloseStreamFn)(ArchiverStream* stream);

#ifdef __cplusplus
}
#endif

#endif
