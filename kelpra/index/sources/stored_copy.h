// A file listed from a server's index whose share is not mounted here: the
// text the server's index stored, fetched from a source that lists the same
// host's paths and written as a read-only file for an editor. A hit line's
// number is the stored text's, so the editor's line is the hit's.
#pragma once

#include <string>
#include <vector>

#include "kelpra/dive/server_path.h"
#include "kelpra/plugins/editor_text.h"

namespace kindex {

struct CStoredCopyRequest {
  // As the source lists it: the found file ("fs1:/srv/share/a.txt"), or
  // its folder and a member's chain ("fs1:/srv/share/a.zip>b/c.txt").
  std::string listed;
  // Index sources as kelpra.ini names them: those of listed's host are asked.
  std::vector<std::string> sources;
  std::string folder;                 // where the copy goes: the run's own folder
  CEditorTextForm form;
  unsigned timeoutMs = 10000;
};

struct CStoredCopy {
  std::string path;    // the copy; empty when none could be made
  std::string source;  // the source that gave the text
  // What the user is told: that a copy of the stored text opens, or why
  // nothing can; it names the listed path.
  std::string note;
};

CStoredCopy WriteStoredCopy(const CStoredCopyRequest& request);

}  // namespace kindex
