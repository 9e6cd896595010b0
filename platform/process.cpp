/*
 * Runs a program without a shell and collects its standard output through a pipe. RunForOutput
 * sets up the child's three standard streams, starts it, reads until the pipe ends and then waits
 * for the exit status, in that order, since waiting first could block forever on a full pipe.
 */
#include "platform/process.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform {

namespace {

class CSpawnActions {
 public:
  CSpawnActions() { ok_ = ::posix_spawn_file_actions_init(&actions_) == 0; }
  ~CSpawnActions() {
    // Only actions that were initialised may be destroyed.
    if (ok_) ::posix_spawn_file_actions_destroy(&actions_);
  }
  CSpawnActions(const CSpawnActions&) = delete;
  CSpawnActions& operator=(const CSpawnActions&) = delete;
  bool Ok() const { return ok_; }
  posix_spawn_file_actions_t* Get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
  bool ok_ = false;
};

bool WaitSucceeded(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return false;
  // Death by a signal counts as failure, just like a non-zero exit code.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

bool RunForOutput(const std::vector<std::string>& arguments, std::string& output, size_t maxBytes) {
  output.clear();
  if (arguments.empty() || arguments.front().empty()) return false;
  int pipeEnds[2];
  // The child drops both pipe ends on exec; only the copy made on descriptor 1 stays open.
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return false;
  CSpawnActions actions;
  bool prepared = actions.Ok() && ::posix_spawn_file_actions_addopen(actions.Get(), 0, "/dev/null", O_RDONLY, 0) == 0 &&
                  ::posix_spawn_file_actions_adddup2(actions.Get(), pipeEnds[1], 1) == 0 &&
                  ::posix_spawn_file_actions_addopen(actions.Get(), 2, "/dev/null", O_WRONLY, 0) == 0;
  std::vector<char*> argv;
  // These pointers lead into arguments, which outlives the call.
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  bool started = prepared && ::posix_spawnp(&pid, argv[0], actions.Get(), nullptr, argv.data(), environ) == 0;
  ::close(pipeEnds[1]);
  if (!started) {
    ::close(pipeEnds[0]);
    return false;
  }
  // Read to the end, so the program never blocks on a full pipe; keep only
  // what was asked for.
  char buffer[4096];
  // Our own write end had to be closed first, or read would never report the end.
  for (;;) {
    ssize_t got = ::read(pipeEnds[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    // With maxBytes 5000, a first read of 4096 bytes leaves room for 904; after that, nothing is
    // added.
    size_t room = maxBytes - output.size();
    output.append(buffer, std::min(room, static_cast<size_t>(got)));
  }
  ::close(pipeEnds[0]);
  return WaitSucceeded(pid);
}

}  // namespace platform
