/*
 * Carries whole messages over a local stream socket, with loops that see partial transfers and
 * interrupted calls through. A message has no length field: it ends when the sender closes its
 * sending side.
 */
#include "kelpra/index/watch/watch_socket.h"

#include <sys/socket.h>
#include <sys/time.h>

#include <cerrno>
#include <cstring>

namespace kindex {

bool SocketAddress(const std::string& path, sockaddr_un& address) {
  address = sockaddr_un{};
  address.sun_family = AF_UNIX;
  // The >= keeps room for the terminating zero that memcpy copies along.
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

bool OwnPeer(int fd) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == geteuid();
}

bool SetTimeouts(int fd, std::chrono::milliseconds timeout) {
  timeval limit{};
  // 1500 ms becomes 1 s and 500000 us; a timeout of 0 would mean no limit at all.
  limit.tv_sec = static_cast<time_t>(timeout.count() / 1000);
  limit.tv_usec = static_cast<suseconds_t>(timeout.count() % 1000 * 1000);
  return setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit) == 0 &&
         setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit) == 0;
}

bool SendAll(int fd, const std::string& bytes) {
  for (size_t sent = 0; sent < bytes.size();) {
    // Without MSG_NOSIGNAL a peer that has hung up would raise SIGPIPE, which ends the process by
    // default.
    ssize_t done = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return false;
    sent += static_cast<size_t>(done);
  }
  return true;
}

bool ReceiveAll(int fd, size_t most, std::string& bytes) {
  bytes.clear();
  char block[16384];
  for (;;) {
    ssize_t got = recv(fd, block, sizeof block, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    // Tested before the append, so bytes never grows past most.
    if (bytes.size() + static_cast<size_t>(got) > most) return false;
    bytes.append(block, static_cast<size_t>(got));
  }
}

}  // namespace kindex
