// CFileTrans: an archive or document the work area has looked into, with
// the plug-in that reads it and the folder its extracted files go to.
// CFileTransArc adds the archive's member list and the member stepping of
// a dive.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "kelpra/common/dfile.h"
#include "platform/find.h"

class CDLL;
class CDLLArc;

class CFileTrans : public CDFile {
 public:
  CFileTrans() = default;
  CFileTrans(const CFileTrans&) = delete;
  CFileTrans& operator=(const CFileTrans&) = delete;
  ~CFileTrans() override { CFileTrans::Cleanup(); }

  // Stores kind and path and attaches the path to the plug-in: 1 usable.
  virtual int Open(int kind, const std::string& path, CDLL& plugin);
  // Extracts member through the plug-in: its result (0 success) with the
  // file at outPath; the extraction root is kept for Cleanup.
  virtual int ExtractCurrent(const std::string& member, std::string& outPath);
  // Whether an extraction that ended in result left what could be read of
  // a damaged member at outPath.
  static bool HoldsDamagedMember(int result, const std::string& outPath);
  // Deletes the extraction root with everything below it.
  virtual void Cleanup();

  int Kind() const { return kind_; }
  CDLL* Plugin() const { return plugin_; }
  const std::string& ExtractionRoot() const { return extractionRoot_; }

 protected:
  int kind_ = -1;
  CDLL* plugin_ = nullptr;
  std::string extractionRoot_;
};

class CFileTransArc : public CFileTrans {
 public:
  // Members are extracted below folder, which belongs to this record alone:
  // another archive of the same name and stamp never meets its files.
  explicit CFileTransArc(std::string folder) : folder_(std::move(folder)) {}
  ~CFileTransArc() override { CFileTransArc::Cleanup(); }

  // Attaches and reads the member list (library order).
  int Open(int kind, const std::string& path, CDLL& plugin) override;
  int ExtractCurrent(const std::string& member, std::string& outPath) override;
  // Before the first member again.
  void ResetMembers() {
    index_ = -1;
    currentNested_ = nullptr;
  }
  // The member whose name equals name in lower case, or null; the index
  // does not move.
  const platform::FindData* FindMember(const std::string& name) const;
  // Steps to the next member that passes the plug-in's member filter: 1
  // found, 0 at the end.
  int NextMember();
  const platform::FindData* CurrentMember() const;
  // The archive the current member opened as, while a dive is inside it;
  // null for a member searched as a file.
  CFileTransArc* CurrentNested() const { return currentNested_; }
  void SetCurrentNested(CFileTransArc* nested) { currentNested_ = nested; }
  const std::vector<platform::FindData>& Members() const { return members_; }
  void Cleanup() override;

  CDLLArc& Archiver() const;
  // The library stopped reading the member list early: the archive is damaged.
  int ScanError() const { return scanError_; }
  const std::string& ScanDamage() const { return scanDamage_; }

  // How messages name the archive: its path, or its chain for a member.
  std::string shownPath;
  // Per dive: whether a damage was reported already.
  bool damageReported = false;

 private:
  std::string folder_;
  std::vector<platform::FindData> members_;
  int index_ = -1;
  CFileTransArc* currentNested_ = nullptr;
  int scanError_ = 0;
  std::string scanDamage_;
};
