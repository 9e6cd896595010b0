/*
 * Carries the page's values between the option record and the page, and has the plug-ins created
 * on the way in and out. Show comes first: it fills the values that Accept later writes back.
 */
#include "kelpra/shell/file_trans_page.h"

#include "kelpra/common/messages.h"
#include "kelpra/plugins/file_trans_array.h"
#include "kelpra/shell/option_record.h"
#include "platform/fs.h"

namespace {

// The record's switch fields in kind order (const or not, as the record).
template <typename Record>
auto Switches(Record& record) {
  // The order here is what ties a position in switches to a plug-in kind, so both copying loops
  // depend on it.
  return std::array{&record.fFTLha, &record.fFTZip, &record.fFTArj, &record.fFTTar,
                    &record.fFTCab, &record.fFTRar, &record.fFTKft, &record.fFTvorana};
}

}  // namespace

void CFileTransPage::Show(const COptionRecord& record, CFileTransArray& workArea) {
  workArea.CreateAll(record.strFTWorkPath);
  auto fields = Switches(record);
  for (size_t kind = 0; kind < fields.size(); ++kind) switches[kind] = *fields[kind];
  workPath = record.strFTWorkPath;
  remain = record.optFTRemain;
}

bool CFileTransPage::IsEnabled(const CFileTransArray& workArea, int kind) {
  CDLL* plugin = workArea.Plugins().GetPlugin(kind);
  return plugin && plugin->IsBound();
}

int CFileTransPage::Accept(COptionRecord& record, CFileTransArray& workArea) const {
  // Checked before anything is written, so a refused folder leaves the record untouched.
  if (!platform::FolderExists(workPath)) return msg::kFolderNotFound;
  auto fields = Switches(record);
  for (size_t kind = 0; kind < fields.size(); ++kind) *fields[kind] = switches[kind];
  record.strFTWorkPath = workPath;
  record.optFTRemain = remain;
  workArea.CreateAll(workPath);
  return 0;
}
