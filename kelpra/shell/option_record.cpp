/*
 * Maps the general options between memory and the settings file through one table, kKeys, whose
 * rows pair a section and key with a member, a default and a scale. The constructor, Load and Save
 * walk that table, the last two branching on the member's type, so a plain new option needs a
 * member and one row. Load then applies the rules that a single row cannot express, such as
 * finding a work folder and placing the window. Two keys are handled outside the table: the
 * exclusion specification, held by a shared object, and a second editor key that serves as a
 * fallback.
 */
#include "kelpra/shell/option_record.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <variant>

#include "kelpra/dive/file_scan.h"
#include "kelpra/shell/exe_params.h"
#include "kelpra/shell/profile_text.h"
#include "platform/fs.h"
#include "platform/xdg.h"

namespace {

// Section names as they stand in the settings file; changing one would orphan the values already
// stored under it.
constexpr const char* kFind = "FindOption";
constexpr const char* kDisp = "DispOption";
constexpr const char* kGeneral = "General";

// Stands for "centred on the screen": it lies beyond every screen, so the
// placement rule replaces it.
constexpr int kCentred = INT_MAX;
// Stands for "sized from the screen", as a size that could not be seen.
constexpr int kScreenSized = 0;

using IntField = int COptionRecord::*;
using TextField = std::string COptionRecord::*;
using ListField = std::vector<std::string> COptionRecord::*;

// The alternative held by the variant decides how a row is read and written. intDefault is in
// stored units and is scaled like a stored value; a list row uses neither default.
struct CStoredKey {
  const char* section;
  const char* key;
  std::variant<IntField, TextField, ListField> field;
  int intDefault = 0;
  const char* textDefault = "";
  // Save divides by this, so it must not be 0, and a remainder is lost: 1536 bytes at scale 1024
  // are stored as 1 and come back as 1024 before clamping.
  int scale = 1;  // memory value = stored value x scale
};

// The keys in file order.
const CStoredKey kKeys[] = {
    {kFind, "fSound", &COptionRecord::fSound, 1},
    {kFind, "fToTopWin", &COptionRecord::fToTopWin, 1},
    {kFind, "fIcon", &COptionRecord::fIcon, 0},
    {kFind, "fMetaHelp", &COptionRecord::fMetaHelp, 1},
    {kFind, "fNoErrDsp", &COptionRecord::fNoErrDsp, 1},
    {kFind, "iReadSize", &COptionRecord::iReadSize, 0, "", 1024},
    {kFind, "iWorkers", &COptionRecord::iWorkers, 0},
    {kFind, "FindFileEnt", &COptionRecord::FindFileEnt},
    {kFind, "ExeParam", &COptionRecord::ExeParam},
    {kFind, "KickApps", &COptionRecord::KickApps},
    {kFind, "Editor", &COptionRecord::Editor},
    {kFind, "bCRIsNewLine", &COptionRecord::bCRIsNewLine, 1},
    {kFind, "fEditorUtf8", &COptionRecord::fEditorUtf8, 1},
    {kFind, "fDir", &COptionRecord::fDir, 1},
    {kFind, "fFile", &COptionRecord::fFile, 1},
    {kFind, "fKftTransFileView", &COptionRecord::fKftTransFileView, 1},
    {kDisp, "cxDown", &COptionRecord::cxDown, 25},
    {kDisp, "cxTreePath", &COptionRecord::cxTreePath, 25},
    {kDisp, "cxTreeFile", &COptionRecord::cxTreeFile, 33},
    {kDisp, "cxTreeLine", &COptionRecord::cxTreeLine, 49},
    {kDisp, "cxListLine", &COptionRecord::cxListLine, 25},
    {kDisp, "cxPathPath", &COptionRecord::cxPathPath, 25},
    {kDisp, "cxPathLine", &COptionRecord::cxPathLine, 41},
    {kDisp, "cxFileFile", &COptionRecord::cxFileFile, 25},
    {kDisp, "cxFileLine", &COptionRecord::cxFileLine, 41},
    {kDisp, "cxName", &COptionRecord::cxName, COptionRecord::kDefaultNameWidth},
    {kDisp, "cxSize", &COptionRecord::cxSize, 75},
    {kDisp, "cxDate", &COptionRecord::cxDate, COptionRecord::kDefaultDateWidth},
    {kDisp, "cxAttr", &COptionRecord::cxAttr, 50},
    {kDisp, "cxPath", &COptionRecord::cxPath, 125},
    {kDisp, "cxLine", &COptionRecord::cxLine, 37},
    {kDisp, "lfHeight", &COptionRecord::lfHeight, 13},
    {kDisp, "lfCharSet", &COptionRecord::lfCharSet, 128},
    {kDisp, "lfPitchAndFamily", &COptionRecord::lfPitchAndFamily, 50},
    {kDisp, "lfFaceName", &COptionRecord::lfFaceName, 0, "ＭＳ Ｐゴシック"},
    {kDisp, "bkColor", &COptionRecord::bkColor, 0, "255,255,255"},
    {kDisp, "frColor", &COptionRecord::frColor, 0, "0,0,0"},
    {kDisp, "ratioBetweenLine", &COptionRecord::ratioBetweenLine, 30},
    {kFind, "OptDispNum", &COptionRecord::OptDispNum, 1},
    {kFind, "fDispDoc", &COptionRecord::fDispDoc, 1},
    {kFind, "fDragServer", &COptionRecord::fDragServer, 1},
    {kFind, "iMaxLines", &COptionRecord::iMaxLines, 5000},
    {kFind, "fDefTagAuto", &COptionRecord::fDefTagAuto, 1},
    {kFind, "fFTLha", &COptionRecord::fFTLha, 1},
    {kFind, "fFTZip", &COptionRecord::fFTZip, 1},
    {kFind, "fFTArj", &COptionRecord::fFTArj, 1},
    {kFind, "fFTTar", &COptionRecord::fFTTar, 1},
    {kFind, "fFTCab", &COptionRecord::fFTCab, 1},
    {kFind, "fFTRar", &COptionRecord::fFTRar, 1},
    {kFind, "fFTKft", &COptionRecord::fFTKft, 1},
    {kFind, "fFTvorana", &COptionRecord::fFTvorana, 1},
    {kFind, "optFTRemain", &COptionRecord::optFTRemain, 0},
    {kFind, "strFTWorkPath", &COptionRecord::strFTWorkPath},
    {kFind, "iFTExpandLimit", &COptionRecord::iFTExpandLimit, COptionRecord::kDefaultExpandLimit},
    {kFind, "iFTMemberMemory", &COptionRecord::iFTMemberMemory, COptionRecord::kDefaultMemberMemory},
    {kFind, "fDeleteToTrash", &COptionRecord::fDeleteToTrash, 1},
    {kGeneral, "fAlwaysTop", &COptionRecord::fAlwaysTop, 0},
    {kGeneral, "left", &COptionRecord::left, kCentred},
    {kGeneral, "top", &COptionRecord::top, kCentred},
    {kGeneral, "width", &COptionRecord::width, kScreenSized},
    {kGeneral, "hight", &COptionRecord::hight, kScreenSized},
    {kGeneral, "ToolBar", &COptionRecord::ToolBar, 1},
    {kGeneral, "HeaderBar", &COptionRecord::HeaderBar, 1},
    {kGeneral, "StatusBar", &COptionRecord::StatusBar, 1},
    {kGeneral, "Maximized", &COptionRecord::Maximized, 0},
};

constexpr const char* kExtraFileSpecKey = "strExtraFileSpec";
constexpr const char* kDefaultExtraFileSpec = "*.gif;*.jpg;*.jpeg;*.png;*.bmp;*.class";
constexpr const char* kOldEditorKey = "Editer";

constexpr const char* kDefaultFileTypes[] = {"*.txt;*.ini", "*.wri;*.doc", "*.h;*.c;*.cpp"};
// One string is one entry holding several patterns, and entries are compared whole, so a stored
// "*.html" does not count as this one.
constexpr const char* kHtmlFileTypes = "*.html;*.htm;*.shtml";

// Multiplies in 64 bits and then clamps, since a value from the file could overflow int: 3000000 x
// 1024 is 3072000000, which becomes INT_MAX.
int Scaled(int stored, int scale) {
  int64_t value = static_cast<int64_t>(stored) * scale;
  return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

// A window that lies wholly beyond the screen, on either side, goes back
// to the centre; one larger than the screen to its start.
int OnScreen(int position, int windowSize, int screenSize) {
  // The sum is widened because a stored window size can be as large as INT_MAX. For a window of
  // 960 on a screen of 1920, positions from 1920 up and from -960 down go to (1920 - 960) / 2 =
  // 480, while -959 still shows one column and is kept.
  bool beyond = position >= screenSize || static_cast<long long>(position) + windowSize <= 0;
  return beyond ? std::max((screenSize - windowSize) / 2, 0) : position;
}

// The general defaults fill only an empty list, so stored entries are kept, but the HTML entry is
// appended whenever it is absent. A user who removes it gets it back at the next load; a second
// call adds nothing.
void AddDefaultFileTypes(std::vector<std::string>& entries) {
  if (entries.empty()) entries.assign(std::begin(kDefaultFileTypes), std::end(kDefaultFileTypes));
  if (std::find(entries.begin(), entries.end(), kHtmlFileTypes) == entries.end()) entries.emplace_back(kHtmlFileTypes);
}

// The size test keeps the root folder "/" intact.
std::string WithoutTrailingSeparator(std::string folder) {
  if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

}  // namespace

// Changes the disk: the cache folder is tried first, and the program folder is created, with mode
// 0700, only when that fails. A returned path is therefore no proof that the folder exists.
std::string DefaultWorkFolder() {
  std::string work = platform::CacheFolder() + "/work";
  if (platform::CreatePrivateFolder(work)) return work;
  std::string program = platform::ProgramDataFolder();
  // When neither can be made, the message about it names the usual one.
  return platform::CreateFolders(program, 0700) ? program : work;
}

// Gives a complete record before any settings file is read. No work folder is looked up or created
// here; Load does that.
COptionRecord::COptionRecord() {
  for (const CStoredKey& key : kKeys) {
    if (auto* field = std::get_if<IntField>(&key.field)) this->*(*field) = Scaled(key.intDefault, key.scale);
    if (auto* field = std::get_if<TextField>(&key.field)) this->*(*field) = key.textDefault;
  }
  // The table leaves 0 here, so the clamp has to follow the walk to settle the size in use.
  iReadSize = CDiveOptions::ClampReadSize(iReadSize);
  AddDefaultFileTypes(FindFileEnt);
  AppendDefaultExeParams(ExeParam);
  // This placement does not carry over into Load, which starts again from the stored values or the
  // table's markers and so can fit another screen.
  PlaceOnScreen(CScreenSize());
}

// Sizes are settled before positions because centring depends on them. From the markers on a 1920
// x 1080 screen, width becomes 960 and hight 810, then left becomes 480 and top 135.
void COptionRecord::PlaceOnScreen(const CScreenSize& screen) {
  // A window without a size could not be seen or grabbed; the first one
  // takes half a screen, room for archive chains and paths beside another
  // window.
  if (width < 1) width = std::min(std::max(screen.width / 2, kWindowWidth), std::max(screen.width, 1));
  // The outer minimum keeps a first window within a small screen: for a height of 300, three
  // quarters is 225, the floor raises it to 400 and the screen cuts it to 300. A stored size of 1
  // or more is not cut.
  if (hight < 1) hight = std::min(std::max(screen.height * 3 / 4, kWindowHeight), std::max(screen.height, 1));
  left = OnScreen(left, width, screen.width);
  top = OnScreen(top, hight, screen.height);
}

// Nothing of an earlier load survives, since each row assigns its member. Values may be out of
// range until ApplyLoadRules has run, so that call comes last.
void COptionRecord::Load(const platform::Profile& profile, const CScreenSize& screen) {
  for (const CStoredKey& key : kKeys) {
    // Scaling also covers the default, so a stored 64 for iReadSize becomes 65536 bytes.
    if (auto* field = std::get_if<IntField>(&key.field))
      this->*(*field) = Scaled(profile.GetInt(key.section, key.key, key.intDefault), key.scale);
    else if (auto* text = std::get_if<TextField>(&key.field))
      this->*(*text) = ReadValue(profile, key.section, key.key, key.textDefault);
    else
      this->*std::get<ListField>(key.field) = ReadValueList(profile, key.section, key.key);
  }
  // Has to follow the walk, which assigns Editor itself.
  if (Editor.empty()) Editor = ReadValue(profile, kFind, kOldEditorKey);
  ExcludedFiles().SetText(ReadValue(profile, kFind, kExtraFileSpecKey, kDefaultExtraFileSpec));
  ApplyLoadRules(screen);
}

// Mends values the file may hold but the program cannot use, instead of rejecting the file. Limits
// below 1 return to their defaults; high ones are kept as stored.
void COptionRecord::ApplyLoadRules(const CScreenSize& screen) {
  AddDefaultFileTypes(FindFileEnt);
  AppendDefaultExeParams(ExeParam);
  strFTWorkPath = WithoutTrailingSeparator(strFTWorkPath);
  // A stored folder that no longer exists is replaced, not recreated, and the next Save writes the
  // replacement over the user's path.
  if (strFTWorkPath.empty() || !platform::FolderExists(strFTWorkPath)) strFTWorkPath = DefaultWorkFolder();
  PlaceOnScreen(screen);
  // Works on bytes, so it must come after Load has scaled the stored kilobytes.
  iReadSize = CDiveOptions::ClampReadSize(iReadSize);
  if (iFTExpandLimit < 1) iFTExpandLimit = kDefaultExpandLimit;
  if (iFTMemberMemory < 1) iFTMemberMemory = kDefaultMemberMemory;
  if (OptDispNum < 1 || OptDispNum > 2) OptDispNum = 1;
}

// Goes on after a failed write, so one bad key does not keep the others from being stored. The
// write stands left of "&& ok" for that reason: with the operands swapped, the first failure would
// skip all later writes.
bool COptionRecord::Save(const platform::Profile& profile) const {
  bool ok = true;
  for (const CStoredKey& key : kKeys) {
    if (auto* field = std::get_if<IntField>(&key.field))
      ok = profile.WriteInt(key.section, key.key, this->*(*field) / key.scale) && ok;
    else if (auto* text = std::get_if<TextField>(&key.field))
      ok = WriteValue(profile, key.section, key.key, this->*(*text)) && ok;
    else
      ok = WriteValueList(profile, key.section, key.key, this->*std::get<ListField>(key.field)) && ok;
  }
  // Blanking this key stops Load from bringing its value back after the user has cleared Editor.
  ok = WriteValue(profile, kFind, kOldEditorKey, "") && ok;
  ok = WriteValue(profile, kFind, kExtraFileSpecKey, ExcludedFiles().Text()) && ok;
  return ok;
}

// Fields of options not assigned here keep what the caller put in them. Switches are compared with
// 0, so any other stored number counts as on.
void COptionRecord::FillDiveOptions(CDiveOptions& options) const {
  options.maxLines = iMaxLines;
  options.readSize = iReadSize;
  options.workers = iWorkers;
  options.crIsNewLine = bCRIsNewLine != 0;
  options.noErrorDisplay = fNoErrDsp != 0;
  options.sound = fSound != 0;
  options.toTopWindow = fToTopWin != 0;
  options.iconize = fIcon != 0;
  options.extractedFate = optFTRemain;
  options.positionDisplay = OptDispNum;
  options.showFolders = fDir != 0;
}

bool COptionRecord::IsPluginSwitchOn(int kind) const {
  // The position is the kind number, from fFTLha at 0 to fFTvorana at 7. A new kind needs an entry
  // here and a higher bound in the test below, which keeps the index inside the array.
  const int* switches[] = {&fFTLha, &fFTZip, &fFTArj, &fFTTar, &fFTCab, &fFTRar, &fFTKft, &fFTvorana};
  if (kind < 0 || kind > 7) return false;
  // Must come before the plain lookup, which sees fFTKft alone: with fFTKft 1 and
  // fKftTransFileView 0 this gives false where the lookup would give true.
  if (kind == 6) return fFTKft && fKftTransFileView;
  return *switches[kind] != 0;
}

// Without the leading "::" the name would find this member, which does not take two arguments.
std::string COptionRecord::FindExeParam(std::string_view program) const { return ::FindExeParam(ExeParam, program); }
