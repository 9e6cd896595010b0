/*
 * Turns one command line into either a finished conversion or check, or a converter left open for
 * reading. Both ways start in Prepare, which parses the line and opens the source. For a whole
 * command, Execute then moves blocks from the converter to the destination; for a stream, the
 * converter goes to the caller instead. A null converter means there is nothing left to run, and
 * the result already holds the code and message.
 */
#include "tozuri/command.h"

#include <cerrno>
#include <new>
#include <string>

#include "tozuri/command_line.h"
#include "tozuri/destination.h"
#include "tozuri/library_state.h"
#include "tozuri/messages.h"

namespace tozuri {

namespace {

// Sets the running flag for the life of a command and restores it after,
// so that commands may nest; stores a given window as the owner window.
class RunningScope {
 public:
  explicit RunningScope(void* window) : saved_(Library().running) {
    // The initializer has already copied the old value, so a command nested in another puts back
    // 1, not 0.
    Library().running = 1;
    if (window != nullptr) Library().ownerWindow = window;
  }
  ~RunningScope() { Library().running = saved_; }
  RunningScope(const RunningScope&) = delete;
  RunningScope& operator=(const RunningScope&) = delete;

 private:
  int saved_;
};

// After Prepare succeeds the options exist twice: as parsed in command, and as a copy inside the
// converter. Execute reads the converter's copy.
struct Prepared {
  std::unique_ptr<CTozuri> converter;
  CommandLine command;
  CommandResult result;
};

// Leaves reason untouched, so a caller with words to add sets it after this call.
void Fail(CommandResult& result, int code, std::string message, const std::string& name, int systemError) {
  result.code = code;
  result.message = std::move(message);
  result.failedName = name;
  result.systemError = systemError;
}

// Parses the line and opens the source, or bytes in its place; converter
// stays null on help and on every failure.
Prepared Prepare(const char* line, bool forStream, const SourceBytes* bytes = nullptr) {
  Prepared prepared;
  // A null line counts as empty and so asks for help. A stream has nowhere to write to, so "t
  // a.txt b.txt" is fine for a whole command but a parameter error here.
  if (!ParseCommandLine(line != nullptr ? line : "", &prepared.command) ||
      (forStream && !prepared.command.destination.empty())) {
    Fail(prepared.result, kParameterError, kParameterErrorText, {}, 0);
    return prepared;
  }
  // The code keeps its default, kCommandOk: help is a success that carries a message but no
  // converter.
  if (prepared.command.options.mode == Mode::kHelp) {
    prepared.result.message = kUsageText;
    return prepared;
  }
  auto converter = std::make_unique<CTozuri>();
  // The first Read copies line ends and shift letters out of the options, so they must be set
  // before it.
  converter->options() = prepared.command.options;
  const std::string& source = prepared.command.source;
  if (bytes) {
    converter->OpenBytes(bytes->data, bytes->size);
  } else if (!converter->Open(source)) {
    // Saved first, because building the message text may change errno.
    const int error = errno;
    Fail(prepared.result, kSourceError, CannotOpenText(source), source, error);
    return prepared;
  }
  prepared.converter = std::move(converter);
  return prepared;
}

// Steps after the source is open: the whole conversion or the check. The
// first read comes before the destination is opened, so that data that
// cannot be converted leaves an existing destination as it was.
void Execute(Prepared& prepared) {
  CTozuri& converter = *prepared.converter;
  CommandResult& result = prepared.result;
  const std::string& source = prepared.command.source;
  const std::string& destinationName = prepared.command.destination;
  const std::string shownName = destinationName.empty() ? "stdout" : destinationName;
  const int size = converter.options().readSize;
  // The parser allows blocks of up to 1 GiB, so a failed allocation is an ordinary result here,
  // not an exception.
  std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[size]);
  if (!buffer) {
    Fail(result, kAllocationError, kMemoryErrorText, {}, ENOMEM);
    return;
  }
  const bool check = converter.options().mode == Mode::kCheck;
  // With null stats, Read does not report binary data or a missing conversion but passes the bytes
  // through. That is why InputCode is asked afterwards.
  int n = converter.Read(buffer.get(), size, nullptr);
  // Binary data is handed on as it is, which is no conversion.
  if (!check && converter.InputCode() == kBinary && converter.options().outputCode != kAscii) {
    Fail(result, kSourceError, CannotConvertText(source), source, 0);
    result.reason = "binary data, not text: nothing was converted";
    return;
  }
  Destination destination;
  if (!destination.Open(destinationName, source)) {
    const int error = errno;
    Fail(result, kDestinationError, CannotOpenText(destinationName), destinationName, error);
    return;
  }
  bool written = true;
  if (check) {
    // A check returns the detected input code as its result code.
    result.code = converter.InputCode();
    std::string text = CheckText(result.code);
    if (!destination.IsFile()) text += '\n';
    written = destination.Write(text.data(), text.size());
  } else {
    // The block from the first read is written before the next is fetched. An empty source gives n
    // = 0 and skips the loop, yet the destination is still opened and finished.
    while (written && n > 0) {
      written = destination.Write(buffer.get(), static_cast<size_t>(n));
      n = converter.IsEOF() ? 0 : converter.Read(buffer.get(), size, nullptr);
    }
  }
  // Finish is skipped after a failed write. In a check, a failure here replaces the detected code
  // with kDestinationError.
  if (!written || !destination.Finish()) {
    const int error = errno;
    Fail(result, kDestinationError, CannotOpenText(shownName), shownName, error);
  }
}

}  // namespace

CommandResult ExecuteCommand(void* window, const char* line) {
  RunningScope running(window);
  Prepared prepared = Prepare(line, false);
  if (prepared.converter) {
    // Read throws when its window cannot grow; the caller sees the same result as for a failed
    // block buffer.
    try {
      Execute(prepared);
    } catch (const std::bad_alloc&) {
      Fail(prepared.result, kAllocationError, kMemoryErrorText, {}, ENOMEM);
    }
  }
  return prepared.result;
}

int RunCommand(void* window, const char* line, char* buffer, int length) {
  CommandResult result = ExecuteCommand(window, line);
  DeliverMessage(result.message, buffer, length, window);
  return result.code;
}

namespace {

// Null bytes mean that the line's own source is opened. The running flag covers the opening only,
// not later reads from the returned converter. A null return with kCommandOk in *status means help
// was asked for.
std::unique_ptr<CTozuri> OpenPrepared(void* window, const char* line, const SourceBytes* bytes, char* buffer,
                                      int length, int* status) {
  RunningScope running(window);
  Prepared prepared = Prepare(line, true, bytes);
  DeliverMessage(prepared.result.message, buffer, length, window);
  if (status != nullptr) *status = prepared.result.code;
  return std::move(prepared.converter);
}

}  // namespace

std::unique_ptr<CTozuri> OpenStream(void* window, const char* line, char* buffer, int length, int* status) {
  return OpenPrepared(window, line, nullptr, buffer, length, status);
}

// The record is used only during the call, but the data it points to must outlive the returned
// converter.
std::unique_ptr<CTozuri> OpenStream(void* window, const char* line, const SourceBytes& bytes, char* buffer,
                                    int length, int* status) {
  return OpenPrepared(window, line, &bytes, buffer, length, status);
}

}  // namespace tozuri
