// How a found file becomes the targets a dive reads: the expansion record
// and the work area that fills it. The plain work area hands out the found
// file itself; the archive plug-ins extend it with extracted members and
// with the converters through which a file is read.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "kelpra/common/dfile.h"
#include "kelpra/dive/member_bytes.h"
#include "kelpra/dive/text_converter.h"
#include "platform/find.h"

struct CScanConditions;

struct CExpansion {
  void* archive = nullptr;      // the outermost archive being expanded, or none
  CDFile currentFile;           // the found file, or the extracted member to search
  CDFile folder;                // the folder of the found file, once an archive is expanded
  std::string displayChain;     // archive name, then member path(s), '>'-separated
  std::string extractionChain;  // extracted files in the work area, one per level
  int extracted = 0;            // 1 when the target is an archive member
  platform::FindData memberData;  // the archive member's find data
  // A member read from its archive's stream: its bytes, read in place of
  // currentFile, which then is its chain (folder, archive name, members).
  std::shared_ptr<CMemberBytes> bytes;

  // Empties what a target adds: the flag and both chains.
  void ClearTarget() {
    extracted = 0;
    displayChain.clear();
    extractionChain.clear();
    bytes.reset();
  }
};

// The record of a result entry inside archives that is extracted again.
struct CChainRecord {
  CDFile currentFile;           // out: the innermost file reached
  std::string folder;           // the entry's folder, with its trailing '/'
  std::string displayChain;     // archive name, then member paths
  std::string extractionChain;  // in/out: the extracted paths, one per level
};

class CWorkArea {
 public:
  virtual ~CWorkArea() = default;

  virtual void SetupExpansion(CExpansion& expansion, int namesOnly, int archiveMode, const CScanConditions& conditions);
  // 1 when the record holds a target to search, 0 when there is none (more).
  virtual int FirstTarget(CExpansion& expansion);
  virtual int NextTarget(CExpansion& expansion);
  // Whether plug-in kind 0-7 is bound and switched on.
  virtual bool IsAvailable(int kind) const;
  // The name pattern archive members are filtered by.
  virtual void SetMemberSpec(std::string_view spec) { (void)spec; }
  // The converter of kind 6 or 7 when it is available, else none.
  virtual CTextConverter* Converter(int kind) { (void)kind; return nullptr; }
  // A converter of kind 6 or 7 of its own, for a thread that reads files
  // beside the dive's; none when the kind is not available. Safe to call
  // from any thread once Converter(kind) was asked on the dive's thread.
  virtual std::unique_ptr<CTextConverter> NewConverter(int kind) { (void)kind; return nullptr; }
  // Whether path is a file of the work folder, which the program may delete.
  virtual bool IsInWorkArea(const std::string& path) const { (void)path; return false; }
  // Extracts a result entry's chain again: 1 resolved, 0 failed.
  virtual int ResolveChain(CChainRecord& chain, bool editor) { (void)chain, (void)editor; return 0; }
  // Converts a document for an editor: 1 when path now names a text file.
  virtual int ConvertForEditor(std::string& path, int kind, bool inWorkArea) {
    (void)path, (void)kind, (void)inWorkArea;
    return 0;
  }
  // Gives an extracted member's text in the form the editor takes: path
  // names the copy when one was needed and could be made, else stays the
  // member. kind: 6 when the kanji code converter read it, else 0.
  virtual void CopyForEditor(std::string& path, int kind) { (void)path, (void)kind; }
};
