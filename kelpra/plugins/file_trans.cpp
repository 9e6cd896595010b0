/*
 * Ties an archive or document to a plug-in that other records may use too, so each extraction
 * first makes sure its own path is attached. An archive's members are listed once in Open, then
 * stepped through with NextMember or looked up by name.
 */
#include "kelpra/plugins/file_trans.h"

#include "archivers/archiver_api.h"
#include "kelpra/dive/file_spec.h"
#include "kelpra/plugins/dll_arc.h"
#include "platform/fs.h"

int CFileTrans::Open(int kind, const std::string& path, CDLL& plugin) {
  kind_ = kind;
  SetPath(path);
  plugin_ = &plugin;
  return plugin.Attach(path);
}

int CFileTrans::ExtractCurrent(const std::string& member, std::string& outPath) {
  if (!plugin_) return -1;
  // A plug-in serves one file at a time: attach this one again when another came between.
  if (plugin_->CurrentFile().Path() != Path() && !plugin_->Attach(Path())) return -1;
  std::string root;
  int result = plugin_->Extract(member, outPath, root);
  // A damaged member's partial file needs deleting later too, so its root is kept as well.
  if (result == 0 || HoldsDamagedMember(result, outPath)) extractionRoot_ = root;
  return result;
}

bool CFileTrans::HoldsDamagedMember(int result, const std::string& outPath) {
  return result == ARCHIVER_ERROR_ARCHIVE && !outPath.empty() && platform::FileExists(outPath);
}

void CFileTrans::Cleanup() {
  if (!extractionRoot_.empty()) platform::RemoveTree(extractionRoot_);
  extractionRoot_.clear();
}

CDLLArc& CFileTransArc::Archiver() const { return *static_cast<CDLLArc*>(plugin_); }

int CFileTransArc::ExtractCurrent(const std::string& member, std::string& outPath) {
  if (!plugin_) return -1;
  if (plugin_->CurrentFile().Path() != Path() && !plugin_->Attach(Path())) return -1;
  // The plug-in may still hold another record's folder, so this one is set before each extraction.
  Archiver().SetArchiveFolder(folder_);
  return CFileTrans::ExtractCurrent(member, outPath);
}

int CFileTransArc::Open(int kind, const std::string& path, CDLL& plugin) {
  if (!CFileTrans::Open(kind, path, plugin)) return 0;
  members_.clear();
  for (int found = plugin.FindFirst("*.*", 0); found; found = plugin.FindNext()) members_.push_back(plugin.Data());
  // Read after the listing loop; a list cut short still returns 1 with the members found so far.
  scanError_ = Archiver().ScanError();
  scanDamage_ = Archiver().ScanDamage();
  index_ = -1;
  return 1;
}

const platform::FindData* CFileTransArc::FindMember(const std::string& name) const {
  std::string wanted = LowerName(name);
  for (const platform::FindData& member : members_)
    if (LowerName(member.name) == wanted) return &member;
  return nullptr;
}

int CFileTransArc::NextMember() {
  int count = static_cast<int>(members_.size());
  currentNested_ = nullptr;
  // Keeps index_ at the count once the end is reached, so further calls return 0 until
  // ResetMembers. With three members of which only the second passes, index_ goes -1, 1, 3.
  if (index_ >= count) return 0;
  while (++index_ < count)
    if (plugin_->Filter(members_[static_cast<size_t>(index_)])) return 1;
  return 0;
}

const platform::FindData* CFileTransArc::CurrentMember() const {
  return index_ >= 0 && index_ < static_cast<int>(members_.size()) ? &members_[static_cast<size_t>(index_)] : nullptr;
}

// Drops the list only; the extraction root goes when the base destructor runs its own Cleanup.
void CFileTransArc::Cleanup() { members_.clear(); }
