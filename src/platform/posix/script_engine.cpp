// Script engine on linux: one Duktape heap per engine.
//
// Duktape's own JSON object is deleted at creation, so the engine script's serializer is the
// one in force, as on the Script Control. Texts cross the boundary as UTF-8 outside and
// CESU-8 inside (Duktape's form for characters outside the BMP): converted both ways here.
// Every engine is a heap of its own, so nothing one use does can reach another.
#include "platform/script_engine.h"

#include <duktape.h>

#include <cstring>
#include <mutex>
#include <unordered_set>

#include "platform/text.h"

struct ScriptEngine::Impl {
  duk_context* ctx = nullptr;
  int cached = 0;  // compiled texts kept in the heap stash
  ScriptEngine::Outcome last = ScriptEngine::Outcome::Done;
};

namespace {

// True when the text is well-formed UTF-8 of characters in the BMP (an encoded surrogate
// counts as the unit it stands for, as the decoder takes it): its CESU-8 form is the same
// bytes.
bool cesuAsItIs(const std::string& s) {
  for (size_t i = 0, n = s.size(); i < n;) {
    unsigned char c = s[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    int len = c >= 0xC2 && c < 0xE0 ? 2 : c >= 0xE0 && c < 0xF0 ? 3 : 0;
    if (len == 0 || i + len > n) return false;
    for (int k = 1; k < len; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    if (c == 0xE0 && static_cast<unsigned char>(s[i + 1]) < 0xA0) return false;  // overlong
    i += len;
  }
  return true;
}

// Valid or not, UTF-8 in; CESU-8 out, one 1-3 byte sequence per UTF-16 unit.
std::string toCesu8(const std::string& utf8) {
  if (cesuAsItIs(utf8)) return utf8;
  std::u16string u = text::toUtf16(utf8, text::CodePage::Utf8);
  std::string out;
  out.reserve(utf8.size() + 8);
  for (char16_t c : u) {
    if (c < 0x80) {
      out.push_back(char(c));
    } else if (c < 0x800) {
      out.push_back(char(0xC0 | (c >> 6)));
      out.push_back(char(0x80 | (c & 0x3F)));
    } else {
      out.push_back(char(0xE0 | (c >> 12)));
      out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(char(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

// The decoder takes encoded surrogates as the units they stand for; the system code page is
// UTF-8 here, and a text that is so already comes back unchanged without a trip through UTF-16.
std::string fromCesu8(const char* s, size_t n) {
  return text::convert(std::string_view(s, n), text::CodePage::Utf8, text::CodePage::System);
}

// ToNumber and ToString of an object run its valueOf or toString, which may throw: outside a
// protected call that would be fatal to the whole process. They run as safe calls; a failure
// leaves the error on the stack in place of the value. A value already of the type asked for
// needs no conversion, and most reads give one (a symbol has no text: it still fails).
duk_ret_t coerceToNumber(duk_context* ctx, void*) {
  duk_to_number(ctx, -1);
  return 1;
}
duk_ret_t coerceToText(duk_context* ctx, void*) {
  duk_to_string(ctx, -1);
  return 1;
}

constexpr size_t cacheTextLimit = 256;   // longer texts are data, not the operations' scripts
constexpr int cacheEntryLimit = 1024;

// Short texts that did not compile, for every engine of this thread: whether a text compiles
// depends on the text alone, and a failed compile costs as much as a good one and unwinds
// besides. Mistyped and fuzzed texts are often read several times.
thread_local std::unordered_set<std::string> uncompiled;
constexpr size_t uncompiledLimit = 4096;

void resetCache(ScriptEngine::Impl* impl) {
  duk_push_heap_stash(impl->ctx);
  duk_push_bare_object(impl->ctx);
  duk_put_prop_string(impl->ctx, -2, "evalCache");
  duk_pop(impl->ctx);
  impl->cached = 0;
}

// Compiles as eval code in the global scope; leaves the function (or the error) on the stack.
// Short texts are compiled once per engine and kept in its stash: calling the compiled eval
// code is what evaluating the text again would do, without compiling it again.
bool compile(ScriptEngine::Impl* impl, const std::string& src) {
  duk_context* ctx = impl->ctx;
  if (src.size() > cacheTextLimit) return duk_pcompile_lstring(ctx, DUK_COMPILE_EVAL, src.data(), src.size()) == 0;
  duk_push_heap_stash(ctx);
  duk_get_prop_string(ctx, -1, "evalCache");
  duk_remove(ctx, -2);                                   // [cache]
  if (!duk_get_prop_lstring(ctx, -1, src.data(), src.size())) {
    duk_pop(ctx);
    if (uncompiled.count(src)) {
      duk_pop(ctx);
      duk_push_undefined(ctx);  // in place of the error: no caller reads it
      return false;
    }
    if (duk_pcompile_lstring(ctx, DUK_COMPILE_EVAL, src.data(), src.size()) != 0) {
      duk_remove(ctx, -2);                               // [error]
      if (uncompiled.size() >= uncompiledLimit) uncompiled.clear();
      uncompiled.insert(src);
      return false;
    }
    duk_dup(ctx, -1);
    duk_put_prop_lstring(ctx, -3, src.data(), src.size());
    if (++impl->cached >= cacheEntryLimit) resetCache(impl);
  }
  duk_remove(ctx, -2);                                   // [compiled]
  return true;
}

// Evaluates in the global scope; leaves the result (or the error) on the stack.
bool evalTop(ScriptEngine::Impl* impl, const std::string& code) {
  using Outcome = ScriptEngine::Outcome;
  if (!compile(impl, toCesu8(code))) {
    impl->last = Outcome::NotCompiled;
    return false;
  }
  impl->last = duk_pcall(impl->ctx, 0) == 0 ? Outcome::Done : Outcome::Failed;
  return impl->last == Outcome::Done;
}

// The prelude compiled once, as bytecode that any heap can load: compiling it is most of
// the cost of a fresh engine.
std::string compiledPrelude(const std::string& prelude) {
  static std::mutex mutex;
  static std::string source, bytecode;
  std::lock_guard<std::mutex> lock(mutex);
  if (source == prelude && !bytecode.empty()) return bytecode;
  duk_context* ctx = duk_create_heap_default();
  if (!ctx) return {};
  std::string src = toCesu8(prelude);
  duk_push_lstring(ctx, src.data(), src.size());
  duk_push_string(ctx, "prelude");
  std::string out;
  if (duk_pcompile(ctx, 0) == 0) {
    duk_dump_function(ctx);
    duk_size_t n = 0;
    const char* data = static_cast<const char*>(duk_get_buffer_data(ctx, -1, &n));
    out.assign(data, n);
  }
  duk_destroy_heap(ctx);
  source = prelude;
  bytecode = out;
  return out;
}

}  // namespace

std::unique_ptr<ScriptEngine> ScriptEngine::create(const std::string& prelude) {
  duk_context* ctx = duk_create_heap_default();
  if (!ctx) return nullptr;
  auto impl = new Impl;
  impl->ctx = ctx;
  std::unique_ptr<ScriptEngine> engine(new ScriptEngine(impl));
  resetCache(impl);
  duk_peval_string_noresult(ctx, "delete JSON");
  std::string bytecode = compiledPrelude(prelude);
  if (bytecode.empty()) {
    engine->addCode(prelude);  // does not compile: run it for its effects up to the error
    return engine;
  }
  void* buffer = duk_push_fixed_buffer(ctx, bytecode.size());
  std::memcpy(buffer, bytecode.data(), bytecode.size());
  duk_load_function(ctx);
  duk_pcall(ctx, 0);
  duk_pop(ctx);
  return engine;
}

ScriptEngine::~ScriptEngine() {
  duk_destroy_heap(impl_->ctx);
  delete impl_;
}

ScriptEngine::Outcome ScriptEngine::outcome() const { return impl_->last; }

bool ScriptEngine::addCode(const std::string& code) {
  bool ok = evalTop(impl_, code);
  duk_pop(impl_->ctx);
  return ok;
}

void ScriptEngine::eval(const std::string& expr) {
  evalTop(impl_, expr);
  duk_pop(impl_->ctx);
}

double ScriptEngine::evalNumber(const std::string& expr) {
  double d = 0;
  duk_context* ctx = impl_->ctx;
  if (evalTop(impl_, expr) && (duk_is_number(ctx, -1) || duk_safe_call(ctx, coerceToNumber, nullptr, 1, 1) == 0))
    d = duk_get_number(ctx, -1);
  duk_pop(ctx);
  return d;
}

bool ScriptEngine::evalBool(const std::string& expr) {
  bool b = false;
  if (evalTop(impl_, expr)) b = duk_to_boolean(impl_->ctx, -1);
  duk_pop(impl_->ctx);
  return b;
}

std::string ScriptEngine::evalText(const std::string& expr) {
  std::string out;
  duk_context* ctx = impl_->ctx;
  if (evalTop(impl_, expr) && !duk_is_null_or_undefined(ctx, -1) &&
      ((duk_is_string(ctx, -1) && !duk_is_symbol(ctx, -1)) || duk_safe_call(ctx, coerceToText, nullptr, 1, 1) == 0)) {
    duk_size_t n = 0;
    const char* s = duk_get_lstring(ctx, -1, &n);
    out = fromCesu8(s, n);
  }
  duk_pop(ctx);
  return out;
}
