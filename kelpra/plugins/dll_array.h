// CDLLArray: the plug-in wrappers, element i being the wrapper of kind i
// (0-5 archives, 6 kanji codes, 7 documents), with the switches that say
// which kinds the user has turned on. A wrapper binds its library when it is
// first asked for, so a dive that needs no plug-in loads none: loading them
// all, with the libraries they pull in, took longer than listing a large
// folder tree.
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

  // Creates the wrapper of every kind that has none yet; existing wrappers
  // keep their work folder. libraryFolder: see CDLL::Load.
  void CreateAll(const std::string& workFolder, const std::string& libraryFolder = {});
  // The wrapper of kind, bound when its library loads; loading is tried
  // once, when a wrapper is first asked for.
  CDLL* GetPlugin(int kind) const;
  // The wrapper of kind as it is, for what needs no library.
  CDLL* Wrapper(int kind) const;
  CDLLArc* Archiver(int kind) const;
  CDLLDoc* Converter(int kind) const;
  // A converter of kind bound apart from the table's, with no work folder:
  // it reads texts and writes none. None when it cannot be bound.
  std::unique_ptr<CDLLDoc> NewConverter(int kind) const;
  // Switched on by the user, and bound.
  bool IsAvailable(int kind) const;
  void SetSwitches(const std::array<bool, kPluginKindCount>& switches) { switches_ = switches; }
  // The name pattern of every wrapper's member filter.
  void SetMemberSpec(std::string_view spec);

 private:
  std::vector<std::unique_ptr<CDLL>> plugins_;
  std::array<bool, kPluginKindCount> switches_{};
  mutable std::array<bool, kPluginKindCount> loadTried_{};
};
