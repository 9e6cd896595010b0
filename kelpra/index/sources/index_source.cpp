/*
 * Reads the text that names an index into a CIndexSource, and opens one as a Xapian database over
 * TCP, through ssh or from a local folder. The parsers limit which characters a host or a server's
 * path may hold, because the ssh way joins them into one line of arguments without quoting. A
 * source for OpenIndexSource should therefore come from a ParseIndexSource that returned true.
 */
#include "kelpra/index/sources/index_source.h"

#include <cstdlib>
#include <string_view>

namespace kindex {
namespace {

constexpr unsigned kConnectTimeoutMs = 5000;

// Characters a host name, a user@host or a path may hold: none that a
// shell, ssh or the server's argument splitting reads as anything but the
// name itself.
bool PlainName(std::string_view text, std::string_view extra) {
  // A leading '-' would make the name look like an option to the program that gets it.
  if (text.empty() || text[0] == '-') return false;
  for (char c : text) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                 c == '_' || c == '-' || extra.find(c) != std::string_view::npos;
    if (!plain) return false;
  }
  return true;
}

bool ParseTcp(std::string_view rest, CIndexSource& source, std::string& why) {
  // The last colon parts host from port, as an IPv6 address has colons of its own: "[::1]:33333"
  // gives "[::1]" and "33333".
  size_t colon = rest.rfind(':');
  if (colon == std::string_view::npos) {
    why = "needs tcp:HOST:PORT";
    return false;
  }
  std::string_view host = rest.substr(0, colon), port = rest.substr(colon + 1);
  // An IPv6 address is written in brackets.
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  if (!PlainName(host, ":")) {
    why = "not a host name: " + std::string(host);
    return false;
  }
  unsigned number = 0;
  for (char c : port) {
    // Stopping once past 65535 keeps number from overflowing however many digits follow; the test
    // below then refuses it.
    if (c < '0' || c > '9' || number > 65535) break;
    number = number * 10 + static_cast<unsigned>(c - '0');
  }
  if (port.empty() || port.find_first_not_of("0123456789") != std::string_view::npos || number == 0 ||
      number > 65535) {
    why = "not a port: " + std::string(port);
    return false;
  }
  source.kind = CIndexSource::Kind::kTcp;
  source.host = host;
  source.port = number;
  return true;
}

bool ParseSsh(std::string_view rest, CIndexSource& source, std::string& why) {
  size_t colon = rest.find(':');
  if (colon == std::string_view::npos) {
    why = "needs ssh:HOST:PATH";
    return false;
  }
  std::string_view host = rest.substr(0, colon), path = rest.substr(colon + 1);
  if (!PlainName(host, "@")) {
    why = "not a host name: " + std::string(host);
    return false;
  }
  // PlainName sees the path without its leading slash, so "/" alone is refused as empty. No folder
  // name on the way may start with '-'.
  if (path.empty() || path[0] != '/' || !PlainName(path.substr(1), "/+,=@%") || path.find("/-") != std::string_view::npos) {
    why = "the server's path must be absolute and hold only letters, digits and . _ - / + , = @ %: " + std::string(path);
    return false;
  }
  source.kind = CIndexSource::Kind::kSsh;
  source.host = host;
  source.path = path;
  return true;
}

}  // namespace

bool ParseIndexSource(const std::string& text, CIndexSource& source, std::string& why) {
  // Clears what an earlier parse left, so that a failed one leaves no old host or path behind.
  source = CIndexSource{};
  source.name = text;
  std::string_view view(text);
  if (view.starts_with("tcp:")) return ParseTcp(view.substr(4), source, why);
  if (view.starts_with("ssh:")) return ParseSsh(view.substr(4), source, why);
  if (view.empty() || view[0] != '/') {
    why = "an index source is tcp:HOST:PORT, ssh:HOST:PATH or an absolute folder";
    return false;
  }
  source.path = text;
  return true;
}

CCommandWords SshCommand(const CIndexSource& source) {
  // An empty KELPRA_SSH counts as unset. The "--" ends ssh's own options, so the next word is read
  // as the host.
  const char* ssh = std::getenv("KELPRA_SSH");
  return {ssh && *ssh ? ssh : "ssh", {"--", source.host, "xapian-progsrv", source.path}};
}

Xapian::Database OpenIndexSource(const CIndexSource& source, unsigned timeoutMs) {
  switch (source.kind) {
    // The caller's timeout is for the exchanges with the server; connecting has its own limit of
    // five seconds.
    case CIndexSource::Kind::kTcp: return Xapian::Remote::open(source.host, source.port, timeoutMs, kConnectTimeoutMs);
    case CIndexSource::Kind::kSsh: {
      CCommandWords command = SshCommand(source);
      std::string words;
      // Xapian takes the arguments as one string and splits it at spaces, as in "-- me@host
      // xapian-progsrv /srv/index". PlainName lets no space through, so each word stays whole.
      for (const std::string& word : command.words) words += (words.empty() ? "" : " ") + word;
      return Xapian::Remote::open(command.program, words, timeoutMs);
    }
    case CIndexSource::Kind::kLocal: break;
  }
  // Naming the backend keeps Xapian from working out by itself what kind of database lies at the
  // path.
  return Xapian::Database(source.path, Xapian::DB_BACKEND_GLASS);
}

}  // namespace kindex
