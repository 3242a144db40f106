// The web process side of the page's bound functions: WebKit loads this extension into each
// web process it starts for the program, with the channel's socket name and token as start
// data. Whenever the main frame gets a fresh global object, the extension asks the program
// which functions to bind in that page and defines each (e.g. $call) as a native function
// that sends its text over the channel and returns the program's result synchronously. Where
// the channel cannot be reached nothing is bound here, and the host's document-start script
// binds the same names through the custom scheme instead.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <webkit2/webkit-web-extension.h>

#include "call_channel.h"

namespace {

struct Channel {
  std::string name, token;  // name: in the abstract namespace, without its leading NUL
  int fd = -1;
};
Channel channelState;

// The connection, made on first use; -1 when the program cannot be reached.
int connection() {
  Channel& c = channelState;
  if (c.fd >= 0 || c.name.empty()) return c.fd;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (c.name.size() + 1 >= sizeof address.sun_path) return -1;
  std::memcpy(address.sun_path + 1, c.name.data(), c.name.size());
  socklen_t size = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + c.name.size());
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
      !channel::writeFrame(fd, c.token)) {
    close(fd);
    c.name.clear();  // do not retry on every page load
    return -1;
  }
  c.fd = fd;
  return fd;
}

// One request and its reply. False when the channel failed (it is then dropped) or the
// program refused; `result` holds the reply's text.
bool ask(const std::string& request, std::string& result) {
  int fd = connection();
  std::string reply;
  if (fd < 0) return false;
  if (!channel::writeFrame(fd, request) || !channel::readFrame(fd, reply) || reply.empty()) {
    close(fd);
    channelState.fd = -1;
    channelState.name.clear();
    return false;
  }
  if (reply[0] != '1') return false;
  result.assign(reply, 1, std::string::npos);
  return true;
}

struct Bound {
  std::string name;
  uint64_t page;
};

// The bound function: String(text) as the scheme path's XHR sends it, the program's result
// back as the return value; a channel that fails throws, as a failed XHR would.
JSCValue* callProgram(GPtrArray* arguments, Bound* bound) {
  JSCContext* context = jsc_context_get_current();
  std::string text = "undefined";
  if (arguments->len > 0) {
    GBytes* bytes = jsc_value_to_string_as_bytes(static_cast<JSCValue*>(arguments->pdata[0]));
    if (!bytes) return jsc_value_new_undefined(context);  // the conversion threw: it propagates
    gsize size = 0;
    const char* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
    text.assign(data ? data : "", size);
    g_bytes_unref(bytes);
  }
  std::string request = channel::request('C', bound->page, bound->name + std::string(1, '\0') + text);
  if (request.size() > channel::maxFrame) {  // refused without dropping the channel
    jsc_context_throw_with_name(context, "RangeError", "the text is too long for a call");
    return jsc_value_new_undefined(context);
  }
  std::string result;
  if (!ask(request, result)) {
    jsc_context_throw_with_name(context, "NetworkError", "the program did not answer the call");
    return jsc_value_new_undefined(context);
  }
  // Decoded as the XHR's responseText was: a byte order mark dropped, bytes that are not
  // UTF-8 each read as U+FFFD (JavaScriptCore would refuse the whole text).
  size_t skip = result.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  gchar* valid = g_utf8_make_valid(result.data() + skip, gssize(result.size() - skip));
  GBytes* bytes = g_bytes_new_take(valid, std::strlen(valid));
  JSCValue* value = jsc_value_new_string_from_bytes(context, bytes);
  g_bytes_unref(bytes);
  return value;
}

void forgetBound(gpointer data) { delete static_cast<Bound*>(data); }

void onWindowObjectCleared(WebKitScriptWorld* world, WebKitWebPage* page, WebKitFrame* frame, gpointer) {
  if (!webkit_frame_is_main_frame(frame)) return;  // the page is one document
  uint64_t id = webkit_web_page_get_id(page);
  std::string names;
  if (!ask(channel::request('N', id), names)) return;
  g_autoptr(JSCContext) context = webkit_frame_get_js_context_for_script_world(frame, world);
  g_autoptr(JSCValue) global = jsc_context_get_global_object(context);
  size_t start = 0;
  while (start < names.size()) {
    size_t end = names.find('\n', start);
    if (end == std::string::npos) end = names.size();
    std::string name = names.substr(start, end - start);
    start = end + 1;
    if (name.empty()) continue;
    auto* bound = new Bound{name, id};
    g_autoptr(JSCValue) function = jsc_value_new_function_variadic(
        context, name.c_str(), G_CALLBACK(callProgram), bound, forgetBound, JSC_TYPE_VALUE);
    jsc_value_object_set_property(global, name.c_str(), function);
  }
}

}  // namespace

extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize_with_user_data(WebKitWebExtension*,
                                                                                const GVariant* data) {
  if (!data || !g_variant_is_of_type(const_cast<GVariant*>(data), G_VARIANT_TYPE("(ss)"))) return;
  const char* name = nullptr;
  const char* token = nullptr;
  g_variant_get(const_cast<GVariant*>(data), "(&s&s)", &name, &token);
  channelState.name = name;
  channelState.token = token;
  g_signal_connect(webkit_script_world_get_default(), "window-object-cleared", G_CALLBACK(onWindowObjectCleared),
                   nullptr);
}
