// A host's stop check for conversion tests: it says stop at its ask'th
// question and counts the questions asked.
#pragma once

namespace testing_support {

struct StopAt {
  int ask;
  int asked = 0;
  static int Check(void* context) {
    auto* self = static_cast<StopAt*>(context);
    return ++self->asked >= self->ask ? 1 : 0;
  }
};

}  // namespace testing_support
