/* The binary interface of the document-to-text control library: a class
 * factory found by class identifier, and one dispatch interface whose
 * members are called by number. Plain C so that any client can bind it.
 *
 * Strings cross the interface as byte strings: a path is a file name as the
 * file system spells it (UTF-8), a converted text is Shift_JIS. */
#ifndef VORANAOCX_COMPONENT_ABI_H
#define VORANAOCX_COMPONENT_ABI_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define VO_CLSID_VORANA_CTRL "{4FD6BD6E-471A-48A6-8C52-5E8391ECBA9F}"
#define VO_CLSID_VORANA_PROPPAGE "{0D226AD4-5149-4F6B-96E4-1A9A7800D8DF}"
#define VO_LIBID_VORANAOCX "{49F38420-8AB2-4BA9-919C-573C16C593C3}"
#define VO_LIBRARY_FILE "libvoranaocx.so"

typedef int32_t VoResult;
#define VO_S_OK ((VoResult)0)
#define VO_S_FALSE ((VoResult)1)
#define VO_E_FAIL ((VoResult)0x80004005u)
#define VO_E_OUTOFMEMORY ((VoResult)0x8007000Eu)
#define VO_E_POINTER ((VoResult)0x80004003u)
#define VO_DISP_E_MEMBERNOTFOUND ((VoResult)0x80020003u)
#define VO_DISP_E_TYPEMISMATCH ((VoResult)0x80020005u)
#define VO_DISP_E_BADPARAMCOUNT ((VoResult)0x8002000Eu)
#define VO_CLASS_E_CLASSNOTAVAILABLE ((VoResult)0x80040111u)

/* Dispatch ids of the control. */
#define VO_DISPID_PATH 1
#define VO_DISPID_RUBY 2
#define VO_DISPID_CACHE 3
#define VO_DISPID_CONVERT 4
#define VO_DISPID_LOAD 5

/* Invoke flags. */
#define VO_DISPATCH_METHOD 1
#define VO_DISPATCH_PROPERTYGET 2
#define VO_DISPATCH_PROPERTYPUT 4

#define VO_VT_EMPTY 0
#define VO_VT_I4 3
#define VO_VT_STR 8

typedef struct VoVariant {
  int32_t type;
  int32_t i4;     /* VO_VT_I4 */
  char* str;      /* VO_VT_STR: NUL-terminated; a result's is freed by VoVariantClear */
  size_t length;  /* VO_VT_STR: bytes without the NUL */
} VoVariant;

typedef struct VoDispatch VoDispatch;
typedef struct VoDispatchVtbl {
  uint32_t (*AddRef)(VoDispatch* self);
  uint32_t (*Release)(VoDispatch* self);
  VoResult (*Invoke)(VoDispatch* self, int32_t dispid, uint16_t flags, const VoVariant* args, uint32_t argCount,
                     VoVariant* result);
} VoDispatchVtbl;
struct VoDispatch {
  const VoDispatchVtbl* vtbl;
};

typedef struct VoClassFactory VoClassFactory;
typedef struct VoClassFactoryVtbl {
  uint32_t (*AddRef)(VoClassFactory* self);
  uint32_t (*Release)(VoClassFactory* self);
  VoResult (*CreateInstance)(VoClassFactory* self, VoDispatch** object);
} VoClassFactoryVtbl;
struct VoClassFactory {
  const VoClassFactoryVtbl* vtbl;
};

/* The library's entry points. */
typedef VoResult (*VoDllGetClassObjectFn)(const char* classId, VoClassFactory** factory);
typedef VoResult (*VoDllFn)(void);
typedef void (*VoVariantClearFn)(VoVariant* value);

VoResult DllGetClassObject(const char* classId, VoClassFactory** factory);
/* VO_S_OK when no object or factory of the library is alive. */
VoResult DllCanUnloadNow(void);
/* Writes (removes) the library's classes in the per-user component file. */
VoResult DllRegisterServer(void);
VoResult DllUnregisterServer(void);
/* Frees the string of a variant the library filled. */
void VoVariantClear(VoVariant* value);
/* Installs the host's message pump (NULL removes it): long conversions call
 * it between steps, once per call, so that the host's window stays alive. A
 * conversion asked for from inside the pump gets the empty text. */
typedef void (*VoMessagePumpFn)(void);
void VoSetMessagePump(VoMessagePumpFn pump);
/* Installs, for the conversions of the calling thread, the host's question
 * whether to stop (NULL removes it): asked where the pump is, a non-zero
 * answer ends the conversion with the empty text, nothing of it cached. */
typedef int (*VoStopCheckFn)(void* context);
void VoSetStopCheck(VoStopCheckFn check, void* context);

#ifdef __cplusplus
}
#endif

#endif
