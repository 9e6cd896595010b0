#include "kelpra/shell/find_dialog_state.h"

#include "kelpra/common/messages.h"
#include "kelpra/common/ui_hooks.h"

namespace {

constexpr const char* kSection = "FindDlg";
constexpr const char* kDefaultFileTypes = "*.txt";

// Writes the first key, asking the user what to do while it fails. Returns
// false when the user chose to abort.
bool WriteFirstKey(const platform::Profile& profile, int value, bool& ok) {
  while (!profile.WriteInt(kSection, "fSubDir", value)) {
    CBoxAnswer answer = UiHooks().MessageBox(Message(msg::kDiskError), CBoxButtons::kAbortRetryIgnore, CBoxIcon::kStop);
    if (answer == CBoxAnswer::kRetry) continue;
    ok = false;
    return answer != CBoxAnswer::kAbort;
  }
  return true;
}

std::string WithoutTrailingSeparator(std::string folder) {
  if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

}  // namespace

CFindDlgState::CFindDlgState() { texts.fileTypes = kDefaultFileTypes; }

void CFindDlgState::Load(const platform::Profile& profile, const std::string& currentFolder) {
  request.subFolders = profile.GetInt(kSection, "fSubDir", 1);
  request.archives = profile.GetInt(kSection, "fArc", 1);
  request.indexed = profile.GetInt(kSection, "fIndex", 0);
  request.expressionMode = profile.GetInt(kSection, "fMetaChars", 0);
  keywords.Load(profile, kSection);
  texts.keyword = keywords.Head();
  fileTypes.Load(profile, kSection);
  texts.fileTypes = fileTypes.Items().empty() ? kDefaultFileTypes : fileTypes.Head();
  areas.Load(profile, kSection);
  if (areas.Items().empty()) areas.PutAtHead(WithoutTrailingSeparator(currentFolder));
  texts.area = areas.Head();
  request.conditions.Load(profile);
  for (CStoredSettings* part : parts_) part->Load(profile);
  request.searchMethod = methods.Selection();
}

bool CFindDlgState::Save(const platform::Profile& profile) const {
  bool ok = true;
  if (!WriteFirstKey(profile, request.subFolders, ok)) return false;
  ok = profile.WriteInt(kSection, "fArc", request.archives) && ok;
  ok = profile.WriteInt(kSection, "fIndex", request.indexed) && ok;
  ok = profile.WriteInt(kSection, "fMetaChars", request.expressionMode) && ok;
  ok = keywords.Save(profile, kSection) && ok;
  ok = fileTypes.Save(profile, kSection) && ok;
  ok = areas.Save(profile, kSection) && ok;
  request.conditions.Save(profile);
  for (const CStoredSettings* part : parts_) ok = part->Save(profile) && ok;
  return ok;
}

CValidation CFindDlgState::Validate() {
  methods.Select(request.searchMethod);
  request.searchMethod = methods.Selection();
  CValidation validation = ValidateRequest(texts, request);
  if (validation.message != 0) return validation;
  PutRequestAtHead();
  // A narrowing search keeps the narrowing text in its box and history.
  if (request.area.IsEmpty()) {
    texts.area = NarrowingText();
    areas.PutAtHead(texts.area);
  }
  return validation;
}

void CFindDlgState::TakeCommandLine(const CCommandLineRequest& line) {
  ApplySwitches(line, request);
  // A command line without a keyword asks for a file listing; an area not
  // given stays as it was. One without file types dives every file at once,
  // as kelpra-cli does, but the dialog it opens shows the current types.
  texts.keyword = line.texts.keyword;
  keywords.PutAtHead(texts.keyword.str());
  if (line.diveAtOnce || !line.texts.fileTypes.empty()) {
    texts.fileTypes = line.texts.fileTypes;
    fileTypes.PutAtHead(texts.fileTypes);
  }
  if (!line.texts.area.empty()) {
    texts.area = line.texts.area;
    areas.PutAtHead(texts.area);
  }
}

void CFindDlgState::PutRequestAtHead() {
  texts.keyword = request.keyword;
  texts.fileTypes = request.fileTypes.Text();
  texts.area = request.area.Path();
  keywords.PutAtHead(request.keyword.str());
  fileTypes.PutAtHead(texts.fileTypes);
  areas.PutAtHead(texts.area);
}
