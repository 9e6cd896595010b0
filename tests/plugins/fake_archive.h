// Archives of the stand-in libraries: "FAKEARC\n", then per member a name
// line, a length line and the bytes.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace testing_support {

using FakeMembers = std::vector<std::pair<std::string, std::string>>;

inline std::string FakeArchive(const FakeMembers& members) {
  std::string out = "FAKEARC\n";
  for (const auto& [name, data] : members) out += name + "\n" + std::to_string(data.size()) + "\n" + data;
  return out;
}

}  // namespace testing_support
