// CDLLArray: the plug-in wrappers, element i being the wrapper of kind i
// (0-5 archives, 6 kanji codes, 7 documents), with the switches that say
// which kinds the user has turned on.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kelpra/plugins/dll.h"
#include "kelpra/plugins/plugin_table.h"

class CDLLArc;
class CDLLDoc;

class CDLLArray {
 public:
  CDLLArray() = default;
  CDLLArray(const CDLLArray&) = delete;
  CDLLArray& operator=(const CDLLArray&) = delete;

  // Creates and loads the wrapper of every kind that has none yet, even when
  // loading fails; existing wrappers keep their work folder. libraryFolder:
  // see CDLL::Load.
  void CreateAll(const std::string& workFolder, const std::string& libraryFolder = {});
  CDLL* GetPlugin(int kind) const;
  CDLLArc* Archiver(int kind) const;
  CDLLDoc* Converter(int kind) const;
  // Bound, and switched on by the user.
  bool IsAvailable(int kind) const;
  void SetSwitches(const std::array<bool, kPluginKindCount>& switches) { switches_ = switches; }
  // The name pattern of every wrapper's member filter.
  void SetMemberSpec(std::string_view spec);

 private:
  std::vector<std::unique_ptr<CDLL>> plugins_;
  std::array<bool, kPluginKindCount> switches_{};
};
