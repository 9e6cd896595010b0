// Executing a command line: a whole conversion or check (ccCommand), or an
// open stream for reading (ccOpen).
#pragma once

#include <memory>
#include <string>

#include "tozuri/converter.h"

namespace tozuri {

// What a command came to: the result code, the message to deliver, and for
// a file that failed its name and the system's error number, or the reason
// in words where the system gave none.
struct CommandResult {
  int code = kCommandOk;
  std::string message;
  std::string failedName;
  int systemError = 0;
  std::string reason;
};

// Runs a command line without delivering its message.
CommandResult ExecuteCommand(void* window, const char* line);
int RunCommand(void* window, const char* line, char* buffer, int length);
// The converter ready for reading, or null; *status receives the result code.
std::unique_ptr<CTozuri> OpenStream(void* window, const char* line, char* buffer, int length, int* status);

// Bytes in memory a stream reads instead of the line's source, which then
// only names them.
struct SourceBytes {
  const uint8_t* data = nullptr;
  size_t size = 0;
};
std::unique_ptr<CTozuri> OpenStream(void* window, const char* line, const SourceBytes& bytes, char* buffer,
                                    int length, int* status);

}  // namespace tozuri
