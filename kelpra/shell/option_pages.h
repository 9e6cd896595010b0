// The values of the options dialog's pages and their checks: each page
// loads from the dialog's working copy of the option record and, on
// leaving, checks its values before saving them back.
#pragma once

#include <string>
#include <vector>

class COptionRecord;

struct COptionRange {
  int low;
  int high;
  bool Holds(int value) const { return value >= low && value <= high; }
};

// The message for a value out of range (UTF-8).
std::string RangeMessage(const COptionRange& range);

// The dive page.
struct CDivePage {
  static constexpr COptionRange kReadSizeKb{1, 500};
  // 0: as many as the cores the program may use.
  static constexpr COptionRange kWorkers{0, 256};
  int readSizeKb = 0;
  int workers = 0;
  int sound = 0, toTopWin = 0, icon = 0, metaHelp = 0, noErrDsp = 0;
  std::string extraFileSpec;  // applied by the dialog's OK, not here
  std::vector<std::string> fileEntries;

  void Load(const COptionRecord& record, const std::string& excluded);
  // Empty when the values were taken, else the message to show.
  std::string Save(COptionRecord& record) const;
};

// The result list page.
struct CListPage {
  static constexpr COptionRange kMaxLines{50, 10000};
  int dir = 0, file = 0, dispDoc = 0, dragServer = 0, defTagAuto = 0, deleteToTrash = 0;
  bool bytePosition = false;  // the position shown: line number or byte offset
  int maxLines = 0;

  void Load(const COptionRecord& record);
  std::string Save(COptionRecord& record) const;
};

// The start page: the editor and the programs of the tag jump.
struct CLaunchPage {
  static constexpr size_t kMostKickApps = 15;
  std::string editor;
  int crIsNewLine = 0;
  int editorUtf8 = 0;
  std::vector<std::string> exeParams, kickApps;

  void Load(const COptionRecord& record);
  std::string Save(COptionRecord& record) const;
  // Choosing an editor suggests counting CR as a line end for Hidemaru.
  static bool SuggestsCrIsNewLine(const std::string& editor);
};
