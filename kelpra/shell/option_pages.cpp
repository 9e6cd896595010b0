/*
 * Carries option values between the record and the fields of three dialog pages, changing units
 * and forms on the way. A page is filled by Load, edited, then stored by Save, whose returned text
 * is empty on success. The start page has no range to check, so its Save returns no message.
 */
#include "kelpra/shell/option_pages.h"

#include <algorithm>

#include "kelpra/shell/option_record.h"

std::string RangeMessage(const COptionRange& range) {
  return std::to_string(range.low) + " から " + std::to_string(range.high) + " までの整数を入力して下さい。";
}

void CDivePage::Load(const COptionRecord& record, const std::string& excluded) {
  // Whole kilobytes only: 65000 bytes load as 63 and are saved back as 64512.
  readSizeKb = record.iReadSize / 1024;
  workers = record.iWorkers;
  sound = record.fSound;
  toTopWin = record.fToTopWin;
  icon = record.fIcon;
  metaHelp = record.fMetaHelp;
  noErrDsp = record.fNoErrDsp;
  // This text comes from the caller, not the record, and Save does not write it back.
  extraFileSpec = excluded;
  fileEntries = record.FindFileEnt;
}

std::string CDivePage::Save(COptionRecord& record) const {
  // Both checks come before the first assignment, so a refused page leaves the record untouched.
  if (!kReadSizeKb.Holds(readSizeKb)) return RangeMessage(kReadSizeKb);
  if (!kWorkers.Holds(workers)) return RangeMessage(kWorkers);
  record.iReadSize = readSizeKb * 1024;
  record.iWorkers = workers;
  record.fSound = sound;
  record.fToTopWin = toTopWin;
  record.fIcon = icon;
  record.fMetaHelp = metaHelp;
  record.fNoErrDsp = noErrDsp;
  record.FindFileEnt = fileEntries;
  return {};
}

void CListPage::Load(const COptionRecord& record) {
  dir = record.fDir;
  file = record.fFile;
  dispDoc = record.fDispDoc;
  // Only 2 means bytes; any other stored number loads as false and is saved as 1.
  bytePosition = record.OptDispNum == 2;
  dragServer = record.fDragServer;
  maxLines = record.iMaxLines;
  defTagAuto = record.fDefTagAuto;
  deleteToTrash = record.fDeleteToTrash;
}

std::string CListPage::Save(COptionRecord& record) const {
  if (!kMaxLines.Holds(maxLines)) return RangeMessage(kMaxLines);
  record.fDir = dir;
  record.fFile = file;
  record.fDispDoc = dispDoc;
  record.OptDispNum = bytePosition ? 2 : 1;
  record.fDragServer = dragServer;
  record.iMaxLines = maxLines;
  record.fDefTagAuto = defTagAuto;
  record.fDeleteToTrash = deleteToTrash;
  return {};
}

void CLaunchPage::Load(const COptionRecord& record) {
  editor = record.Editor;
  crIsNewLine = record.bCRIsNewLine;
  editorUtf8 = record.fEditorUtf8;
  exeParams = record.ExeParam;
  kickApps = record.KickApps;
}

std::string CLaunchPage::Save(COptionRecord& record) const {
  record.Editor = editor;
  record.bCRIsNewLine = crIsNewLine;
  record.fEditorUtf8 = editorUtf8;
  record.ExeParam = exeParams;
  record.KickApps = kickApps;
  // Only the record is cut, losing entries from the end; the page keeps its full list.
  if (record.KickApps.size() > kMostKickApps) record.KickApps.resize(kMostKickApps);
  return {};
}

bool CLaunchPage::SuggestsCrIsNewLine(const std::string& editor) {
  std::string upper = editor;
  // Only ASCII letters change, whatever the locale; the bytes of other characters pass through as
  // they are.
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c); });
  // A match in a folder name counts too, as in /opt/Hidemaru/start.
  return upper.find("HIDEMARU") != std::string::npos;
}
