// WebKitGTK host library, part 2: the view. One web context per process. The page's
// functions (e.g. $call) reach the program over the direct channel (call_channel.h: the web
// process's extension, page_extension.cpp, binds them; the program's end is call_server.cpp).
// Where the channel cannot be had, the custom URI scheme here carries them instead: a user
// script injected at document start defines each registered function as a synchronous XHR
// POST of its text to "vantrell-call://call/<name>", and the scheme handler, which WebKit runs
// on the main thread, hands the body to the program's function and answers with the text the
// program set. Navigations pass through "decide-policy" to operation 3 of the program's
// handler; a file dropped on the view arrives there too, as a navigation to its file://
// address. Then come the exports that act on a browser or a frame.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "system_look.h"
#include "webkit_host.h"

using host::Handle;
using host::WindowHandle;

namespace wk {
namespace {

constexpr const char* callScheme = "vantrell-call";

// A view the host made, with the browser and frame handles that stand for it. The host holds
// one reference on each handle until the view is destroyed.
struct Browser {
  WebKitWebView* view;
  Handle browser;
  Handle frame;
};
std::vector<Browser> browsers;

const Browser* findView(WebKitWebView* view) {
  for (auto& b : browsers)
    if (b.view == view) return &b;
  return nullptr;
}

const Browser* findBrowser(Handle h) {
  for (auto& b : browsers)
    if (b.browser == h) return &b;
  return nullptr;
}

// The live view behind a browser or frame handle, or null.
WebKitWebView* viewOf(Handle h, int32_t classId) {
  Object* o = object(h, classId);
  return o ? static_cast<WebKitWebView*>(o->view) : nullptr;
}

// Defines each registered function in the page that the web process extension has not
// already bound natively (see call_channel.h). The XHR is synchronous because the page
// expects the result as the function's return value.
std::string bindingScript() {
  std::string s =
      "(function(){function bind(n,u){if(typeof window[n]==='function')return;"
      "window[n]=function(text){var x=new XMLHttpRequest();"
      "x.open('POST',u,false);x.send(String(text));return x.responseText;};}";
  for (const std::string& name : functionNames()) {
    g_autofree char* escaped = g_uri_escape_string(name.c_str(), nullptr, FALSE);
    s += "bind(" + jsString(name) + "," + jsString(std::string(callScheme) + "://call/" + escaped) + ");";
  }
  // the desktop's look, for the page to follow (look.js)
  std::string look = systemLook();
  if (!look.empty()) s += "window.vantrellSystemLook=" + jsString(look) + ";";
  return s + "})();";
}

std::string readAll(GInputStream* stream) {
  std::string out;
  if (!stream) return out;
  char buf[16384];
  for (;;) {
    gssize n = g_input_stream_read(stream, buf, sizeof buf, nullptr, nullptr);
    if (n <= 0) break;
    out.append(buf, size_t(n));
  }
  return out;
}

void finishText(WebKitURISchemeRequest* request, const std::string& text) {
  g_autoptr(GBytes) bytes = g_bytes_new(text.data(), text.size());
  g_autoptr(GInputStream) stream = g_memory_input_stream_new_from_bytes(bytes);
  g_autoptr(WebKitURISchemeResponse) response = webkit_uri_scheme_response_new(stream, gint64(text.size()));
  webkit_uri_scheme_response_set_status(response, 200, nullptr);
  webkit_uri_scheme_response_set_content_type(response, "text/plain; charset=utf-8");
  // WebKit 2.50 lets a file:// page read this scheme without it; where CORS is checked (the
  // scheme is registered as CORS-enabled) the page's opaque origin needs a wildcard.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Access-Control-Allow-Origin", "*");
  soup_message_headers_append(headers, "Cache-Control", "no-store");
  webkit_uri_scheme_response_set_http_headers(response, headers);  // takes the headers
  webkit_uri_scheme_request_finish_with_response(request, response);
}

void onCallRequest(WebKitURISchemeRequest* request, gpointer) {
  const char* method = webkit_uri_scheme_request_get_http_method(request);
  const char* path = webkit_uri_scheme_request_get_path(request);
  // Only the bound functions' POSTs from our own views are calls; anything else (a link or a
  // typed address) gets an error rather than reaching the program.
  if (!method || g_strcmp0(method, "POST") != 0 || !path ||
      !findView(webkit_uri_scheme_request_get_web_view(request))) {
    g_autoptr(GError) error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_SUPPORTED, "not a page call");
    webkit_uri_scheme_request_finish_error(request, error);
    return;
  }
  g_autofree char* name = g_uri_unescape_string(path[0] == '/' ? path + 1 : path, nullptr);
  g_autoptr(GInputStream) body = webkit_uri_scheme_request_get_http_body(request);
  std::string argument = readAll(body);
  logLine("call " + quoted(name));
  // Keep the request alive while the program runs: it may run the main loop and even close the
  // view meanwhile, which makes WebKit drop its own reference.
  g_autoptr(WebKitURISchemeRequest) keep = WEBKIT_URI_SCHEME_REQUEST(g_object_ref(request));
  finishText(request, pageCall(name ? name : "", argument));
}

// One context for the process: WebKit keeps its auxiliary processes and the scheme on it, and
// tearing it down at exit would race their shutdown, so it is never released.
WebKitWebContext* sharedContext() {
  static WebKitWebContext* context = nullptr;
  if (context) return context;
  const std::string& data = dataDirectory();
  const std::string& cache = cacheDirectory();
  if (!data.empty() || !cache.empty()) {
    g_autoptr(WebKitWebsiteDataManager) manager = WEBKIT_WEBSITE_DATA_MANAGER(g_object_new(
        WEBKIT_TYPE_WEBSITE_DATA_MANAGER, "base-data-directory", data.empty() ? nullptr : data.c_str(),
        "base-cache-directory", cache.empty() ? nullptr : cache.c_str(), nullptr));
    context = webkit_web_context_new_with_website_data_manager(manager);
  } else {
    context = WEBKIT_WEB_CONTEXT(g_object_ref(webkit_web_context_get_default()));
  }
  webkit_web_context_register_uri_scheme(context, callScheme, onCallRequest, nullptr, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, callScheme);
  // One local page that stays loaded: caches for back-forward and many documents only cost
  // memory.
  webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  startCallChannel(context);
  return context;
}

std::string requestReferer(WebKitURIRequest* request) {
  SoupMessageHeaders* headers = webkit_uri_request_get_http_headers(request);
  const char* referer = headers ? soup_message_headers_get_one(headers, "Referer") : nullptr;
  return referer ? referer : "";
}

gboolean onDecidePolicy(WebKitWebView* view, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                        gpointer) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
    // What WebKit cannot show would only end in an error page; leave the page as it is.
    auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
    if (webkit_response_policy_decision_is_mime_type_supported(response))
      webkit_policy_decision_use(decision);
    else
      webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(navigation);
  WebKitURIRequest* request = webkit_navigation_action_get_request(action);
  const char* uri = webkit_uri_request_get_uri(request);
  const char* method = webkit_uri_request_get_http_method(request);
  Object o;
  o.classId = host::RequestClass;
  o.url = uri ? uri : "";
  o.method = method ? method : "GET";
  o.referer = requestReferer(request);
  Handle r = newObject(std::move(o));
  const Browser* b = findView(view);
  Handle browser = b ? b->browser : 0, frame = b ? b->frame : 0;
  int32_t verdict = raiseBeforeNavigation(browser, frame, r, webkit_navigation_action_is_user_gesture(action),
                                          webkit_navigation_action_is_redirect(action));
  release(r);
  logLine("navigation " + quoted(uri) + (verdict ? " cancelled" : " allowed"));
  if (verdict)
    webkit_policy_decision_ignore(decision);
  else
    webkit_policy_decision_use(decision);
  return TRUE;
}

void onViewDestroyed(GtkWidget* widget, gpointer) {
  for (auto b = browsers.begin(); b != browsers.end(); ++b) {
    if (GTK_WIDGET(b->view) != widget) continue;
    Browser gone = *b;
    browsers.erase(b);
    if (Object* o = object(gone.browser, host::BrowserClass)) o->view = nullptr;
    if (Object* o = object(gone.frame, host::FrameClass)) o->view = nullptr;
    release(gone.browser);
    release(gone.frame);
    return;
  }
}

void evaluate(WebKitWebView* view, const char* script) {
  if (view && script)
    webkit_web_view_evaluate_javascript(view, script, -1, nullptr, nullptr, nullptr, nullptr, nullptr);
}

// For end-to-end tests: the script file named by VANTRELL_WEBKIT_TEST_SCRIPT runs in the page
// once, when the first page has loaded.
void onLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer) {
  static bool done = false;
  const char* path = std::getenv("VANTRELL_WEBKIT_TEST_SCRIPT");
  if (event != WEBKIT_LOAD_FINISHED || done || !path || !*path) return;
  done = true;
  gchar* text = nullptr;
  if (g_file_get_contents(path, &text, nullptr, nullptr)) evaluate(view, text);
  g_free(text);
}

}  // namespace

// The DRM render node with the lowest number, or where it would be on a machine that has none
// (WebKit only opens it for GPU buffers, which this host never asks for).
static std::string firstRenderNode() {
  std::string best;
  long bestNumber = -1;
  if (GDir* dir = g_dir_open("/dev/dri", 0, nullptr)) {
    while (const char* name = g_dir_read_name(dir)) {
      char* end = nullptr;
      if (!g_str_has_prefix(name, "renderD")) continue;
      long n = std::strtol(name + 7, &end, 10);
      if (end == name + 7 || *end || (bestNumber >= 0 && n >= bestNumber)) continue;
      bestNumber = n;
      best = std::string("/dev/dri/") + name;
    }
    g_dir_close(dir);
  }
  return best.empty() ? "/dev/dri/renderD128" : best;
}

// A view made at start-up only so that WebKit starts a web process while the program is still
// building its window; the program's view is created related to it and takes that process.
WebKitWebView* spareView = nullptr;

// GDK's scale factor of the display's first monitor (1 without a display).
int displayScale() {
  GdkDisplay* display = gdk_display_get_default();
  GdkMonitor* monitor = display ? gdk_display_get_monitor(display, 0) : nullptr;
  return monitor ? gdk_monitor_get_scale_factor(monitor) : 1;
}

void startWebProcess() {
  static bool started = false;  // once per run, even after the spare view was used
  if (started) return;
  started = true;
  // This process never draws with the GPU: the view has no composited layers (see its
  // settings), so the DMA-BUF renderer would set up a GL stack here that nothing uses. Two more
  // GL drivers would be loaded here only to ask questions: GDK sets up GLX when it opens the
  // display, and WebKit asks EGL which DRM device the web process should use, before it lets
  // that process start. Loading a driver takes a fifth of a second, on the path to the first
  // page; naming the device (the first render node, as WebKit would find on most machines)
  // skips the second. Set before GTK starts any thread; values the user gave win, and programs
  // the launcher starts get the environment it was started with.
  setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", 0);
  setenv("GDK_GL", "disable", 0);
  setenv("WEBKIT_WEB_RENDER_DEVICE_FILE", firstRenderNode().c_str(), 0);
  if (!gtk_init_check(nullptr, nullptr)) return;
  // On a display GDK scales (GDK_SCALE=2), a page that takes its process from a view made
  // outside any window lays itself out at the scale's size while drawing at its pixel ratio:
  // it shows at half its size (measured with WebKitGTK 2.50 under Xvfb; a view made in the
  // window does not). The page's own process starts with its view there.
  if (displayScale() != 1) return;
  spareView =
      WEBKIT_WEB_VIEW(g_object_ref_sink(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", sharedContext(), nullptr)));
  webkit_web_view_load_uri(spareView, "about:blank");
}

bool isOwnPage(uint64_t pageId) {
  for (auto& b : browsers)
    if (webkit_web_view_get_page_id(b.view) == pageId) return true;
  return false;
}

}  // namespace wk

using namespace wk;

// --- the view ---

EXPORT int32_t ELIB_CALL elibCreateBrowser(const char* url, WindowHandle parent, int32_t, int32_t, int32_t, int32_t,
                                           int32_t width, int32_t height) {
  logLine("elibCreateBrowser " + quoted(url) + " " + num(width) + " " + num(height));
  auto* container = reinterpret_cast<GtkWidget*>(parent);
  if (!container || !GTK_IS_CONTAINER(container)) return 0;
  raiseCommandLineOnce();  // in case the classes were registered after elibBasisInterface

  g_autoptr(WebKitUserContentManager) content = webkit_user_content_manager_new();
  std::string source = bindingScript();
  g_autoptr(WebKitUserScript) script =
      webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, script);

  g_autoptr(WebKitSettings) settings = webkit_settings_new();
  // Under a test script the page's console goes to standard output, where the test reads it.
  const char* testScript = std::getenv("VANTRELL_WEBKIT_TEST_SCRIPT");
  if (testScript && *testScript) g_object_set(settings, "enable-write-console-messages-to-stdout", TRUE, nullptr);
  // The page is flat HTML and CSS with no 3D or video: composited layers would bring a GL
  // stack into the web process for nothing but memory and start-up time.
  webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  if (hasSwitch("disable-web-security")) {
    // The nearest WebKit has to that switch: a file:// page may read any address.
    g_object_set(settings, "allow-file-access-from-file-urls", TRUE, "allow-universal-access-from-file-urls", TRUE,
                 nullptr);
  }

  // Our own reference until the container holds one; a container that refuses the view (a
  // window that already has a child) leaves nothing behind.
  // A view related to the spare one takes its context with its process.
  g_autoptr(GtkWidget) widget = GTK_WIDGET(g_object_ref_sink(
      spareView ? g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", spareView, "user-content-manager", content,
                               "settings", settings, nullptr)
                : g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", sharedContext(), "user-content-manager", content,
                               "settings", settings, nullptr)));
  if (spareView) {  // its process now belongs to the new view
    gtk_widget_destroy(GTK_WIDGET(spareView));
    g_clear_object(&spareView);
  }
  auto* view = WEBKIT_WEB_VIEW(widget);
  gtk_widget_set_hexpand(widget, TRUE);
  gtk_widget_set_vexpand(widget, TRUE);
  gtk_widget_set_halign(widget, GTK_ALIGN_FILL);
  gtk_widget_set_valign(widget, GTK_ALIGN_FILL);
  g_signal_connect(widget, "decide-policy", G_CALLBACK(onDecidePolicy), nullptr);
  g_signal_connect(widget, "destroy", G_CALLBACK(onViewDestroyed), nullptr);
  g_signal_connect(widget, "load-changed", G_CALLBACK(onLoadChanged), nullptr);
  gtk_container_add(GTK_CONTAINER(container), widget);
  if (gtk_widget_get_parent(widget) != container) return 0;
  gtk_widget_show(widget);

  Object b, f;
  b.classId = host::BrowserClass;
  b.view = view;
  f.classId = host::FrameClass;
  f.view = view;
  Browser created{view, newObject(std::move(b)), newObject(std::move(f))};
  browsers.push_back(created);
  raiseBrowserCreated(created.browser);
  if (url && *url) webkit_web_view_load_uri(view, url);
  return 1;
}

// The view already follows its container through GTK's layout. Nothing is done here: a size
// request would stop it from shrinking, and a queued resize would allocate the container
// again, whose size-allocate handler is what calls this export.
EXPORT void ELIB_CALL elibNotifyMoveOrResizeStarted(int32_t, int32_t, int32_t width, int32_t height) {
  logLine("elibNotifyMoveOrResizeStarted " + num(width) + " " + num(height));
}

EXPORT void ELIB_CALL elibQuit() {
  logLine("elibQuit");
  if (gtk_main_level() > 0) gtk_main_quit();
}

EXPORT void ELIB_CALL elibGetBrowserObject(WindowHandle window, void* browserWrapper) {
  logLine("elibGetBrowserObject " + num(window != 0));
  for (auto& b : browsers)
    if (reinterpret_cast<WindowHandle>(b.view) == window) return fill(browserWrapper, b.browser);
}

// --- browser ---

EXPORT WindowHandle ELIB_CALL elibGetWindowHandle(Handle h) {
  logLine("elibGetWindowHandle " + num(h));
  return reinterpret_cast<WindowHandle>(viewOf(h, host::BrowserClass));
}

EXPORT int32_t ELIB_CALL elibCanGoBack(Handle h) {
  logLine("elibCanGoBack " + num(h));
  WebKitWebView* v = viewOf(h, host::BrowserClass);
  return v && webkit_web_view_can_go_back(v);
}

EXPORT void ELIB_CALL elibGoBack(Handle h) {
  logLine("elibGoBack " + num(h));
  if (WebKitWebView* v = viewOf(h, host::BrowserClass)) webkit_web_view_go_back(v);
}

EXPORT int32_t ELIB_CALL elibCanGoForward(Handle h) {
  logLine("elibCanGoForward " + num(h));
  WebKitWebView* v = viewOf(h, host::BrowserClass);
  return v && webkit_web_view_can_go_forward(v);
}

EXPORT void ELIB_CALL elibGoForward(Handle h) {
  logLine("elibGoForward " + num(h));
  if (WebKitWebView* v = viewOf(h, host::BrowserClass)) webkit_web_view_go_forward(v);
}

EXPORT int32_t ELIB_CALL elibIsLoading(Handle h) {
  logLine("elibIsLoading " + num(h));
  WebKitWebView* v = viewOf(h, host::BrowserClass);
  return v && webkit_web_view_is_loading(v);
}

EXPORT void ELIB_CALL elibReload(Handle h) {
  logLine("elibReload " + num(h));
  if (WebKitWebView* v = viewOf(h, host::BrowserClass)) webkit_web_view_reload(v);
}

EXPORT void ELIB_CALL elibReloadIgnoreCache(Handle h) {
  logLine("elibReloadIgnoreCache " + num(h));
  if (WebKitWebView* v = viewOf(h, host::BrowserClass)) webkit_web_view_reload_bypass_cache(v);
}

EXPORT void ELIB_CALL elibStopLoad(Handle h) {
  logLine("elibStopLoad " + num(h));
  if (WebKitWebView* v = viewOf(h, host::BrowserClass)) webkit_web_view_stop_loading(v);
}

EXPORT int32_t ELIB_CALL elibHasDocument(Handle h) {
  logLine("elibHasDocument " + num(h));
  WebKitWebView* v = viewOf(h, host::BrowserClass);
  return v && webkit_web_view_get_uri(v);
}

// Only the main frame is exposed: the page is one document.
EXPORT void ELIB_CALL elibGetMainFrame(Handle h, void* frameWrapper) {
  logLine("elibGetMainFrame " + num(h));
  if (const Browser* b = findBrowser(h)) fill(frameWrapper, b->frame);
}

EXPORT void ELIB_CALL elibGetFrame(Handle h, const char* name, void* frameWrapper) {
  logLine("elibGetFrame " + num(h) + " " + quoted(name));
  const Browser* b = findBrowser(h);
  if (b && (!name || !*name)) fill(frameWrapper, b->frame);
}

EXPORT void ELIB_CALL elibGetFrameIndex(Handle h, int32_t index, void* frameWrapper) {
  logLine("elibGetFrameIndex " + num(h) + " " + num(index));
  const Browser* b = findBrowser(h);
  if (b && index == 0) fill(frameWrapper, b->frame);
}

EXPORT int32_t ELIB_CALL elibGetFrameCount(Handle h) {
  logLine("elibGetFrameCount " + num(h));
  return findBrowser(h) ? 1 : 0;
}

EXPORT void ELIB_CALL elibCloseBrowser(Handle h) {
  logLine("elibCloseBrowser " + num(h));
  if (WebKitWebView* v = viewOf(h, host::BrowserClass)) gtk_widget_destroy(GTK_WIDGET(v));
}

// The program counts zoom in levels; each level is a factor of 1.2.
EXPORT double ELIB_CALL elibGetZoomLevel(Handle h) {
  logLine("elibGetZoomLevel " + num(h));
  WebKitWebView* v = viewOf(h, host::BrowserClass);
  return v ? std::log(webkit_web_view_get_zoom_level(v)) / std::log(1.2) : 0.0;
}

EXPORT void ELIB_CALL elibSetZoomLevel(Handle h, double level) {
  logLine("elibSetZoomLevel " + num(h));
  if (WebKitWebView* v = viewOf(h, host::BrowserClass)) webkit_web_view_set_zoom_level(v, std::pow(1.2, level));
}

EXPORT void ELIB_CALL elibOpenDevTools(Handle h, int32_t, int32_t) {
  logLine("elibOpenDevTools " + num(h));
  WebKitWebView* v = viewOf(h, host::BrowserClass);
  if (!v) return;
  g_object_set(webkit_web_view_get_settings(v), "enable-developer-extras", TRUE, nullptr);
  webkit_web_inspector_show(webkit_web_view_get_inspector(v));
}

// --- frame ---

EXPORT void ELIB_CALL elibExecuteJavaScript(Handle h, const char* script) {
  logLine("elibExecuteJavaScript " + num(h));
  evaluate(viewOf(h, host::FrameClass), script);
}

EXPORT void ELIB_CALL elibExecuteJavaScriptEx(Handle h, const char* script, int32_t, int32_t, int32_t) {
  logLine("elibExecuteJavaScriptEx " + num(h));
  evaluate(viewOf(h, host::FrameClass), script);
}

EXPORT void ELIB_CALL elibLoadURL(Handle h, const char* url) {
  logLine("elibLoadURL " + num(h) + " " + quoted(url));
  WebKitWebView* v = viewOf(h, host::FrameClass);
  if (v && url) webkit_web_view_load_uri(v, url);
}

// Loads markup `html` as if it came from address `url`.
EXPORT void ELIB_CALL elibLoadString(Handle h, const char* html, const char* url) {
  logLine("elibLoadString " + num(h) + " " + quoted(url));
  WebKitWebView* v = viewOf(h, host::FrameClass);
  if (v && html) webkit_web_view_load_html(v, html, url);
}

EXPORT int32_t ELIB_CALL elibIsMain(Handle h) {
  logLine("elibIsMain " + num(h));
  return viewOf(h, host::FrameClass) ? 1 : 0;
}

EXPORT int32_t ELIB_CALL elibGetURL(Handle h, char* buffer, int32_t capacity) {
  logLine("elibGetURL " + num(h) + " " + num(capacity));
  WebKitWebView* v = viewOf(h, host::FrameClass);
  const char* uri = v ? webkit_web_view_get_uri(v) : nullptr;
  return host::writeText(uri ? uri : "", buffer, capacity);
}
