#include "tozuri/command.h"

#include <cstdio>
#include <new>
#include <string>

#include "platform/file.h"
#include "platform/fs.h"
#include "tozuri/command_line.h"
#include "tozuri/library_state.h"
#include "tozuri/messages.h"

namespace tozuri {

namespace {

// Sets the running flag for the life of a command and restores it after,
// so that commands may nest; stores a given window as the owner window.
class RunningScope {
 public:
  explicit RunningScope(void* window) : saved_(Library().running) {
    Library().running = 1;
    if (window != nullptr) Library().ownerWindow = window;
  }
  ~RunningScope() { Library().running = saved_; }
  RunningScope(const RunningScope&) = delete;
  RunningScope& operator=(const RunningScope&) = delete;

 private:
  int saved_;
};

struct Prepared {
  std::unique_ptr<CTozuri> converter;
  CommandLine command;
  int code = kCommandOk;
  std::string message;
};

// Parses the line and opens the source; converter stays null on help and
// on every failure.
Prepared Prepare(const char* line, bool forStream) {
  Prepared prepared;
  if (!ParseCommandLine(line != nullptr ? line : "", &prepared.command) ||
      (forStream && !prepared.command.destination.empty())) {
    prepared.code = kParameterError;
    prepared.message = kParameterErrorText;
    return prepared;
  }
  if (prepared.command.options.mode == Mode::kHelp) {
    prepared.message = kUsageText;
    return prepared;
  }
  auto converter = std::make_unique<CTozuri>();
  converter->options() = prepared.command.options;
  if (!converter->Open(prepared.command.source)) {
    prepared.code = kSourceError;
    prepared.message = CannotOpenText(prepared.command.source);
    return prepared;
  }
  prepared.converter = std::move(converter);
  return prepared;
}

// Opens the destination, creating its missing folders when the first try fails.
bool OpenDestination(const std::string& path, platform::File* file) {
  if (file->Open(path, platform::File::Mode::kWriteTruncate)) return true;
  size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? platform::CurrentFolder() : path.substr(0, slash);
  if (folder.empty()) folder = "/";
  if (!platform::CreateFolders(folder)) return false;
  return file->Open(path, platform::File::Mode::kWriteTruncate);
}

bool WriteOut(platform::File* destination, const void* data, size_t size) {
  if (destination->IsOpen()) return destination->Write(data, static_cast<int64_t>(size));
  return std::fwrite(data, 1, size, stdout) == size;
}

// Steps after the source is open: the whole conversion or the check.
void Execute(Prepared& prepared) {
  CTozuri& converter = *prepared.converter;
  const std::string& destinationName = prepared.command.destination;
  platform::File destination;
  if (!destinationName.empty() && !OpenDestination(destinationName, &destination)) {
    prepared.code = kDestinationError;
    prepared.message = CannotOpenText(destinationName);
    return;
  }
  const int size = converter.options().readSize;
  std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[size]);
  if (!buffer) {
    prepared.code = kAllocationError;
    prepared.message = kMemoryErrorText;
    return;
  }
  const bool check = converter.options().mode == Mode::kCheck;
  bool written = true;
  while (written && !converter.IsEOF()) {
    int n = converter.Read(buffer.get(), size, nullptr);
    if (check) {
      prepared.code = converter.InputCode();
      std::string text = CheckText(prepared.code);
      if (!destination.IsOpen()) text += '\n';
      written = WriteOut(&destination, text.data(), text.size());
      break;
    }
    if (n == 0) break;
    written = WriteOut(&destination, buffer.get(), static_cast<size_t>(n));
  }
  if (!destination.IsOpen()) std::fflush(stdout);
  if (!written) {
    prepared.code = kDestinationError;
    prepared.message = CannotOpenText(destinationName.empty() ? "stdout" : destinationName);
  }
}

}  // namespace

int RunCommand(void* window, const char* line, char* buffer, int length) {
  RunningScope running(window);
  Prepared prepared = Prepare(line, false);
  if (prepared.converter) {
    try {
      Execute(prepared);
    } catch (const std::bad_alloc&) {
      prepared.code = kAllocationError;
      prepared.message = kMemoryErrorText;
    }
  }
  DeliverMessage(prepared.message, buffer, length, window);
  return prepared.code;
}

std::unique_ptr<CTozuri> OpenStream(void* window, const char* line, char* buffer, int length, int* status) {
  RunningScope running(window);
  Prepared prepared = Prepare(line, true);
  DeliverMessage(prepared.message, buffer, length, window);
  if (status != nullptr) *status = prepared.code;
  return std::move(prepared.converter);
}

}  // namespace tozuri
