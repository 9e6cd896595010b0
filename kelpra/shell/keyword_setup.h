// The keyword language a front end dives with: the metacharacter set, stored
// with the search dialog, and the registered keywords of "METASTR.INI",
// which lives beside "kelpra.ini".
#pragma once

#include "kelpra/dive/dive_run.h"
#include "kelpra/keywords/meta_string_array.h"
#include "kelpra/keywords/metachars.h"
#include "kelpra/shell/kelpra_app.h"
#include "kelpra/shell/stored_settings.h"

struct CKeywordSetup {
  CMetaChars metaChars;
  CStoredObject<CMetaChars> storedMetaChars{metaChars};
  CMetaStringArray registered;

  // After start-up, which has loaded the metacharacters.
  void LoadRegistered(const CKelpraApp& app) {
    registered.Load(CDFile(app.Settings().Path()).FolderPart(), metaChars);
  }
  CKeywordLanguage Language() const { return {metaChars, registered}; }
};
