/* The common archiver interface that the search program binds by name: every
   archive library (libunlha32.so, libunzip32.so, libunarj32j.so, libtar32.so,
   libcab32.so, libunrar32.so) exports these functions under its own prefix
   (Unlha, UnZip, Unarj, Tar, Cab, Rar): UnlhaGetVersion, Unlha, ...

   Strings are the file system's bytes (UTF-8 names); member names that the
   archive stores in another code (Shift_JIS) are given out as UTF-8. */
#ifndef ARCHIVERS_ARCHIVER_API_H
#define ARCHIVERS_ARCHIVER_API_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One member, as OpenArchive/FindFirst/FindNext report it (560 bytes). */
#pragma pack(push, 1)
typedef struct ArchiverMemberRecord {
  uint32_t originalSize;   /* uncompressed size (low 32 bits) */
  uint32_t compressedSize;
  uint32_t crc;
  uint32_t flag;
  uint32_t osType;
  uint16_t ratio;
  uint16_t date;           /* DOS date */
  uint16_t time;           /* DOS time */
  char fileName[513];      /* member path inside the archive, '/'-separated, NUL-terminated */
  char padding[3];
  char attribute[8];       /* letters: R read-only, H hidden, S system, D folder, A archive */
  char mode[8];
  char reserved[2];
} ArchiverMemberRecord;
#pragma pack(pop)

/* Called while a command runs, between members and between output blocks;
   a non-zero answer abandons the command (the user pressed Esc). */
typedef int (*ArchiverMessagePump)(void* context);

/* Results of the command function and of FindFirst/FindNext. */
enum {
  ARCHIVER_OK = 0,
  ARCHIVER_END = -1,               /* FindFirst/FindNext: no (more) members; damage that
                                      stops a listing gives ARCHIVER_ERROR_ARCHIVE instead,
                                      with the reason in the record's fileName (may be empty) */
  ARCHIVER_ERROR_COMMAND = 0x8001, /* the command text could not be read */
  ARCHIVER_ERROR_ARCHIVE = 0x8002, /* the archive cannot be opened or is damaged */
  ARCHIVER_ERROR_MEMBER = 0x8003,  /* no such member, or it is a folder or a link */
  ARCHIVER_ERROR_WRITE = 0x8004,   /* the destination cannot be written */
  ARCHIVER_ERROR_LIMIT = 0x8005,   /* the member expands beyond the size limit */
  ARCHIVER_ERROR_CANCEL = 0x8006   /* abandoned through the message pump */
};

/* OpenArchive mode the search program passes. */
#define ARCHIVER_OPEN_MODE 0x00802002u

/* The function types, for binding by name (prefix + suffix). */
typedef uint16_t (*ArchiverGetVersionFn)(void);
typedef int (*ArchiverSetModeFn)(int mode);                 /* SetBackGroundMode, SetCursorMode */
/* The command function: the command text of the kind, then, each in double
   quotes and separated by blanks, the archive path, the destination folder
   (ending in '/') and the member path as FindFirst/FindNext gave it. Output
   is a message buffer of outputSize bytes (NUL-terminated, may be ignored). */
typedef int (*ArchiverCommandFn)(void* window, const char* commandLine, char* output, uint32_t outputSize);
typedef int (*ArchiverCheckArchiveFn)(const char* path, int mode);  /* non-zero: an archive */
typedef void* (*ArchiverOpenArchiveFn)(void* window, const char* path, uint32_t mode);
typedef int (*ArchiverCloseArchiveFn)(void* archive);
typedef int (*ArchiverFindFirstFn)(void* archive, const char* wildcard, ArchiverMemberRecord* record);
typedef int (*ArchiverFindNextFn)(void* archive, ArchiverMemberRecord* record);
typedef int (*ArchiverSetOwnerWindowFn)(void* window);
typedef int (*ArchiverClearOwnerWindowFn)(void);
typedef int (*ArchiverGetRunningFn)(void);
/* Added on this platform in place of the window message "wm_arcextract". */
typedef int (*ArchiverSetMessagePumpFn)(ArchiverMessagePump pump, void* context);

#ifdef __cplusplus
}
#endif

#endif
