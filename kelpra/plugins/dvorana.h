// CDvorana: hosts the document-to-text control. It creates the control by
// class identifier through the component layer and calls Convert by its
// dispatch id; the control's properties keep their defaults.
#pragma once

#include <string>

#include "voranaocx/client/vorana_client.h"

class CDvorana {
 public:
  // The library registered for the control, else the one beside the program.
  bool Create() { return client_.Create(); }
  // The whole Shift_JIS text of the document at path; empty on failure.
  std::string Convert(const std::string& path) { return client_.Convert(path); }
  void StopWhen(VoStopCheckFn check, void* context) { client_.StopWhen(check, context); }

 private:
  voranaocx::CVoranaClient client_;
};
