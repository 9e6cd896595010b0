/*
 * Turns a result entry into a real file path and tries command lines on it until one starts.
 * TargetOf does the first half: it finds the file that owns the entry, has it resolved as the mode
 * asks, or goes through ServerFile for a path on a server, and adds the position of a hit line. An
 * empty file in the target ends an open command before anything is started. Programs, the file
 * manager and the editor list are reached through replaceable functions that the constructor
 * fills.
 */
#include "kelpra/gui/entry_launcher.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QStringList>
#include <QUrl>
#include <algorithm>

#include "kelpra/common/messages.h"
#include "kelpra/gui/gui_hooks.h"
#include "kelpra/gui/text_codec.h"
#include "kelpra/index/sources/source_settings.h"
#include "kelpra/index/sources/stored_copy.h"
#include "kelpra/shell/kelpra_app.h"
#include "platform/fs.h"

namespace {

// Resolution modes of the result: extract members and convert documents
// for an editor; extract only for the file's own application.
constexpr int kForEditor = kResolveForEditor;
constexpr int kForApplication = kResolveForApplication;
constexpr int kFileManagerTimeoutMs = 3000;

// Element 0 is the program and the rest are its arguments, passed as a list without a shell, so
// spaces and quotes in names need no escaping. An empty command counts as not started, which lets
// StartFirst go on to the next one.
bool StartDetached(const CCommandLine& command) {
  if (command.empty()) return false;
  QStringList arguments;
  for (size_t i = 1; i < command.size(); ++i) arguments << FromName(command[i]);
  return QProcess::startDetached(FromName(command.front()), arguments);
}

// Blocks the caller until the file manager replies, at most 3 seconds. No session bus, an error
// reply or a timeout gives false, and ShowInFolder then opens the folder instead.
bool ShowItemOverDBus(const std::string& file) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return false;
  QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
                                                     QStringLiteral("/org/freedesktop/FileManager1"),
                                                     QStringLiteral("org.freedesktop.FileManager1"),
                                                     QStringLiteral("ShowItems"));
  // The interface takes URIs, not plain paths, and a startup id as its second argument.
  call << QStringList{QUrl::fromLocalFile(FromName(file)).toString()} << QString();
  return bus.call(call, QDBus::Block, kFileManagerTimeoutMs).type() == QDBusMessage::ReplyMessage;
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  // "/a/b" gives "/a", "/b" gives "/" rather than an empty path, and a name without a slash gives
  // ".".
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

}  // namespace

CEntryLauncher::CEntryLauncher(CKelpraApp& app, CGuiHooks& hooks)
    : start(StartDetached), showItem(ShowItemOverDBus), app_(app), hooks_(hooks) {
  // The options are read at each call, so a changed editor setting counts from the next start. The
  // function holds this, so the launcher must stay where it was built.
  editorSources = [this] {
    const COptionRecord& options = app_.Options();
    return CurrentEditorSources(options.Editor, options.ExeParam);
  };
}

// Gives an empty target for an index out of range, a folder, an entry without an owning file, or a
// file that could not be resolved.
CLaunchTarget CEntryLauncher::TargetOf(int entry, int mode) {
  CFindList& result = app_.Result();
  if (entry < 0 || entry >= result.Entries().Count() || result.Entries()[entry].IsFolder()) return {};
  CLaunchTarget target;
  const CFileCondition& conditions = app_.FindDialog().request.conditions;
  int fileEntry = result.OwningFile(entry), folderEntry = result.OwningFolder(entry);
  if (fileEntry < 0) return {};
  // As the source lists it: the found file, or a member by its chain.
  std::string listed = (folderEntry >= 0 ? result.Entries()[folderEntry].path.Path() : std::string()) +
                       TakeOffCodeLabel(result.Entries()[fileEntry].path.Path(), conditions).name;
  // listed is the folder's path joined directly to the name without its code label; no separator
  // is added, so the folder's path must bring its own.
  target.file = IsServerPath(listed) ? ServerFile(fileEntry, listed, mode)
                                             : result.ResolveEntryFile(entry, false, mode, conditions, &app_.WorkArea());
  if (target.file.empty()) return {};
  const CListEntry& chosen = result.Entries()[entry];
  // Only a hit line carries a position; a negative numberB becomes byte position 0. For other
  // entries the target keeps its defaults.
  if (chosen.IsHitLine()) {
    target.line = chosen.numberA;
    target.bytePosition = std::max(chosen.numberB, 0);
  }
  return target;
}

// Tries the mapped file first, then, for an editor only, a copy of the stored text. Each way of
// failing shows its reason before the empty path is returned, so callers need no message of their
// own.
std::string CEntryLauncher::ServerFile(int fileEntry, const std::string& listed, int mode) {
  const CListEntry& file = app_.Result().Entries()[fileEntry];
  int converterKind = TakeOffCodeLabel(file.path.Path(), app_.FindDialog().request.conditions).converterKind;
  kindex::CSourceSettings settings = kindex::LoadSourceSettings(app_.Settings());
  // Where the share is mounted here, the file itself opens, as a file of
  // this machine would (an editor wants a document's text, or a member's).
  std::string mapped = kindex::MappedPath(listed, settings.mappings);
  // An ordinary file can open itself in both modes, a document only for its application, and an
  // archive member in neither, as it is no file of its own on the share.
  bool itself = !file.member && (mode == kForApplication || converterKind != kDocumentConverterKind);
  // A path that comes back unchanged counts as not mapped. A mapped one must also exist, since a
  // path map can be set while the share is not mounted.
  if (itself && mapped != listed && platform::FileExists(mapped)) return mapped;
  if (mode != kForEditor) {
    hooks_.ShowText(FromUtf8(listed + ": its share is not mounted here (no path map leads to it)"), CBoxButtons::kOk,
                    CBoxIcon::kExclamation);
    return {};
  }
  // Else the editor gets the text the server's index stored.
  kindex::CStoredCopyRequest request{.listed = listed,
                                     .sources = settings.sources,
                                     .folder = app_.WorkArea().RunFolder(),
                                     .form = app_.WorkArea().EditorText()};
  kindex::CStoredCopy copy = kindex::WriteStoredCopy(request);
  // The note serves both outcomes: here it is the reason for the failure, below it is the text for
  // the status bar.
  if (copy.path.empty()) {
    hooks_.ShowText(FromUtf8(copy.note), CBoxButtons::kOk, CBoxIcon::kExclamation);
    return {};
  }
  hooks_.SetPaneName(0, copy.note);
  return copy.path;
}

// Later commands are fallbacks: the first that starts ends the search. An empty list gives false.
bool CEntryLauncher::StartFirst(const std::vector<CCommandLine>& commands) {
  for (const CCommandLine& command : commands)
    if (start(command)) return true;
  return false;
}

void CEntryLauncher::ReportNotStarted() {
  hooks_.ShowText(FromUtf8(MessageUtf8(msg::kProgramNotStarted)), CBoxButtons::kOk, CBoxIcon::kExclamation);
}

void CEntryLauncher::OpenEntry(int entry, bool editor) {
  CLaunchTarget target = TargetOf(entry, editor ? kForEditor : kForApplication);
  if (target.file.empty()) return;
  // An editor may have several candidate commands; the file's own application has just one, so its
  // failure is reported at once.
  std::vector<CCommandLine> commands =
      editor ? EditorCommands(editorSources(), target) : std::vector<CCommandLine>{AssociationCommand(target.file)};
  if (!StartFirst(commands)) ReportNotStarted();
}

void CEntryLauncher::OpenEntryWith(int entry, const std::string& program) {
  CLaunchTarget target = TargetOf(entry, kForApplication);
  if (target.file.empty()) return;
  if (!StartFirst({ProgramCommand({program}, target, app_.Options().ExeParam)})) ReportNotStarted();
}

void CEntryLauncher::OpenInEditor(const std::string& file) {
  // There is no hit to jump to, so line and byte position are both 0.
  if (!StartFirst(EditorCommands(editorSources(), {file, 0, 0}))) ReportNotStarted();
}

void CEntryLauncher::StartEditor() {
  if (!StartFirst(EditorAloneCommands(editorSources())))
    hooks_.ShowText(FromUtf8(MessageUtf8(msg::kEditorNotStarted)), CBoxButtons::kOk, CBoxIcon::kStop);
}

void CEntryLauncher::ShowInFolder(int entry) {
  CFindList& result = app_.Result();
  if (entry < 0 || entry >= result.Entries().Count()) return;
  const CFileCondition& conditions = app_.FindDialog().request.conditions;
  if (result.Entries()[entry].IsFolder()) {
    std::string folder = result.ResolveEntryFile(entry, false, 0, conditions);
    // "/srv/" becomes "/srv", while the root "/" stays, as it would otherwise be empty.
    if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    StartFirst({AssociationCommand(folder)});
    return;
  }
  // A member is shown as its outermost archive, the file that exists; a
  // '>' in a real file's name is part of that name.
  int fileEntry = result.OwningFile(entry);
  if (fileEntry < 0) return;
  std::string path = result.ListedFile(fileEntry, conditions);
  // The file manager comes first because it can select the file; opening the folder shows only its
  // contents.
  if (!showItem(path)) StartFirst({AssociationCommand(FolderOf(path))});
}
