// Found files that a dive reads from somewhere other than this machine's
// file system: texts an index stored, named as their source names them
// ("host:/share/a.txt"). The dive takes them in the order given, a folder's
// files together, and reads each text as the converter it was read
// through would give it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "kelpra/dive/stored_text.h"
#include "platform/find.h"

struct CStoredFile {
  std::string path;           // the found file as shown
  std::string chain;          // an archive member's display chain ("a.zip>b/c.txt"), or empty
  platform::FindData found;   // what is known of its size and time
  // Its text as a dive of the file itself reads it, with the converter's label.
  std::shared_ptr<const CStoredText> stored;
};

class CStoredFiles {
 public:
  // Something the dive's log (and the user) must hear: a source that does
  // not answer, when a source was refreshed.
  using SayFn = std::function<void(std::string_view name, std::string_view text, bool error)>;

  virtual ~CStoredFiles() = default;
  // The next file; false at the end.
  virtual bool Next(CStoredFile& file, const SayFn& say) = 0;
};
