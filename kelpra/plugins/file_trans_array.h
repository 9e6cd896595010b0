// CFileTransArray: the program's work area. It keeps one record per archive
// looked into (member lists live as long as the program), owns the plug-in
// wrappers, and walks archives, nested ones included, member by member for
// a dive. At the end it deletes what was extracted and converted.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "kelpra/dive/work_area.h"
#include "kelpra/plugins/dll_array.h"
#include "kelpra/plugins/file_trans.h"

class CFindLog;

// What the user chose for the plug-ins.
struct CPluginSettings {
  std::array<bool, kPluginKindCount> switches{};
  uint64_t expandLimit = uint64_t{4} << 30;  // bytes one archive may expand to in a dive
};

class CFileTransArray : public CWorkArea {
 public:
  // Archives nest at most this deep; an archive holding itself ends there.
  static constexpr int kMaxNesting = 16;

  // Problems with archives go to log.
  explicit CFileTransArray(CFindLog& log) : log_(log) {}
  ~CFileTransArray() override;

  // Creates the wrappers (see CDLLArray::CreateAll).
  void CreateAll(const std::string& workFolder, const std::string& libraryFolder = {});
  void ApplySettings(const CPluginSettings& settings);
  CDLLArray& Plugins() { return plugins_; }
  const CDLLArray& Plugins() const { return plugins_; }
  const std::string& WorkFolder() const { return workFolder_; }

  void SetupExpansion(CExpansion& expansion, int namesOnly, int archiveMode, const CScanConditions& conditions) override;
  int FirstTarget(CExpansion& expansion) override;
  int NextTarget(CExpansion& expansion) override;
  bool IsAvailable(int kind) const override { return plugins_.IsAvailable(kind); }
  void SetMemberSpec(std::string_view spec) override { plugins_.SetMemberSpec(spec); }
  CTextConverter* Converter(int kind) override;
  bool IsInWorkArea(const std::string& path) const override;
  int ResolveChain(CChainRecord& chain, bool editor) override;
  int ConvertForEditor(std::string& path, int kind, bool inWorkArea) override;

  // The record of the archive at path (created and listed on first use), or
  // none when it is no archive of an available kind or archiveMode is off.
  CFileTransArc* GetArchive(const CDFile& path, int archiveMode);
  // The available archive kind of an extension, or -1.
  int AvailableArchiveKind(std::string_view extension) const;

 private:
  // 0 no archive, 1 a target, -1 nothing (more) in it.
  int Expand(CExpansion& expansion, int depth);
  int ExpandArchive(CFileTransArc& archive, CExpansion& expansion, int depth);
  int TargetResult(int expanded, CExpansion& expansion);
  // Puts the current member (extracted unless only names are wanted) into
  // the record; false when it cannot be extracted.
  bool ExtractForDive(CFileTransArc& archive, CExpansion& expansion);
  // Extracts one member within the archive's expansion limit.
  bool ExtractMember(CFileTransArc& archive, const platform::FindData& member, std::string& outPath);
  void LogArchive(const CDFile& archive, std::string_view text);

  CFindLog& log_;
  std::string workFolder_;
  CDLLArray plugins_;  // destroyed after the archive records, which use it
  std::vector<std::unique_ptr<CFileTransArc>> archives_;
  std::unordered_map<std::string, CFileTransArc*> byPath_;
  // The archives the expansion at hand is inside, outermost first.
  std::vector<const CFileTransArc*> entered_;
  int namesOnly_ = 0;
  int archiveMode_ = 0;
  uint64_t expandLimit_ = uint64_t{4} << 30;
};
