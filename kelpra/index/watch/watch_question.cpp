/*
 * Asks an index's watch over a Unix socket which paths of an area need another look, and defines
 * the path list both directions use. AskWatch sends the area, reads the answer to its end and
 * checks the first word. A failed step gives nullopt, which is not the same as an empty list: that
 * one means nothing needs another look.
 */
#include "kelpra/index/watch/watch_question.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "kelpra/index/watch/watch_socket.h"

namespace kindex {

std::string WatchSocketPath(const std::string& indexFolder) { return indexFolder + "/watch.socket"; }

// "/a/" and "/b" become 7 bytes, each ending NUL counted.
std::string JoinedPaths(const std::vector<std::string>& paths) {
  std::string joined;
  for (const std::string& path : paths) joined.append(path).push_back('\0');
  return joined;
}

std::vector<std::string> SplitPaths(const std::string& joined) {
  std::vector<std::string> paths;
  for (size_t at = 0; at < joined.size();) {
    size_t end = joined.find('\0', at);
    if (end == std::string::npos) break;  // cut short: not a path
    paths.push_back(joined.substr(at, end - at));
    at = end + 1;
  }
  return paths;
}

std::optional<std::vector<std::string>> AskWatch(const std::string& indexFolder, const std::vector<std::string>& area) {
  sockaddr_un address{};
  if (!SocketAddress(WatchSocketPath(indexFolder), address)) return std::nullopt;
  CSocket socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (socket.fd < 0 || connect(socket.fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
    return std::nullopt;
  std::string answer;
  // The question carries no length, so closing the sending side marks its end. The peer is checked
  // and the timeouts set before the first byte goes out.
  if (!OwnPeer(socket.fd) || !SetTimeouts(socket.fd, kQuestionTimeout) || !SendAll(socket.fd, JoinedPaths(area)) ||
      shutdown(socket.fd, SHUT_WR) != 0 || !ReceiveAll(socket.fd, kMostAnswerBytes, answer))
    return std::nullopt;
  std::vector<std::string> words = SplitPaths(answer);
  if (words.empty() || words.front() != "1") return std::nullopt;
  words.erase(words.begin());
  return words;
}

}  // namespace kindex
