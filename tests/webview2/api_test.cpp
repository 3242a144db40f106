// Our WebView2 declarations against the published interfaces: the vtable slot of every method
// the host calls, and the IID of every interface it asks for or implements, as the public IDL
// gives them. A method declared out of place calls the wrong entry of the real runtime.
#include <gtest/gtest.h>

#include <cstring>

#include "../../hosts/webview2/webview2_api.h"

namespace {

// The vtable slot of a virtual member function: under the Itanium C++ ABI (which mingw's g++
// follows) its pointer holds 1 + the entry's byte offset.
template <class F>
long slotOf(F f) {
  static_assert(sizeof(F) == 2 * sizeof(void*), "a pointer to member function is {ptr, adj}");
  uintptr_t raw[2];
  std::memcpy(raw, &f, sizeof raw);
  return (raw[0] & 1) ? long((raw[0] - 1) / sizeof(void*)) : -1;
}

std::string text(const GUID& g) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%08lx-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x",
                static_cast<unsigned long>(g.Data1), g.Data2, g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3],
                g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
  return buf;
}

#define SLOT(iface, method, slot) \
  { #iface "::" #method, slotOf(&iface::method), slot }

}  // namespace

TEST(WebView2Api, MethodsTheHostCallsSitInTheirPublishedSlots) {
  const struct {
    const char* name;
    long actual, published;
  } cases[] = {
      SLOT(ICoreWebView2Environment, CreateCoreWebView2Controller, 3),
      SLOT(ICoreWebView2EnvironmentOptions, get_AdditionalBrowserArguments, 3),
      SLOT(ICoreWebView2EnvironmentOptions, get_Language, 5),
      SLOT(ICoreWebView2EnvironmentOptions, get_TargetCompatibleBrowserVersion, 7),
      SLOT(ICoreWebView2EnvironmentOptions, put_AllowSingleSignOnUsingOSPrimaryAccount, 10),
      SLOT(ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler, Invoke, 3),
      SLOT(ICoreWebView2CreateCoreWebView2ControllerCompletedHandler, Invoke, 3),
      SLOT(ICoreWebView2Controller, put_IsVisible, 4),
      SLOT(ICoreWebView2Controller, put_Bounds, 6),
      SLOT(ICoreWebView2Controller, get_ZoomFactor, 7),
      SLOT(ICoreWebView2Controller, put_ZoomFactor, 8),
      SLOT(ICoreWebView2Controller, MoveFocus, 12),
      SLOT(ICoreWebView2Controller, NotifyParentWindowPositionChanged, 23),
      SLOT(ICoreWebView2Controller, Close, 24),
      SLOT(ICoreWebView2Controller, get_CoreWebView2, 25),
      SLOT(ICoreWebView2Controller4, put_AllowExternalDrop, 37),
      SLOT(ICoreWebView2, get_Settings, 3),
      SLOT(ICoreWebView2, get_Source, 4),
      SLOT(ICoreWebView2, Navigate, 5),
      SLOT(ICoreWebView2, NavigateToString, 6),
      SLOT(ICoreWebView2, add_NavigationStarting, 7),
      SLOT(ICoreWebView2, add_NavigationCompleted, 15),
      SLOT(ICoreWebView2, add_ProcessFailed, 25),
      SLOT(ICoreWebView2, AddScriptToExecuteOnDocumentCreated, 27),
      SLOT(ICoreWebView2, ExecuteScript, 29),
      SLOT(ICoreWebView2, Reload, 31),
      SLOT(ICoreWebView2, get_BrowserProcessId, 37),
      SLOT(ICoreWebView2, get_CanGoBack, 38),
      SLOT(ICoreWebView2, get_CanGoForward, 39),
      SLOT(ICoreWebView2, GoBack, 40),
      SLOT(ICoreWebView2, GoForward, 41),
      SLOT(ICoreWebView2, Stop, 43),
      SLOT(ICoreWebView2, add_NewWindowRequested, 44),
      SLOT(ICoreWebView2, AddHostObjectToScript, 49),
      SLOT(ICoreWebView2, OpenDevToolsWindow, 51),
      SLOT(ICoreWebView2Settings, put_IsScriptEnabled, 4),
      SLOT(ICoreWebView2Settings, put_IsStatusBarEnabled, 10),
      SLOT(ICoreWebView2Settings, put_AreDevToolsEnabled, 12),
      SLOT(ICoreWebView2Settings, put_AreDefaultContextMenusEnabled, 14),
      SLOT(ICoreWebView2Settings, put_AreHostObjectsAllowed, 16),
      SLOT(ICoreWebView2Settings, put_IsZoomControlEnabled, 18),
      SLOT(ICoreWebView2Settings3, put_AreBrowserAcceleratorKeysEnabled, 24),
      SLOT(ICoreWebView2NavigationStartingEventHandler, Invoke, 3),
      SLOT(ICoreWebView2NavigationStartingEventArgs, get_Uri, 3),
      SLOT(ICoreWebView2NavigationStartingEventArgs, get_IsUserInitiated, 4),
      SLOT(ICoreWebView2NavigationStartingEventArgs, get_IsRedirected, 5),
      SLOT(ICoreWebView2NavigationStartingEventArgs, put_Cancel, 8),
      SLOT(ICoreWebView2NewWindowRequestedEventHandler, Invoke, 3),
      SLOT(ICoreWebView2NewWindowRequestedEventArgs, get_Uri, 3),
      SLOT(ICoreWebView2NewWindowRequestedEventArgs, put_Handled, 6),
      SLOT(ICoreWebView2NewWindowRequestedEventArgs, get_IsUserInitiated, 8),
      SLOT(ICoreWebView2NavigationCompletedEventHandler, Invoke, 3),
      SLOT(ICoreWebView2ProcessFailedEventHandler, Invoke, 3),
      SLOT(ICoreWebView2ProcessFailedEventArgs, get_ProcessFailedKind, 3),
  };
  for (const auto& c : cases) EXPECT_EQ(c.actual, c.published) << c.name;
}

TEST(WebView2Api, InterfacesCarryTheirPublishedIids) {
  const struct {
    const char* name;
    GUID iid;
    const char* published;
  } cases[] = {
      {"Environment", ICoreWebView2Environment::iid, "b96d755e-0319-4e92-a296-23436f46a1fc"},
      {"EnvironmentOptions", ICoreWebView2EnvironmentOptions::iid, "2fde08a8-1e9a-4766-8c05-95a9ceb9d1c5"},
      {"EnvironmentCompleted", ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler::iid,
       "4e8a3389-c9d8-4bd2-b6b5-124fee6cc14d"},
      {"ControllerCompleted", ICoreWebView2CreateCoreWebView2ControllerCompletedHandler::iid,
       "6c4819f3-c9b7-4260-8127-c9f5bde7f68c"},
      {"Controller", ICoreWebView2Controller::iid, "4d00c0d1-9434-4eb6-8078-8697a560334f"},
      {"Controller4", ICoreWebView2Controller4::iid, "97d418d5-a426-4e49-a151-e1a10f327d9e"},
      {"CoreWebView2", ICoreWebView2::iid, "76eceacb-0462-4d94-ac83-423a6793775e"},
      {"Settings", ICoreWebView2Settings::iid, "e562e4f0-d7fa-43ac-8d71-c05150499f00"},
      {"Settings3", ICoreWebView2Settings3::iid, "fdb5ab74-af33-4854-84f0-0a631deb5eba"},
      {"NavigationStartingHandler", ICoreWebView2NavigationStartingEventHandler::iid,
       "9adbe429-f36d-432b-9ddc-f8881fbd76e3"},
      {"NewWindowRequestedHandler", ICoreWebView2NewWindowRequestedEventHandler::iid,
       "d4c185fe-c81c-4989-97af-2d3fa7ab5651"},
      {"NavigationCompletedHandler", ICoreWebView2NavigationCompletedEventHandler::iid,
       "d33a35bf-1c49-4f98-93ab-006e0533fe1c"},
      {"ProcessFailedHandler", ICoreWebView2ProcessFailedEventHandler::iid, "79e0aea4-990b-42d9-aa1d-0fcc2e5bc7f1"},
  };
  for (const auto& c : cases) EXPECT_EQ(text(c.iid), c.published) << c.name;
}
