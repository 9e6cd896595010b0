// Creates the document-to-text control by its class identifier and calls it
// by dispatch id, as a program hosting the control does.
#pragma once

#include <cstdint>
#include <string>

#include "platform/library.h"
#include "voranaocx/component_abi.h"

namespace voranaocx {

// The library registered for the control in the per-user component file; when
// none is (or the registered file is gone), the one installed beside the program.
std::string FindControlLibrary();

class CVoranaClient {
 public:
  CVoranaClient() = default;
  ~CVoranaClient();
  CVoranaClient(const CVoranaClient&) = delete;
  CVoranaClient& operator=(const CVoranaClient&) = delete;

  // Loads the library at libraryPath (FindControlLibrary() when empty) and
  // creates one control; false when either fails.
  bool Create(const std::string& libraryPath = "");
  bool IsCreated() const { return control_ != nullptr; }

  // Sets the Ruby or Cache property (VO_DISPID_RUBY, VO_DISPID_CACHE).
  bool SetProperty(int32_t dispid, int32_t value);
  // Convert(inPath): the document's Shift_JIS text, empty on any failure.
  std::string Convert(const std::string& inPath);
  // The same into text, whose buffer a caller converting many files reuses.
  void Convert(const std::string& inPath, std::string& text);
  // Each conversion asks check(context) between its steps and gives the
  // empty text once it answers non-zero (nullptr: conversions run to their
  // end). A library without the entry point always converts to the end.
  void StopWhen(VoStopCheckFn check, void* context) {
    stopCheck_ = check;
    stopContext_ = context;
  }

 private:
  // The converted text into text, given up (empty) when the check says so
  // between its pieces.
  void CopyText(const VoVariant& result, std::string& text) const;

  platform::Library library_;
  VoDispatch* control_ = nullptr;
  VoVariantClearFn clear_ = nullptr;
  decltype(&VoSetStopCheck) setStopCheck_ = nullptr;
  VoStopCheckFn stopCheck_ = nullptr;
  void* stopContext_ = nullptr;
};

}  // namespace voranaocx
