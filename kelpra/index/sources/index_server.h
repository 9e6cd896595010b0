// The server side: the index served read-only over TCP by xapian-tcpsrv,
// on the loopback interface unless another address is named.
#pragma once

#include <string>

#include "kelpra/index/sources/index_source.h"

namespace kindex {

constexpr const char* kDefaultListen = "127.0.0.1:33333";

// The words that serve folder on listen ("ADDR:PORT", "[v6]:PORT"):
// never --writable, so a client cannot change the index. False with why
// when listen is no address and port.
bool ServerCommand(const std::string& folder, const std::string& listen, CCommandWords& command, std::string& why);

}  // namespace kindex
