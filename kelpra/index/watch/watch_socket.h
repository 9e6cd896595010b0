// The local socket the watch and the dives talk over: what both sides do
// with it, bounded in time and size so that neither waits on the other
// for long or takes in more than a question needs.
#pragma once

#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace kindex {

// Generous: the watch answers at once unless the machine is far behind,
// and a dive that gets no answer only looks at every file itself.
constexpr auto kQuestionTimeout = std::chrono::seconds(5);
constexpr size_t kMostQuestionBytes = 1u << 20;
constexpr size_t kMostAnswerBytes = 64u << 20;

struct CSocket {
  explicit CSocket(int descriptor) : fd(descriptor) {}
  ~CSocket() {
    if (fd >= 0) close(fd);
  }
  CSocket(const CSocket&) = delete;
  CSocket& operator=(const CSocket&) = delete;
  int fd;
};

// False when path is too long for a socket's address.
bool SocketAddress(const std::string& path, sockaddr_un& address);
// Whether the other end runs as this process's user.
bool OwnPeer(int fd);
bool SetTimeouts(int fd, std::chrono::milliseconds timeout);
bool SendAll(int fd, const std::string& bytes);
// Reads to the other end's end; false past most bytes or on an error.
bool ReceiveAll(int fd, size_t most, std::string& bytes);

}  // namespace kindex
