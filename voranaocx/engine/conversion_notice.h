// Problems a converter meets in a document that still gives text (a damaged
// stream, an unknown layout) go to standard error naming the document, as
// the host's other messages do: "PROGRAM: PATH: what".
#pragma once

#include <string>
#include <string_view>

namespace voranaocx {

// The document being converted on this thread while the scope lives.
class ConversionScope {
 public:
  explicit ConversionScope(const std::string& path);
  ~ConversionScope();
  ConversionScope(const ConversionScope&) = delete;
  ConversionScope& operator=(const ConversionScope&) = delete;

 private:
  const std::string* previous_;
};

// One line on standard error about the document in scope.
void ReportConversionProblem(std::string_view what);

}  // namespace voranaocx
