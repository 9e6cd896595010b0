// The text pane 0 shows while plug-ins extract or convert: "what message..."
// and "OK" once done; a step that follows a finished one is appended after
// " / ", so a nested chain stays readable.
#pragma once

#include <string>
#include <string_view>

class CProgressText {
 public:
  // what: the names of the file at hand (UTF-8); message: its message id.
  void Begin(std::string_view what, int message);
  void Done();

 private:
  std::string text_;
};
