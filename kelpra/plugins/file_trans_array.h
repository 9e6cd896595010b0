// CFileTransArray: the program's work area. It keeps one record per archive
// looked into (member lists live as long as the program), owns the plug-in
// wrappers, and walks archives, nested ones included, member by member for
// a dive. What is extracted and converted goes into a folder of this run
// alone below the work folder, deleted at the end.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "kelpra/dive/work_area.h"
#include "kelpra/plugins/dll_array.h"
#include "kelpra/plugins/editor_text.h"
#include "kelpra/plugins/file_trans.h"
#include "kelpra/plugins/member_feed.h"
#include "kelpra/plugins/member_walk.h"
#include "platform/run_folder.h"

class CFindLog;

// What the user chose for the plug-ins.
struct CPluginSettings {
  std::array<bool, kPluginKindCount> switches{};
  uint64_t expandLimit = uint64_t{4} << 30;  // bytes a found archive, nested ones included, may expand to
  uint64_t memberMemory = uint64_t{64} << 20;  // a member larger than this is searched from a file
  // A found archive of at least this size is opened and decoded on a
  // reading thread; a smaller one is read in less time than the hand-over
  // to another thread costs.
  uint64_t readingThreadSize = uint64_t{64} << 10;
  CEditorTextForm editorText;                  // how converted text reaches an editor
};

class CFileTransArray : public CWorkArea {
 public:
  // Archives nest at most this deep; an archive holding itself ends there.
  static constexpr int kMaxNesting = 16;

  // Problems with archives go to log.
  explicit CFileTransArray(CFindLog& log) : log_(log) {}
  ~CFileTransArray() override;

  // Creates the wrappers (see CDLLArray::CreateAll), which work in this
  // run's folder below workFolder, made on the first call.
  void CreateAll(const std::string& workFolder, const std::string& libraryFolder = {});
  void ApplySettings(const CPluginSettings& settings);
  CDLLArray& Plugins() { return plugins_; }
  const CDLLArray& Plugins() const { return plugins_; }
  const std::string& WorkFolder() const { return workFolder_; }
  // This run's folder in the work folder; empty when it could not be made.
  const std::string& RunFolder() const { return runFolder_.Path(); }
  // How converted text reaches an editor.
  const CEditorTextForm& EditorText() const { return editorText_; }

  void SetupExpansion(CExpansion& expansion, int namesOnly, int archiveMode, const CScanConditions& conditions) override;
  int FirstTarget(CExpansion& expansion) override;
  int NextTarget(CExpansion& expansion) override;
  bool IsAvailable(int kind) const override { return plugins_.IsAvailable(kind); }
  void SetMemberSpec(std::string_view spec) override { plugins_.SetMemberSpec(spec); }
  CTextConverter* Converter(int kind) override;
  std::unique_ptr<CTextConverter> NewConverter(int kind) override;
  bool IsInWorkArea(const std::string& path) const override;
  int ResolveChain(CChainRecord& chain, bool editor) override;
  // A document's text in the editor's form (see CEditorTextForm).
  int ConvertForEditor(std::string& path, int kind, bool inWorkArea) override;
  // A member that is neither UTF-8 nor binary, when the editor takes UTF-8:
  // a copy in UTF-8 with LF line ends, in a folder beside it.
  void CopyForEditor(std::string& path, int kind) override;

  // The record of the archive at path (created and listed on first use), or
  // none when it is no archive of an available kind or archiveMode is off.
  // Messages name it shownPath (its chain when it is a member), else path.
  CFileTransArc* GetArchive(const CDFile& path, int archiveMode, std::string_view shownPath = {});
  // The available archive kind of an extension, or -1.
  int AvailableArchiveKind(std::string_view extension) const;

 private:
  friend class CMemberWalk;

  // Starts walking the found file through its library's member stream:
  // false when the library has none.
  bool WalkStreams(CExpansion& expansion);
  // 0 no archive, 1 a target, -1 nothing (more) in it. entering is given
  // when the dive comes to the file anew: the archive's members start over
  // and its record is put there (left alone when the file is no archive).
  int Expand(CExpansion& expansion, int depth, CFileTransArc** entering);
  int ExpandArchive(CFileTransArc& archive, CExpansion& expansion, int depth);
  int TargetResult(int expanded, CExpansion& expansion);
  // Puts the current member (extracted unless only names are wanted) into
  // the record; false when it cannot be extracted.
  bool ExtractForDive(CFileTransArc& archive, CExpansion& expansion);
  // Makes the current member, found at path, the record's target.
  void EnterMember(const CFileTransArc& archive, CExpansion& expansion, const std::string& path);
  // Extracts one member within the budget of the found archive; where is
  // the member's chain, for the messages.
  bool ExtractMember(CFileTransArc& archive, const platform::FindData& member, const std::string& where,
                     std::string& outPath);
  void ReportExtractionFailure(CFileTransArc& archive, const std::string& where, int result);
  // The found archive's budget ends its dive at the member chain where.
  void ReportBudgetSpent(const std::string& found, const std::string& where);
  // Once per archive and dive: a log line and "PATH: damaged archive (reason)".
  void ReportDamage(CFileTransArc& archive, std::string_view reason);
  void ReportDamage(bool& reported, const std::string& shownPath, std::string_view reason);
  void ReportMemberUnkept(const std::string& chain);
  void LogArchive(std::string_view path, std::string_view text);

  CFindLog& log_;
  std::string workFolder_;
  platform::RunFolder runFolder_;  // removed after everything in it
  int archiveFolders_ = 0;         // folders given to archive records so far
  CDLLArray plugins_;  // destroyed after the archive records, which use it
  std::vector<std::unique_ptr<CFileTransArc>> archives_;
  std::unordered_map<std::string, CFileTransArc*> byPath_;
  // The archives the expansion at hand is inside, outermost first.
  std::vector<const CFileTransArc*> entered_;
  int namesOnly_ = 0;
  int archiveMode_ = 0;
  uint64_t expandLimit_ = uint64_t{4} << 30;
  uint64_t memberMemory_ = uint64_t{64} << 20;
  uint64_t readingThreadSize_ = uint64_t{64} << 10;
  // The stream libraries by kind, settled at a dive's first archive.
  CMemberWalk::Libraries streamLibraries_{};
  bool streamLibrariesKnown_ = false;
  // The found archive being walked through its member stream.
  std::unique_ptr<CMemberFeed> feed_;
  CEditorTextForm editorText_;
  // What the found archive being expanded has spent of the limit, all its
  // nested archives together, and where it ran out.
  const CFileTransArc* found_ = nullptr;
  uint64_t expandedBytes_ = 0;
  bool limitReached_ = false;
};
