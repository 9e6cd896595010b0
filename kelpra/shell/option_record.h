// COptionRecord: the general options, one record for the program, loaded
// from "kelpra.ini" at start-up and saved at exit. Members carry the names
// of their settings keys.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "kelpra/dive/dive_options.h"
#include "platform/profile.h"

// The screen the main window is placed on; a front end without a window
// passes the nominal one.
struct CScreenSize {
  int width = 1920;
  int height = 1080;
};

class COptionRecord {
 public:
  COptionRecord();

  // Every key of the record; missing keys give their defaults. Also sets the
  // program-wide exclusion specification from strExtraFileSpec.
  void Load(const platform::Profile& profile, const CScreenSize& screen = {});
  // Writes every key; returns whether every write succeeded.
  bool Save(const platform::Profile& profile) const;

  // What a dive reads of the options.
  void FillDiveOptions(CDiveOptions& options) const;
  // Whether plug-in kind 0-7 is switched on; kind 6 needs both the
  // conversion switch and the menu toggle.
  bool IsPluginSwitchOn(int kind) const;
  std::string FindExeParam(std::string_view program) const;

  // Not stored: the header captions and the longest kept hit-line text.
  static constexpr std::array<std::string_view, 7> kColumnCaptions = {"Name", "Size", "Date", "Attr",
                                                                      "Path", "Line", "Text"};
  static constexpr int kLineTextMax = CDiveOptions::kLineTextMax;
  // The smallest size a window without a stored one starts at; otherwise it
  // takes half the screen's width and three quarters of its height.
  static constexpr int kWindowWidth = 520;
  static constexpr int kWindowHeight = 400;
  static constexpr int kDefaultDateWidth = 100;
  static constexpr int kDefaultNameWidth = 175;

  // FindOption
  int fSound, fToTopWin, fIcon, fMetaHelp, fNoErrDsp;
  int iReadSize;  // bytes; stored in kilobytes
  int iWorkers;   // threads reading files ahead of a dive; 0 the usable cores
  std::vector<std::string> FindFileEnt, ExeParam, KickApps;
  std::string Editor;
  int bCRIsNewLine;
  // Converted documents and archive members reach the editor as UTF-8 with
  // LF line ends; 0 keeps Shift_JIS for editors that want it.
  int fEditorUtf8;
  int fDir, fFile;  // read and written in FindOption
  int fKftTransFileView;
  // DispOption
  int cxDown, cxTreePath, cxTreeFile, cxTreeLine, cxListLine, cxPathPath, cxPathLine, cxFileFile, cxFileLine;
  int cxName, cxSize, cxDate, cxAttr, cxPath, cxLine;
  int lfHeight, lfCharSet, lfPitchAndFamily;
  std::string lfFaceName;
  std::string bkColor, frColor;  // "red,green,blue"
  int ratioBetweenLine;
  // FindOption
  int OptDispNum, fDispDoc, fDragServer, iMaxLines, fDefTagAuto;
  int fFTLha, fFTZip, fFTArj, fFTTar, fFTCab, fFTRar, fFTKft, fFTvorana;
  int optFTRemain;
  std::string strFTWorkPath;
  // Deleting a listed file or folder moves it to the desktop's trash.
  int fDeleteToTrash;
  // Megabytes one archive may expand to in a dive; extraction stops beyond.
  int iFTExpandLimit;
  static constexpr int kDefaultExpandLimit = 4096;
  // Megabytes of one archive member a dive holds in memory; a larger one is
  // searched from a file of the run's folder.
  int iFTMemberMemory;
  static constexpr int kDefaultMemberMemory = 64;
  // General
  int fAlwaysTop, left, top, width, hight, ToolBar, HeaderBar, StatusBar;
  // The window was maximised at close; left to hight keep the size it had before.
  int Maximized;

 private:
  void ApplyLoadRules(const CScreenSize& screen);
  void PlaceOnScreen(const CScreenSize& screen);
};

// The work folder a dive extracts into when the stored one is empty or
// gone: the private work folder of the cache, or the program folder when
// that cannot be made (the cache's again when neither can). No trailing '/'.
std::string DefaultWorkFolder();
