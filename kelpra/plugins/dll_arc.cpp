/*
 * Binds an archive library's functions by prefixed name and uses them in two ways: a scan that
 * walks the attached archive's members through one open handle, and a text command that extracts a
 * single member to disk. Attach comes first, since it sets the path both use and the stamp that
 * names the extraction folder. The scan gives its handle back at the end of the members, on an
 * error, or when another archive is attached.
 */
#include "kelpra/plugins/dll_arc.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <sys/stat.h>

#include "archivers/member_path.h"
#include "kelpra/common/dive_state.h"
#include "kelpra/common/messages.h"
#include "kelpra/common/ui_hooks.h"
#include "kelpra/dive/file_spec.h"
#include "kelpra/plugins/command_path.h"
#include "kelpra/plugins/member_record.h"
#include "kelpra/plugins/plugin_table.h"
#include "platform/fs.h"

namespace {

constexpr int kTarKind = 3;
constexpr int kLhaKind = 0;
constexpr uint32_t kOutputSize = 520;

// Stamp of an archive's state: its local modification time and its size.
std::string ArchiveStamp(const struct stat& st) {
  std::tm local{};
  localtime_r(&st.st_mtime, &local);
  char text[64];
  size_t n = std::strftime(text, sizeof text, "%Y_%m_%d_%H_%M_%S_", &local);
  // A four-digit year makes the time part 20 characters long, which leaves 44 of the 64 bytes for
  // the size, at most 19 digits.
  std::snprintf(text + n, sizeof text - n, "%lld", static_cast<long long>(st.st_size));
  return text;
}

// The folder of an archive's members is named after it; a double quote
// would end the destination's quoted word early in the command line (the
// member is the last word and may hold quotes).
std::string FolderNameOf(std::string name) {
  std::replace(name.begin(), name.end(), '"', '_');
  return name;
}

}  // namespace

// This body runs before the base's library_ member is destroyed, so closeArchive_ is called while
// the library is still held.
CDLLArc::~CDLLArc() { CloseArchive(); }

bool CDLLArc::Bind() {
  if (!LoadLibrary()) return false;
  getVersion_ = reinterpret_cast<ArchiverGetVersionFn>(Function("GetVersion"));
  setBackGroundMode_ = reinterpret_cast<ArchiverSetModeFn>(Function("SetBackGroundMode"));
  setCursorMode_ = reinterpret_cast<ArchiverSetModeFn>(Function("SetCursorMode"));
  // An empty suffix asks for the bare prefix, which is the name of the command function itself.
  command_ = reinterpret_cast<ArchiverCommandFn>(Function(""));
  checkArchive_ = reinterpret_cast<ArchiverCheckArchiveFn>(Function("CheckArchive"));
  openArchive_ = reinterpret_cast<ArchiverOpenArchiveFn>(Function("OpenArchive"));
  closeArchive_ = reinterpret_cast<ArchiverCloseArchiveFn>(Function("CloseArchive"));
  findFirst_ = reinterpret_cast<ArchiverFindFirstFn>(Function("FindFirst"));
  findNext_ = reinterpret_cast<ArchiverFindNextFn>(Function("FindNext"));
  setMessagePump_ = reinterpret_cast<ArchiverSetMessagePumpFn>(Function("SetMessagePump"));
  // The mode setters, CheckArchive and the message pump may be missing and are tested before use.
  // Without one of the six named here the library is refused, and Load then unloads it.
  if (!getVersion_ || !command_ || !openArchive_ || !closeArchive_ || !findFirst_ || !findNext_) return false;
  BindStreams();
  // Only the low 16 bits of the version count in the comparison.
  return static_cast<uint16_t>(getVersion_()) >= PluginRow(kind_).minimumVersion;
}

// Collects into a local first, so streams_ is never half filled and Streams() can judge by open
// alone.
void CDLLArc::BindStreams() {
  CArchiveStreams streams;
  streams.open = reinterpret_cast<ArchiverOpenStreamFn>(Function("OpenStream"));
  streams.openFrom = reinterpret_cast<ArchiverOpenStreamFromFn>(Function("OpenStreamFrom"));
  streams.next = reinterpret_cast<ArchiverNextStreamMemberFn>(Function("NextStreamMember"));
  streams.read = reinterpret_cast<ArchiverReadStreamMemberFn>(Function("ReadStreamMember"));
  streams.damage = reinterpret_cast<ArchiverStreamDamageFn>(Function("StreamDamage"));
  streams.close = reinterpret_cast<ArchiverCloseStreamFn>(Function("CloseStream"));
  // All of it or nothing.
  if (streams.open && streams.openFrom && streams.next && streams.read && streams.damage && streams.close)
    streams_ = streams;
}

void CDLLArc::CloseArchive() {
  if (archive_ && closeArchive_) closeArchive_(archive_);
  // With the handle cleared a repeated call does nothing, which callers rely on when no scan is
  // open.
  archive_ = nullptr;
}

int CDLLArc::Attach(const std::string& path) {
  CloseArchive();
  // A folder set for the previous archive must not receive this one's members.
  archiveFolder_.clear();
  if (!CDLL::Attach(path)) return 0;
  // compress files (x.Z) carry no header a check could recognise.
  bool compressFile = kind_ == kTarKind && LowerName(currentFile_.Extension()) == "z";
  if (!compressFile && checkArchive_ && checkArchive_(path.c_str(), 0) == 0) return 0;
  stamp_.clear();
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return 0;
  stamp_ = ArchiveStamp(st);
  return 1;
}

int CDLLArc::FindFirst(const std::string& wildcard, int) {
  if (setBackGroundMode_) setBackGroundMode_(0);
  if (setCursorMode_) setCursorMode_(0);
  CloseArchive();
  scanError_ = 0;
  scanDamage_.clear();
  if (currentFile_.IsEmpty() || !IsBound()) return 0;
  archive_ = openArchive_(nullptr, currentFile_.Path().c_str(), ARCHIVER_OPEN_MODE);
  if (!archive_) {
    scanError_ = ARCHIVER_ERROR_ARCHIVE;
    return 0;
  }
  // Cleared because NoteScanError may take fileName as the reason for damage; bytes left from an
  // earlier member would otherwise pass for one.
  std::memset(&record_, 0, sizeof record_);
  int result = findFirst_(archive_, wildcard.c_str(), &record_);
  if (result != 0) {
    NoteScanError(result);
    CloseArchive();
    return 0;
  }
  MutableData() = MemberFindData(record_);
  return 1;
}

int CDLLArc::FindNext() {
  if (!archive_) return 0;
  std::memset(&record_, 0, sizeof record_);
  int result = findNext_(archive_, &record_);
  if (result == 0) {
    MutableData() = MemberFindData(record_);
    return 1;
  }
  NoteScanError(result);
  // Any result but 0 ends the scan, so a further FindNext returns 0 at once and scanError_ keeps
  // its value.
  CloseArchive();
  return 0;
}

void CDLLArc::NoteScanError(int result) {
  if (result == ARCHIVER_END) return;
  scanError_ = result;
  // The library fills the record, so the terminator is forced before fileName is read as a string.
  record_.fileName[sizeof record_.fileName - 1] = '\0';
  scanDamage_ = result == ARCHIVER_ERROR_ARCHIVE ? record_.fileName : "";
}

int CDLLArc::Extract(const std::string& member, std::string& outPath, std::string& archiveRoot) {
  if (!IsBound()) return -1;
  std::string relative = archivers::SafeMemberPath(member);
  if (relative.empty()) return -1;
  // Without a work folder a base would start at the root.
  if (workFolder_.empty()) return ARCHIVER_ERROR_WRITE;
  // With archiveFolder_ "/w/a", stamp "S" and relative path "d/x.txt", archiveRoot becomes
  // "/w/a/", base "/w/a/S/" and outPath "/w/a/S/d/x.txt". A changed time or size gives another
  // stamp and so another folder, which keeps the existence test below from returning a file of an
  // older state.
  std::string base =
      archiveFolder_.empty() ? workFolder_ + "/" + FolderNameOf(currentFile_.NamePart()) : archiveFolder_;
  archiveRoot = base + "/";
  if (!stamp_.empty()) base += "/" + stamp_;
  base += "/";
  outPath = base + relative;
  if (platform::FileExists(outPath)) return 0;

  CDFile target(outPath);
  // ZIP and TAR recreate the member's folders below the base themselves.
  std::string destination = kind_ == 1 || kind_ == kTarKind ? base : target.FolderPart();
  // Has to live until the command returns, since its text may name a descriptor that its
  // destructor closes.
  CCommandPath archive(currentFile_.Path());
  if (!CCommandPath::Quotable(workFolder_) || archive.Text().empty()) return ARCHIVER_ERROR_COMMAND;
  progress_.Begin(currentFile_.NamePart() + ">" + CDFile(member).NamePart(), msg::kExtracting);
  if (!platform::CreateFolders(target.FolderPart(), 0700)) return ARCHIVER_ERROR_WRITE;
  if (setBackGroundMode_) setBackGroundMode_(0);
  // A dive that stops while its member is extracted abandons the member at
  // once; a result being opened is extracted whatever the dive does.
  if (setMessagePump_) setMessagePump_(&CDLLArc::PumpWhileExtracting, IsDiveRunning() ? this : nullptr);
  char output[kOutputSize] = {};
  int result = command_(nullptr, CommandLine(archive.Text(), destination, member).c_str(), output, kOutputSize);
  // Taken out again so the library keeps no pointer to this object after the command.
  if (setMessagePump_) setMessagePump_(nullptr, nullptr);
  output[kOutputSize - 1] = '\0';
  lastOutput_ = output;
  if (result == 0) progress_.Done();
  return result;
}

std::string CDLLArc::CommandLine(const std::string& archive, const std::string& destination,
                                 const std::string& member) const {
  // Relies on Extract having refused a work folder with a quote in it, which would end the LHA
  // switch early. For work folder /w that switch reads "-w1:/w" with both quotes in place.
  std::string line(PluginRow(kind_).commandText);
  // LHA's text ends in "-w1: the work folder follows and closes the quote.
  if (kind_ == kLhaKind) line += workFolder_ + "\"";
  line += " " + CCommandPath::QuotedWord(archive) + " " + CCommandPath::QuotedWord(destination) + " " +
          CCommandPath::QuotedWord(member);
  return line;
}

int CDLLArc::PumpWhileExtracting(void* duringDive) {
  // Without a running dive no event is pumped and duringDive alone decides: null carries on,
  // non-null abandons. The last test below reads the state again, so a stop made by the pumped
  // event counts as well as a held Esc.
  if (!IsDiveRunning()) return duringDive ? 1 : 0;
  CUiHooks& ui = UiHooks();
  ui.PumpOneEvent();
  if (ui.IsEscHeld()) SetDiveRunning(false);
  return IsDiveRunning() ? 0 : 1;
}
