// CFindDlgState: what the search dialog keeps for the whole program run: the
// current request, the texts of its three boxes with their histories, the
// file conditions, the search method list, and the parts of other
// subsystems stored with it. Loaded at start-up, saved at exit.
#pragma once

#include <string>
#include <vector>

#include "kelpra/dive/dive_request.h"
#include "kelpra/keywords/search_method_list.h"
#include "kelpra/shell/history.h"
#include "kelpra/shell/stored_settings.h"
#include "platform/profile.h"

class CFindDlgState {
 public:
  CFindDlgState();
  CFindDlgState(const CFindDlgState&) = delete;
  CFindDlgState& operator=(const CFindDlgState&) = delete;

  // Stored after the dialog's own keys and the search methods, in the order
  // attached; not owned.
  void Attach(CStoredSettings& part) { parts_.push_back(&part); }

  // currentFolder is the first area when the history holds none.
  void Load(const platform::Profile& profile, const std::string& currentFolder);
  // Writes fSubDir first: when that fails, message 626 lets the user abort
  // (nothing more is written), retry, or ignore. Returns whether everything
  // was written.
  bool Save(const platform::Profile& profile) const;

  // The dialog's OK: validates the current texts into the request and, when
  // valid, puts the three texts at the head of their histories.
  CValidation Validate();
  // A command-line request: its switches go into the request, its keyword
  // and file types (empty when not given) and its area (when given) become
  // the boxes' texts and the heads of their histories.
  void TakeCommandLine(const CCommandLineRequest& line);
  // Makes the request's texts the current ones and the heads of their
  // histories: after a valid request and after a tag file was read.
  void PutRequestAtHead();

  CDiveRequest request;
  CRequestTexts texts;  // what the three boxes show
  CHistory keywords{"Str", CHistory::Encoding::kShiftJis};
  CHistory fileTypes{"File", CHistory::Encoding::kName};
  CHistory areas{"Path", CHistory::Encoding::kName};
  CSearchMethodList methods;

 private:
  CStoredObject<CSearchMethodList> storedMethods_{methods};
  std::vector<CStoredSettings*> parts_{&storedMethods_};
};
