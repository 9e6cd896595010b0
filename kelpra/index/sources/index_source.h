// Where an indexed dive finds an index: a database on this machine, one a
// file server answers over TCP (xapian-tcpsrv, which kelpra-cli
// --serve-index starts), or one reached through ssh (xapian-progsrv on the
// server, ssh's login and encryption around it).
#pragma once

#include <string>
#include <vector>

#include <xapian.h>

namespace kindex {

struct CIndexSource {
  enum class Kind { kLocal, kTcp, kSsh };
  Kind kind = Kind::kLocal;
  std::string name;  // as the user wrote it: "tcp:fs1:33333", "ssh:fs1:/srv/index", "/home/me/index"
  std::string host;  // tcp and ssh
  unsigned port = 0; // tcp
  std::string path;  // local and ssh: the database's folder

  // What the source's paths are shown behind: "fs1:" for a server, nothing
  // for a database of this machine.
  std::string PathPrefix() const { return kind == Kind::kLocal ? std::string() : host + ":"; }
};

// Reads "tcp:HOST:PORT", "ssh:HOST:PATH" or a local folder (absolute).
// False with why when the text is none of them, or when a host or an ssh
// path holds what a remote shell would take as more than a name.
bool ParseIndexSource(const std::string& text, CIndexSource& source, std::string& why);

// What runs the remote server through ssh: the program (ssh, or
// $KELPRA_SSH) and its words, one argument each (the path was checked to
// hold no blanks or shell characters, so the server's shell sees one word).
struct CCommandWords {
  std::string program;
  std::vector<std::string> words;
};
CCommandWords SshCommand(const CIndexSource& source);

// Opens the source read-only; throws Xapian::Error when it does not answer.
// timeoutMs bounds every exchange with a remote one.
Xapian::Database OpenIndexSource(const CIndexSource& source, unsigned timeoutMs);

}  // namespace kindex
