// The library's entry points: the class factory of the control, its dispatch
// interface, and registration in the per-user component file.
#include <dlfcn.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <strings.h>

#include "platform/fs.h"
#include "platform/large_buffer.h"
#include "platform/profile.h"
#include "platform/xdg.h"
#include "voranaocx/component_abi.h"
#include "voranaocx/control/vorana_ctrl.h"
#include "voranaocx/engine/message_pump.h"
#include "voranaocx/registry/component_file.h"

namespace {

// Live control objects plus references held on the factory.
std::atomic<long> g_liveObjects{0};

VoResult SetString(VoVariant* result, const std::string& text) {
  // Must come from malloc, since VoVariantClear releases it with free. On failure the result stays
  // the empty variant that ControlInvoke put there.
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (!copy) return VO_E_OUTOFMEMORY;
  platform::AdviseLargePages(copy, text.size() + 1);
  std::memcpy(copy, text.data(), text.size());
  copy[text.size()] = '\0';
  result->type = VO_VT_STR;
  result->str = copy;
  result->length = text.size();
  return VO_S_OK;
}

void SetInt(VoVariant* result, int32_t value) {
  result->type = VO_VT_I4;
  result->i4 = value;
}

// Deriving from the C struct lets the pointer given to clients be cast back to the whole object.
// The count starts at 1, the reference that belongs to whoever called CreateInstance.
struct ControlObject : VoDispatch {
  std::atomic<uint32_t> references{1};
  voranaocx::CvoranaCtrl control;
};

ControlObject* AsControl(VoDispatch* self) { return static_cast<ControlObject*>(self); }

uint32_t ControlAddRef(VoDispatch* self) { return ++AsControl(self)->references; }

uint32_t ControlRelease(VoDispatch* self) {
  // The decremented value is taken in one atomic step, so when two threads release at once only
  // one of them sees 0 and deletes.
  uint32_t left = --AsControl(self)->references;
  if (left == 0) {
    delete AsControl(self);
    // Counted down after the delete, so DllCanUnloadNow does not answer VO_S_OK while the
    // destructor is still running.
    --g_liveObjects;
  }
  return left;
}

// A string argument, or nothing when args[0] is not one.
const VoVariant* StringArgument(const VoVariant* args, uint32_t argCount) {
  if (argCount != 1 || !args || args[0].type != VO_VT_STR || !args[0].str) return nullptr;
  return &args[0];
}

// Expects one of the three property ids, which the switch in ControlInvoke ensures: whatever is
// neither path nor Ruby is handled as Cache.
VoResult InvokeProperty(voranaocx::CvoranaCtrl& control, int32_t dispid, uint16_t flags, const VoVariant* args,
                        uint32_t argCount, VoVariant* result) {
  // Reading is tested first, so flags of 6 (get and put together) read the property and ignore the
  // arguments.
  if (flags & VO_DISPATCH_PROPERTYGET) {
    if (!result) return VO_E_POINTER;
    if (dispid == VO_DISPID_PATH) return SetString(result, control.Path());
    SetInt(result, dispid == VO_DISPID_RUBY ? control.Ruby() : control.Cache());
    return VO_S_OK;
  }
  if (!(flags & VO_DISPATCH_PROPERTYPUT)) return VO_DISP_E_MEMBERNOTFOUND;
  if (argCount != 1 || !args) return VO_DISP_E_BADPARAMCOUNT;
  if (dispid == VO_DISPID_PATH) {
    // The count is already known to be 1 here, so a null return means a wrong type or a null
    // string.
    if (!StringArgument(args, argCount)) return VO_DISP_E_TYPEMISMATCH;
    control.SetPath(std::string(args[0].str, args[0].length));
    return VO_S_OK;
  }
  if (args[0].type != VO_VT_I4) return VO_DISP_E_TYPEMISMATCH;
  if (dispid == VO_DISPID_RUBY)
    control.SetRuby(args[0].i4);
  else
    control.SetCache(args[0].i4);
  return VO_S_OK;
}

// Serves Load and Convert, which both take exactly one path. Load ignores the result variant;
// Convert requires it and is refused before any conversion work starts.
VoResult InvokeMethod(voranaocx::CvoranaCtrl& control, int32_t dispid, uint16_t flags, const VoVariant* args,
                      uint32_t argCount, VoVariant* result) {
  if (!(flags & VO_DISPATCH_METHOD)) return VO_DISP_E_MEMBERNOTFOUND;
  if (argCount != 1) return VO_DISP_E_BADPARAMCOUNT;
  const VoVariant* path = StringArgument(args, argCount);
  if (!path) return VO_DISP_E_TYPEMISMATCH;
  // Built from the stated length, not by searching for the NUL.
  std::string inPath(path->str, path->length);
  if (dispid == VO_DISPID_LOAD) {
    control.Load(inPath);
    return VO_S_OK;
  }
  if (!result) return VO_E_POINTER;
  return SetString(result, control.Convert(inPath));
}

VoResult ControlInvoke(VoDispatch* self, int32_t dispid, uint16_t flags, const VoVariant* args, uint32_t argCount,
                       VoVariant* result) {
  // Every error return below thus leaves a variant that can be cleared. The old content is
  // overwritten without being freed, so a caller reusing a variant clears it first.
  if (result) *result = VoVariant{VO_VT_EMPTY, 0, nullptr, 0};
  voranaocx::CvoranaCtrl& control = AsControl(self)->control;
  try {
    switch (dispid) {
      case VO_DISPID_PATH:
      case VO_DISPID_RUBY:
      case VO_DISPID_CACHE:
        return InvokeProperty(control, dispid, flags, args, argCount, result);
      case VO_DISPID_CONVERT:
      case VO_DISPID_LOAD:
        return InvokeMethod(control, dispid, flags, args, argCount, result);
      default:
        return VO_DISP_E_MEMBERNOTFOUND;
    }
  } catch (const std::bad_alloc&) {
    // Callers come through a C function pointer, so running out of memory is reported as a code
    // instead of an exception leaving the library.
    return VO_E_OUTOFMEMORY;
  }
}

const VoDispatchVtbl kControlVtbl = {ControlAddRef, ControlRelease, ControlInvoke};

// The one factory is static and never deleted, so its references go straight into the count of
// live objects. The returned number therefore includes controls: with one control and one factory
// reference alive, another AddRef returns 3.
uint32_t FactoryAddRef(VoClassFactory*) { return static_cast<uint32_t>(++g_liveObjects); }
uint32_t FactoryRelease(VoClassFactory*) { return static_cast<uint32_t>(--g_liveObjects); }

VoResult FactoryCreateInstance(VoClassFactory*, VoDispatch** object) {
  if (!object) return VO_E_POINTER;
  auto* control = new (std::nothrow) ControlObject();
  if (!control) return VO_E_OUTOFMEMORY;
  // Set before the object is handed out, because clients reach every function through this table.
  control->vtbl = &kControlVtbl;
  ++g_liveObjects;
  *object = control;
  return VO_S_OK;
}

const VoClassFactoryVtbl kFactoryVtbl = {FactoryAddRef, FactoryRelease, FactoryCreateInstance};
VoClassFactory g_factory = {&kFactoryVtbl};

// One section of the component file, named by classId. An empty progId means that no ProgID entry
// is written.
struct Registration {
  const char* classId;
  const char* progId;
  const char* name;
};

// The control class, its property page class and the type library.
const Registration kRegistrations[] = {
    {VO_CLSID_VORANA_CTRL, "VORANA.voranaCtrl.1", "vorana Control"},
    {VO_CLSID_VORANA_PROPPAGE, "VORANA.voranaPropPage.1", "vorana Property Page"},
    {VO_LIBID_VORANAOCX, "", "VORANAOCXLib 1.0"},
};

std::string OwnLibraryPath() {
  Dl_info info{};
  // Asks the loader which file contains this library's own code, so registration records the copy
  // that is actually running. The path is empty when the loader cannot tell.
  if (!dladdr(reinterpret_cast<void*>(&DllGetClassObject), &info) || !info.dli_fname) return {};
  return info.dli_fname;
}

}  // namespace

extern "C" {

VoResult DllGetClassObject(const char* classId, VoClassFactory** factory) {
  if (!classId || !factory) return VO_E_POINTER;
  *factory = nullptr;
  // Case is ignored, so the hexadecimal digits of the identifier may be spelled either way. For
  // another class *factory is already null.
  if (strcasecmp(classId, VO_CLSID_VORANA_CTRL) != 0) return VO_CLASS_E_CLASSNOTAVAILABLE;
  // The caller receives a reference of its own and must Release it, or DllCanUnloadNow keeps
  // answering VO_S_FALSE.
  FactoryAddRef(&g_factory);
  *factory = &g_factory;
  return VO_S_OK;
}

VoResult DllCanUnloadNow(void) { return g_liveObjects.load() == 0 ? VO_S_OK : VO_S_FALSE; }

VoResult DllRegisterServer(void) {
  std::string library = OwnLibraryPath();
  // The settings folder has to exist before the component file is written.
  if (library.empty() || !platform::CreateFolders(platform::SettingsFolder())) return VO_E_FAIL;
  platform::Profile components(voranaocx::ComponentFilePath());
  for (const Registration& entry : kRegistrations) {
    // The chain stops at the first failed write and the function returns; sections written before
    // it are not taken back.
    bool written = components.WriteString(entry.classId, "Name", entry.name) &&
                   components.WriteString(entry.classId, "Library", library) &&
                   (!*entry.progId || components.WriteString(entry.classId, "ProgID", entry.progId));
    if (!written) return VO_E_FAIL;
  }
  return VO_S_OK;
}

VoResult DllUnregisterServer(void) {
  platform::Profile components(voranaocx::ComponentFilePath());
  // Without a component file nothing is registered, which counts as success.
  if (!components.Exists()) return VO_S_OK;
  for (const Registration& entry : kRegistrations)
    if (!components.DeleteSection(entry.classId)) return VO_E_FAIL;
  return VO_S_OK;
}

void VoVariantClear(VoVariant* value) {
  if (!value) return;
  // Only a string owns memory. The variant is then reset to empty, so clearing it twice frees
  // nothing twice. Argument variants must not come here, as their strings belong to the caller.
  if (value->type == VO_VT_STR) std::free(value->str);
  *value = VoVariant{VO_VT_EMPTY, 0, nullptr, 0};
}

void VoSetMessagePump(VoMessagePumpFn pump) { voranaocx::SetMessagePump(pump); }

void VoSetStopCheck(VoStopCheckFn check, void* context) { voranaocx::SetStopCheck(check, context); }

}  // extern "C"
