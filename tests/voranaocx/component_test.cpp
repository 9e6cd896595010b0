// The control library as a client sees it: loaded by path, created through
// its class factory, called by dispatch id, registered per user.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/codepage.h"
#include "platform/file.h"
#include "platform/library.h"
#include "platform/profile.h"
#include "platform/xdg.h"
#include "tests/support/temp_tree.h"
#include "voranaocx/client/vorana_client.h"
#include "voranaocx/component_abi.h"
#include "voranaocx/registry/component_file.h"

namespace voranaocx {
namespace {

// FindControlLibrary has to fall back to this same path when no usable registration exists.
std::string BuiltLibrary() { return platform::ExecutableFolder() + "/" VO_LIBRARY_FILE; }

// Loads the built library for each test, with the configuration and cache folders moved into a
// temporary tree so that registration stays out of the user's own files.
class ComponentTest : public ::testing::Test {
 protected:
  // The variables are set before the library loads, so its code sees the test folders from the
  // start. A fatal failure here skips the test body.
  void SetUp() override {
    ::setenv("XDG_CONFIG_HOME", tree_.Path("config").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", tree_.Path("cache").c_str(), 1);
    ASSERT_TRUE(library_.LoadPath(BuiltLibrary()));
    getClassObject_ = library_.Function<VoDllGetClassObjectFn>("DllGetClassObject");
    canUnloadNow_ = library_.Function<VoDllFn>("DllCanUnloadNow");
    clear_ = library_.Function<VoVariantClearFn>("VoVariantClear");
    ASSERT_TRUE(getClassObject_ && canUnloadNow_ && clear_);
  }
  // Runs even when SetUp failed, so the folder settings do not carry over into later tests.
  void TearDown() override {
    ::unsetenv("XDG_CONFIG_HOME");
    ::unsetenv("XDG_CACHE_HOME");
  }

  // Returns a control with one reference, which the caller must Release. The factory is released
  // here, so the control alone decides whether the library may unload.
  VoDispatch* CreateControl() {
    VoClassFactory* factory = nullptr;
    EXPECT_EQ(getClassObject_(VO_CLSID_VORANA_CTRL, &factory), VO_S_OK);
    VoDispatch* control = nullptr;
    EXPECT_EQ(factory->vtbl->CreateInstance(factory, &control), VO_S_OK);
    factory->vtbl->Release(factory);
    return control;
  }

  testing_support::TempTree tree_;
  platform::Library library_;
  VoDllGetClassObjectFn getClassObject_ = nullptr;
  VoDllFn canUnloadNow_ = nullptr;
  VoVariantClearFn clear_ = nullptr;
};

TEST_F(ComponentTest, OnlyTheEntryPointsAreExported) {
  for (const char* name : {"DllGetClassObject", "DllCanUnloadNow", "DllRegisterServer", "DllUnregisterServer",
                           "VoVariantClear", "VoSetMessagePump", "VoSetStopCheck"})
    EXPECT_NE(library_.Symbol(name), nullptr) << name;
  // Mangled names spell out the parameter types, so these strings have to follow a change of
  // either signature for the check to keep its meaning.
  for (const char* internal : {"_ZN9voranaocx10DetectCodeESt17basic_string_viewIcSt11char_traitsIcEE",
                               "_ZN8platform4File4OpenERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEENS0_4ModeE"})
    EXPECT_EQ(library_.Symbol(internal), nullptr) << internal;
}

TEST_F(ComponentTest, UnknownClassIsRefused) {
  // A non-null marker that is never dereferenced: it shows that the refusal itself writes null to
  // the output.
  VoClassFactory* factory = reinterpret_cast<VoClassFactory*>(1);
  EXPECT_EQ(getClassObject_("{00000000-0000-0000-0000-000000000000}", &factory), VO_CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(factory, nullptr);
  EXPECT_EQ(getClassObject_(nullptr, &factory), VO_E_POINTER);
}

TEST_F(ComponentTest, PropertiesByDispatchId) {
  VoDispatch* control = CreateControl();
  VoVariant result{};
  // A property read passes no arguments and gets its value through the last parameter. A new
  // control has ruby at 1 and cache at 0.
  ASSERT_EQ(control->vtbl->Invoke(control, VO_DISPID_RUBY, VO_DISPATCH_PROPERTYGET, nullptr, 0, &result), VO_S_OK);
  EXPECT_EQ(result.type, VO_VT_I4);
  EXPECT_EQ(result.i4, 1);
  ASSERT_EQ(control->vtbl->Invoke(control, VO_DISPID_CACHE, VO_DISPATCH_PROPERTYGET, nullptr, 0, &result), VO_S_OK);
  EXPECT_EQ(result.i4, 0);

  // The variant borrows the literal, and 10 is its length without the NUL. The cast is needed
  // because str points to non-const characters.
  VoVariant path{VO_VT_STR, 0, const_cast<char*>("/some/path"), 10};
  EXPECT_EQ(control->vtbl->Invoke(control, VO_DISPID_PATH, VO_DISPATCH_PROPERTYPUT, &path, 1, nullptr), VO_S_OK);
  ASSERT_EQ(control->vtbl->Invoke(control, VO_DISPID_PATH, VO_DISPATCH_PROPERTYGET, nullptr, 0, &result), VO_S_OK);
  EXPECT_EQ(result.type, VO_VT_STR);
  EXPECT_EQ(std::string(result.str, result.length), "/some/path");
  // The string came from the library, so it goes back through the library's own clear function,
  // which also resets the type to empty.
  clear_(&result);
  EXPECT_EQ(result.type, VO_VT_EMPTY);

  VoVariant number{VO_VT_I4, 2, nullptr, 0};
  EXPECT_EQ(control->vtbl->Invoke(control, VO_DISPID_RUBY, VO_DISPATCH_PROPERTYPUT, &number, 1, nullptr), VO_S_OK);
  // Each call passes the other's kind of value: a string where ruby takes a number, then a number
  // where Convert takes a path.
  EXPECT_EQ(control->vtbl->Invoke(control, VO_DISPID_RUBY, VO_DISPATCH_PROPERTYPUT, &path, 1, nullptr),
            VO_DISP_E_TYPEMISMATCH);
  EXPECT_EQ(control->vtbl->Invoke(control, VO_DISPID_CONVERT, VO_DISPATCH_METHOD, &number, 1, &result),
            VO_DISP_E_TYPEMISMATCH);
  EXPECT_EQ(control->vtbl->Invoke(control, VO_DISPID_CONVERT, VO_DISPATCH_METHOD, nullptr, 0, &result),
            VO_DISP_E_BADPARAMCOUNT);
  // Id 6 answers to no method, which must be told apart from a known method called with the wrong
  // arguments.
  EXPECT_EQ(control->vtbl->Invoke(control, 6, VO_DISPATCH_METHOD, nullptr, 0, &result), VO_DISP_E_MEMBERNOTFOUND);
  control->vtbl->Release(control);
}

// Nonzero asks the running conversion to stop. The context pointer goes unused, so StopWhen can
// pass null for it.
int AlwaysStop(void*) { return 1; }

TEST_F(ComponentTest, AStopCheckEndsTheClientsConversionsOnly) {
  // The fixture is found from KELPRA_SOURCE, or from the working directory when that is not set.
  const char* source = std::getenv("KELPRA_SOURCE");
  std::string bytes;
  ASSERT_TRUE(platform::ReadWholeFile(std::string(source ? source : ".") + "/tests/fixtures/pdf/flate_two_pages.pdf", bytes));
  std::string pdf = tree_.Write("a.pdf", bytes);
  CVoranaClient client;
  ASSERT_TRUE(client.Create(BuiltLibrary()));
  // This uninterrupted text is the reference for the two later runs, so it must not be empty: a
  // stopped conversion also returns an empty string.
  std::string whole = client.Convert(pdf);
  ASSERT_FALSE(whole.empty());
  client.StopWhen(&AlwaysStop, nullptr);
  EXPECT_EQ(client.Convert(pdf), "");
  // The check was the client's conversion's: the library's own calls run on.
  VoDispatch* control = CreateControl();
  // The variant points into pdf's own buffer, so pdf has to stay alive and unchanged during the
  // call.
  VoVariant path{VO_VT_STR, 0, pdf.data(), pdf.size()};
  VoVariant result{};
  EXPECT_EQ(control->vtbl->Invoke(control, VO_DISPID_CONVERT, VO_DISPATCH_METHOD, &path, 1, &result), VO_S_OK);
  // str may be null, and building a std::string from a null pointer is undefined, hence the empty
  // literal in its place.
  EXPECT_EQ(std::string(result.str ? result.str : "", result.length), whole);
  clear_(&result);
  control->vtbl->Release(control);
  // A null check removes the earlier one, and the same client converts in full again.
  client.StopWhen(nullptr, nullptr);
  EXPECT_EQ(client.Convert(pdf), whole);
}

TEST_F(ComponentTest, ConvertAndLoadThroughTheClient) {
  std::string text = tree_.Write("a.txt", platform::Utf8ToCp932("一行\n"));
  std::string html = tree_.Write("a.html", "<html><body><ruby>字<rt>じ</rt></ruby></body></html>");
  CVoranaClient client;
  ASSERT_TRUE(client.Create(BuiltLibrary()));
  // The lone LF of the input comes out as CR LF, in CP932.
  EXPECT_EQ(client.Convert(text), platform::Utf8ToCp932("一行\r\n"));
  EXPECT_EQ(client.Convert(html), platform::Utf8ToCp932("字（じ）"));
  // With ruby at 0 the reading is dropped with its brackets: 字（じ） becomes 字. The change applies to
  // the next conversion by the same client.
  EXPECT_TRUE(client.SetProperty(VO_DISPID_RUBY, 0));
  EXPECT_EQ(client.Convert(html), platform::Utf8ToCp932("字"));
  // The path is never written. The client reports the failure as an empty string, not as a status.
  EXPECT_EQ(client.Convert(tree_.Path("missing.txt")), "");

  VoDispatch* control = CreateControl();
  VoVariant path{VO_VT_STR, 0, text.data(), text.size()};
  // Load is called with a null result pointer, so success shows in the status alone.
  EXPECT_EQ(control->vtbl->Invoke(control, VO_DISPID_LOAD, VO_DISPATCH_METHOD, &path, 1, nullptr), VO_S_OK);
  control->vtbl->Release(control);
}

TEST_F(ComponentTest, CanUnloadOnlyWhenNothingIsAlive) {
  EXPECT_EQ(canUnloadNow_(), VO_S_OK);
  VoDispatch* control = CreateControl();
  EXPECT_EQ(canUnloadNow_(), VO_S_FALSE);
  // Creation gives one reference and AddRef a second, so the two releases return 1 and then 0.
  // Only the last one lets the library unload again.
  control->vtbl->AddRef(control);
  EXPECT_EQ(control->vtbl->Release(control), 1u);
  EXPECT_EQ(control->vtbl->Release(control), 0u);
  EXPECT_EQ(canUnloadNow_(), VO_S_OK);
}

TEST_F(ComponentTest, RegistrationInThePerUserComponentFile) {
  EXPECT_EQ(FindControlLibrary(), BuiltLibrary());  // nothing registered: the one beside the program
  auto registerServer = library_.Function<VoDllFn>("DllRegisterServer");
  auto unregisterServer = library_.Function<VoDllFn>("DllUnregisterServer");
  ASSERT_EQ(registerServer(), VO_S_OK);
  EXPECT_EQ(ComponentFilePath(), tree_.Path("config") + "/kelpra/components");
  // The file has a section per id, with the names and the library path as its keys. It is read
  // here directly, to check what registering wrote apart from the library's own lookup.
  platform::Profile components(ComponentFilePath());
  EXPECT_EQ(components.GetString(VO_CLSID_VORANA_CTRL, "ProgID"), "VORANA.voranaCtrl.1");
  EXPECT_EQ(components.GetString(VO_CLSID_VORANA_CTRL, "Name"), "vorana Control");
  EXPECT_EQ(components.GetString(VO_CLSID_VORANA_PROPPAGE, "ProgID"), "VORANA.voranaPropPage.1");
  EXPECT_EQ(components.GetString(VO_LIBID_VORANAOCX, "Library"), BuiltLibrary());
  EXPECT_EQ(RegisteredLibrary(VO_CLSID_VORANA_CTRL), BuiltLibrary());

  // A registration pointing at a file that is gone falls back to the program's folder.
  components.WriteString(VO_CLSID_VORANA_CTRL, "Library", tree_.Path("gone/libvoranaocx.so"));
  EXPECT_EQ(FindControlLibrary(), BuiltLibrary());

  // The control's entry now holds the path that was written by hand, and unregistering has to
  // remove it all the same.
  ASSERT_EQ(unregisterServer(), VO_S_OK);
  EXPECT_EQ(RegisteredLibrary(VO_CLSID_VORANA_CTRL), "");
  // The type library's section has to be empty as well, seen through the same Profile object that
  // was opened before the removal.
  EXPECT_TRUE(components.Keys(VO_LIBID_VORANAOCX).empty());
}

}  // namespace
}  // namespace voranaocx
