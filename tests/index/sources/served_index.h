// An index served for a test by `kelpra-cli --serve-index` on a free
// loopback port. The server runs in a process group of its own, under
// timeout(1), and the whole group (the listener and the children that serve
// connections) is stopped when the object goes, when the test stops it, or
// at the latest when timeout ends it: a failing test leaves no server.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/cli/cli_run.h"

extern char** environ;

namespace sources_test {

// A port nothing listens on at the moment it is asked.
inline unsigned FreeLoopbackPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  unsigned port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  ::close(fd);
  return port;
}

inline bool Accepts(unsigned port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return connected;
}

// kelpra-cli run in the background with a private home.
class CliInBackground {
 public:
  CliInBackground() = default;
  ~CliInBackground() { Stop(); }
  CliInBackground(const CliInBackground&) = delete;
  CliInBackground& operator=(const CliInBackground&) = delete;

  // errors: a file its standard error goes to (empty: the test's own).
  bool Start(const std::vector<std::string>& arguments, const testing_support::TempTree& home,
             const std::string& errors = {}) {
    Stop();
    std::vector<std::string> words{"env",
                                   "XDG_CONFIG_HOME=" + home.Path("config"),
                                   "XDG_DATA_HOME=" + home.Path("data"),
                                   "XDG_CACHE_HOME=" + home.Path("cache"),
                                   "timeout",
                                   "600",
                                   platform::ExecutableFolder() + "/kelpra-cli"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    if (!errors.empty())
      posix_spawn_file_actions_addopen(&files, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    int started = posix_spawnp(&pid, "env", &files, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
    if (started == 0) group_ = pid;
    return started == 0;
  }
  bool Running() const { return group_ > 0; }
  // Whether it has ended by itself (then it is reaped).
  bool Ended() {
    if (group_ <= 0) return true;
    if (::waitpid(group_, nullptr, WNOHANG) != group_) return false;
    ::kill(-group_, SIGKILL);
    group_ = -1;
    return true;
  }
  // Stops the whole group: the program and whatever it started.
  void Stop() {
    if (group_ <= 0) return;
    ::kill(-group_, SIGTERM);
    ::waitpid(group_, nullptr, 0);
    ::kill(-group_, SIGKILL);
    group_ = -1;
  }

 private:
  pid_t group_ = -1;
};

class ServedIndex {
 public:
  ServedIndex(const std::string& folder, const testing_support::TempTree& home) {
    for (int attempt = 0; attempt < 5 && !Serving(); ++attempt) Start(folder, home);
  }
  ServedIndex(const ServedIndex&) = delete;
  ServedIndex& operator=(const ServedIndex&) = delete;

  bool Serving() const { return serving_; }
  unsigned Port() const { return port_; }
  std::string Source() const { return "tcp:127.0.0.1:" + std::to_string(port_); }
  void Stop() {
    server_.Stop();
    serving_ = false;
  }

 private:
  void Start(const std::string& folder, const testing_support::TempTree& home) {
    port_ = FreeLoopbackPort();
    if (!server_.Start({"--serve-index", "--index-db", folder, "--listen", "127.0.0.1:" + std::to_string(port_)}, home))
      return;
    for (int wait = 0; wait < 200 && !server_.Ended(); ++wait) {
      if ((serving_ = Accepts(port_))) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // The port was taken meanwhile, or the server did not start.
    server_.Stop();
  }

  CliInBackground server_;
  unsigned port_ = 0;
  bool serving_ = false;
};

}  // namespace sources_test
