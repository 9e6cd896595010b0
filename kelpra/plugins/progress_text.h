// The text pane 0 shows while plug-ins extract or convert: "what message..."
// and "OK" once done. A step that works on what the finished step before it
// gave (a member of an extracted member, a document once extracted) is
// appended after " / ", so a nested chain stays readable; any other step
// starts the text afresh. The pane shows the file at hand, never a history.
#pragma once

#include <string>
#include <string_view>

class CProgressText {
 public:
  // Steps kept in one text at most, however deep the nesting goes.
  static constexpr int kMostSteps = 4;

  // what: the names of the file at hand (UTF-8), "archive>member" for an
  // extraction; message: its message id.
  void Begin(std::string_view what, int message);
  void Done();
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
  // The last name of the step before: what it extracted or converted.
  std::string lastName_;
  int steps_ = 0;
  bool done_ = false;
};
