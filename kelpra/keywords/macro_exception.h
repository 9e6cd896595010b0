// The keyword language's internal exit: a registered keyword reference that
// cannot be expanded. It never leaves the expression compiler and the
// registered keyword list, which turn it into message 656.
#pragma once

class CMacroException {
 public:
  explicit CMacroException(int code = 0) : code_(code) {}
  int Code() const { return code_; }

 private:
  int code_;
};
