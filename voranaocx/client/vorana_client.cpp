/*
 * Drives a control that lives in a shared library loaded at run time. Create resolves the entry
 * points and obtains the control through a short-lived factory; until it succeeds, SetProperty
 * returns false and Convert gives an empty text. A conversion passes the path as a variant, copies
 * the returned text into the caller's string and then hands the variant back to the library to
 * free.
 */
#include "voranaocx/client/vorana_client.h"

#include <algorithm>

#include "platform/fs.h"
#include "platform/large_buffer.h"
#include "platform/xdg.h"
#include "voranaocx/registry/component_file.h"

namespace voranaocx {

std::string FindControlLibrary() {
  std::string registered = RegisteredLibrary(VO_CLSID_VORANA_CTRL);
  if (!registered.empty() && platform::FileExists(registered)) return registered;
  return platform::ExecutableFolder() + "/" VO_LIBRARY_FILE;
}

CVoranaClient::~CVoranaClient() {
  // This body runs before library_ is destroyed, so Release is called while the library object
  // still exists.
  if (control_) control_->vtbl->Release(control_);
}

bool CVoranaClient::Create(const std::string& libraryPath) {
  // A second call keeps the control it has and ignores libraryPath.
  if (control_) return true;
  if (!library_.LoadPath(libraryPath.empty() ? FindControlLibrary() : libraryPath)) return false;
  auto getClassObject = library_.Function<VoDllGetClassObjectFn>("DllGetClassObject");
  clear_ = library_.Function<VoVariantClearFn>("VoVariantClear");
  // This entry point may be absent: the test below leaves it out, and Convert then runs without a
  // stop check.
  setStopCheck_ = library_.Function<decltype(&VoSetStopCheck)>("VoSetStopCheck");
  VoClassFactory* factory = nullptr;
  if (!getClassObject || !clear_ || getClassObject(VO_CLSID_VORANA_CTRL, &factory) != VO_S_OK) return false;
  VoResult created = factory->vtbl->CreateInstance(factory, &control_);
  // The factory is needed for one call only, so its reference is dropped whether or not a control
  // came back.
  factory->vtbl->Release(factory);
  if (created != VO_S_OK) control_ = nullptr;
  return control_ != nullptr;
}

bool CVoranaClient::SetProperty(int32_t dispid, int32_t value) {
  if (!control_) return false;
  VoVariant argument{VO_VT_I4, value, nullptr, 0};
  return control_->vtbl->Invoke(control_, dispid, VO_DISPATCH_PROPERTYPUT, &argument, 1, nullptr) == VO_S_OK;
}

std::string CVoranaClient::Convert(const std::string& inPath) {
  std::string text;
  Convert(inPath, text);
  return text;
}

void CVoranaClient::CopyText(const VoVariant& result, std::string& text) const {
  // Fresh memory for a text of hundreds of megabytes takes a while to come:
  // a stopped dive need not wait for all of it.
  constexpr size_t kPiece = size_t{8} << 20;
  platform::ReserveLarge(text, result.length);
  // A text of 20 MiB goes in pieces at 0, 8 and 16 MiB, with the check asked before the second and
  // third. Up to 8 MiB it is not asked at all.
  for (size_t at = 0; at < result.length; at += kPiece) {
    if (stopCheck_ && at > 0 && stopCheck_(stopContext_)) {
      // Swapping gives the reserved memory back, where clear() would keep it.
      std::string().swap(text);
      return;
    }
    text.append(result.str + at, std::min(kPiece, result.length - at));
  }
}

void CVoranaClient::Convert(const std::string& inPath, std::string& text) {
  text.clear();
  if (!control_) return;
  VoVariant argument{VO_VT_STR, 0, const_cast<char*>(inPath.c_str()), inPath.size()};
  // Starts as VO_VT_EMPTY, so clear_ below has a valid variant even when the call fails.
  VoVariant result{};
  // The check holds for this thread's conversions: installed for this one only.
  bool stoppable = setStopCheck_ && stopCheck_;
  if (stoppable) setStopCheck_(stopCheck_, stopContext_);
  VoResult invoked = control_->vtbl->Invoke(control_, VO_DISPID_CONVERT, VO_DISPATCH_METHOD, &argument, 1, &result);
  if (stoppable) setStopCheck_(nullptr, nullptr);
  if (invoked == VO_S_OK && result.type == VO_VT_STR) CopyText(result, text);
  // The library allocated the string, so the library frees it, and only after CopyText has read
  // it.
  clear_(&result);
}

}  // namespace voranaocx
