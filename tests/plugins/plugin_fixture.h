// A temporary tree with a work folder, and the stand-in archive libraries
// logging the command lines they receive.
#pragma once

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/plugins/fake_archive.h"
#include "tests/support/temp_tree.h"

namespace testing_support {

class PluginFixture {
 public:
  PluginFixture() {
    ::setenv("FAKE_ARCHIVER_LOG", tree.Path("commands.log").c_str(), 1);
    work = tree.Folder("work");
  }
  ~PluginFixture() { ::unsetenv("FAKE_ARCHIVER_LOG"); }

  // The command lines the libraries received, in order.
  std::vector<std::string> Commands() const {
    std::ifstream in(tree.Path("commands.log"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  std::string WriteArchive(const std::string& relative, const FakeMembers& members) const {
    return tree.Write(relative, FakeArchive(members));
  }

  TempTree tree;
  std::string work;
};

}  // namespace testing_support
