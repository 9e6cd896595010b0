#include "kelpra/index/sources/index_server.h"

namespace kindex {

bool ServerCommand(const std::string& folder, const std::string& listen, CCommandWords& command, std::string& why) {
  // The address is read as a tcp source's host and port are.
  CIndexSource where;
  if (!ParseIndexSource("tcp:" + listen, where, why)) {
    why = "--listen needs ADDRESS:PORT (" + why + ")";
    return false;
  }
  command = {"xapian-tcpsrv", {"--interface", where.host, "--port", std::to_string(where.port), "--quiet", "--", folder}};
  return true;
}

}  // namespace kindex
