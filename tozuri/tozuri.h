/* libtozuri: kanji code detection and conversion behind a flat C interface.
   Strings are Shift_JIS byte strings (file names: the file system's bytes);
   all values are 32-bit; handles are pointers owned by the library. */
#ifndef TOZURI_TOZURI_H
#define TOZURI_TOZURI_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A member of the archive view, filled by ccFindFirst and ccFindNext. */
#pragma pack(push, 1)
typedef struct TozuriMemberRecord {
  uint32_t originalSize;
  uint32_t compressedSize;
  uint32_t crc;
  uint32_t flag;
  uint32_t osType;
  uint16_t ratio;
  uint16_t date; /* DOS date */
  uint16_t time; /* DOS time */
  char fileName[513];
  char padding[3];
  char attribute[8];
  char mode[8];
  char reserved[2];
} TozuriMemberRecord;
#pragma pack(pop)

/* Called once per conversion step in background mode, so that the host can
   handle one waiting event. */
typedef void (*TozuriMessagePump)(void* context);

int ccGetVersion(void);
int ccCommand(void* window, const char* commandLine, char* output, int outputLength);
void* ccOpen(void* window, const char* commandLine, char* output, int outputLength, int32_t* status);
/* As ccOpen, reading size bytes at bytes (which must outlive the stream)
   instead of the command line's source, which then only names them: an
   archive member held in memory. */
void* ccOpenBytes(void* window, const char* commandLine, const void* bytes, size_t size, char* output,
                  int outputLength, int32_t* status);
int ccRead(void* handle, char* destination, int length, int32_t* statistics);
int ccIsEOF(void* handle);
int ccClose(void* handle);
/* The input code of an open stream, detected first when nothing was read
   yet. Once a read delivered text and the code is not ASCII (0), it stays
   as it is to the end of the stream. */
int ccGetType(void* handle);
int ccGetRunning(void);
int ccSetBackGroundMode(int mode);
int ccSetOwnerWindow(void* window);
int ccSetMessagePump(TozuriMessagePump pump, void* context);
int ccCheckArchive(const char* path, int mode);
int ccGetFileCount(const char* path);
void* ccOpenArchive(void* window, const char* path, int mode);
int ccCloseArchive(void* handle);
int ccFindFirst(void* handle, const char* wildcard, TozuriMemberRecord* record);
int ccFindNext(void* handle, TozuriMemberRecord* record);

#ifdef __cplusplus
}
#endif

#endif
