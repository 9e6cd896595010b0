/*
 * Serves one index from a single thread that waits in poll on the tree watch, the listening socket
 * and a wake pipe. Start makes the socket and the pipe before the thread begins, so Run finds both
 * in place. The destructor wakes the thread through the pipe and joins it before it closes the
 * descriptors the thread polls. Questions are answered one at a time between reads of events.
 */
#include "kelpra/index/watch/watch_service.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "kelpra/index/watch/watch_question.h"
#include "kelpra/index/watch/watch_socket.h"

namespace kindex {

CWatchService::~CWatchService() {
  if (thread_.joinable()) {
    char stop = 1;
    while (write(wake_[1], &stop, 1) < 0 && errno == EINTR) {
    }
    thread_.join();
  }
  for (int fd : wake_)
    if (fd >= 0) close(fd);
  // listen_ is set only after Listen has succeeded, so a service that found the path taken leaves
  // the other watch's socket file in place.
  if (listen_ >= 0) {
    close(listen_);
    unlink(socketPath_.c_str());
  }
}

bool CWatchService::Listen(const std::string& path, std::string& why) {
  sockaddr_un address{};
  if (!SocketAddress(path, address)) {
    why = path + ": too long a path for the watch's socket: dives look at every file themselves";
    return false;
  }
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    why = path + ": " + std::strerror(errno);
    return false;
  }
  const auto* name = reinterpret_cast<const sockaddr*>(&address);
  int bound = bind(fd, name, sizeof address);
  if (bound != 0 && errno == EADDRINUSE) {
    // A socket left by a watch that was killed answers nobody.
    CSocket probe(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (probe.fd >= 0 && connect(probe.fd, name, sizeof address) == 0) {
      close(fd);
      taken_ = true;
      why = path + ": another watch keeps this index";
      return false;
    }
    // bind fails on a path that exists, so the file goes before the second try.
    unlink(path.c_str());
    bound = bind(fd, name, sizeof address);
  }
  if (bound != 0 || listen(fd, 16) != 0) {
    why = path + ": " + std::strerror(errno);
    close(fd);
    return false;
  }
  listen_ = fd;
  socketPath_ = path;
  return true;
}

bool CWatchService::Start(const std::string& indexFolder, std::string& why) {
  why.clear();
  // Only a socket already taken ends the start here; after another failure the thread still fills
  // the journal, and why keeps the reason.
  if (!Listen(WatchSocketPath(indexFolder), why) && taken_) return false;
  if (pipe2(wake_, O_CLOEXEC) != 0) {
    why = std::string("cannot start the watch: ") + std::strerror(errno);
    return false;
  }
  thread_ = std::thread([this] { Run(); });
  return true;
}

void CWatchService::Run() {
  for (;;) {
    // poll passes over a negative descriptor, so with listen_ at -1 the loop runs on without
    // questions.
    pollfd waiting[3] = {{watch_.Descriptor(), POLLIN, 0}, {listen_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    if (poll(waiting, 3, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (waiting[2].revents) return;
    if (waiting[0].revents) watch_.TakeEvents();
    if (waiting[1].revents) Answer();
  }
}

void CWatchService::Answer() {
  CSocket client(accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC));
  std::string question;
  if (client.fd < 0 || !OwnPeer(client.fd) || !SetTimeouts(client.fd, kQuestionTimeout) ||
      !ReceiveAll(client.fd, kMostQuestionBytes, question))
    return;
  // Every change made before the question is among the events by now.
  watch_.TakeEvents();
  // The answer is 1 followed by the suspects, or 0 alone when the journal gives no list; an empty
  // list still sends the 1.
  std::optional<std::vector<std::string>> suspects = journal_.Suspects(SplitPaths(question));
  std::string answer = suspects ? JoinedPaths({"1"}) + JoinedPaths(*suspects) : JoinedPaths({"0"});
  SendAll(client.fd, answer);
}

}  // namespace kindex
