// Points the settings, program and cache folders of the program into a
// temporary tree for one test, and puts the environment back afterwards.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/temp_tree.h"

namespace testing_support {

class SettingsEnvironment {
 public:
  SettingsEnvironment() {
    Set("XDG_CONFIG_HOME", tree.Folder("config"));
    Set("XDG_DATA_HOME", tree.Folder("data"));
    Set("XDG_CACHE_HOME", tree.Folder("cache"));
  }
  ~SettingsEnvironment() {
    for (auto& [name, value] : saved_)
      value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
  }
  SettingsEnvironment(const SettingsEnvironment&) = delete;
  SettingsEnvironment& operator=(const SettingsEnvironment&) = delete;

  std::string SettingsFolder() const { return tree.Path("config/kelpra"); }
  std::string ProgramFolder() const { return tree.Path("data/kelpra"); }
  std::string WorkFolder() const { return tree.Path("cache/kelpra/work"); }

  TempTree tree;

  // Sets another variable for the test; it is put back with the others.
  void Set(const char* name, const std::string& value) {
    const char* old = std::getenv(name);
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    ::setenv(name, value.c_str(), 1);
  }
  void Unset(const char* name) {
    Set(name, "");
    ::unsetenv(name);
  }

 private:

  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace testing_support
