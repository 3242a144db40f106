// Script engine on win32: the Windows Script Control ("MSScriptControl.ScriptControl") set
// to "JavaScript" and its safe subset, driven late-bound through IDispatch (Language,
// UseSafeSubset, AddCode, Eval).
//
// COM is initialised (apartment) for the calling thread when an engine is made and
// uninitialised when it is destroyed, so every engine balances its own initialisation.
#include "platform/script_engine.h"

#include <windows.h>
#include <oleauto.h>

#include "platform/text.h"
#include "platform/win32/handles.h"

namespace {

using win::Variant;

// A BSTR of a system code page text.
win::Bstr bstrOf(const std::string& text) { return win::Bstr(text::toUtf16(text, text::CodePage::System)); }

DISPID dispId(IDispatch* d, const wchar_t* name) {
  DISPID id = DISPID_UNKNOWN;
  LPOLESTR n = const_cast<LPOLESTR>(name);
  d->GetIDsOfNames(IID_NULL, &n, 1, LOCALE_USER_DEFAULT, &id);
  return id;
}

}  // namespace

struct ScriptEngine::Impl {
  win::ComPtr<IDispatch> control;
  bool comInitialised = false;
  DISPID addCode = DISPID_UNKNOWN, eval = DISPID_UNKNOWN;
  // The control reports a syntax error as any other error: part of the code may have run.
  ScriptEngine::Outcome last = ScriptEngine::Outcome::Done;

  bool put(const wchar_t* property, VARIANTARG& value) {
    DISPID put = DISPID_PROPERTYPUT;
    DISPPARAMS params = {&value, &put, 1, 1};
    return SUCCEEDED(control->Invoke(dispId(control.get(), property), IID_NULL, LOCALE_USER_DEFAULT,
                                     DISPATCH_PROPERTYPUT, &params, nullptr, nullptr, nullptr));
  }

  // Calls a one-text-argument method; result into `out` when given.
  bool call(DISPID id, const std::string& code, VARIANT* out) {
    win::Bstr arg = bstrOf(code);
    VARIANTARG a;
    VariantInit(&a);
    a.vt = VT_BSTR;
    a.bstrVal = arg.get();
    DISPPARAMS params = {&a, nullptr, 1, 0};
    HRESULT hr = control->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, out,
                                 nullptr, nullptr);
    last = SUCCEEDED(hr) ? ScriptEngine::Outcome::Done : ScriptEngine::Outcome::Failed;
    return SUCCEEDED(hr);
  }
};

std::unique_ptr<ScriptEngine> ScriptEngine::create(const std::string& prelude) {
  auto impl = new Impl;
  HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  impl->comInitialised = SUCCEEDED(hr);
  CLSID clsid;
  if (SUCCEEDED(CLSIDFromProgID(L"MSScriptControl.ScriptControl", &clsid)))
    CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, impl->control.out());
  std::unique_ptr<ScriptEngine> engine(new ScriptEngine(impl));
  if (!impl->control) return nullptr;

  win::Bstr language = bstrOf("JavaScript");
  VARIANTARG lang;
  VariantInit(&lang);
  lang.vt = VT_BSTR;
  lang.bstrVal = language.get();
  if (!impl->put(L"Language", lang)) return nullptr;
  // Script texts come from the page: objects that are not safe for scripting (file system,
  // shell) must not be creatable from them.
  VARIANTARG safe;
  VariantInit(&safe);
  safe.vt = VT_BOOL;
  safe.boolVal = VARIANT_TRUE;
  if (!impl->put(L"UseSafeSubset", safe)) return nullptr;
  impl->addCode = dispId(impl->control.get(), L"AddCode");
  impl->eval = dispId(impl->control.get(), L"Eval");
  // Not every Script Control enforces the safe subset: take the COM object factories away.
  if (!impl->call(impl->addCode, "ActiveXObject=undefined;GetObject=undefined", nullptr)) return nullptr;
  engine->addCode(prelude);
  return engine;
}

ScriptEngine::~ScriptEngine() {
  impl_->control.reset();  // before COM goes
  if (impl_->comInitialised) CoUninitialize();
  delete impl_;
}

ScriptEngine::Outcome ScriptEngine::outcome() const { return impl_->last; }

bool ScriptEngine::addCode(const std::string& code) { return impl_->call(impl_->addCode, code, nullptr); }

void ScriptEngine::eval(const std::string& expr) {
  Variant r;
  impl_->call(impl_->eval, expr, &r.v);
}

// Conversions use the invariant locale: the user's locale must not turn 2.5 into "2,5".
double ScriptEngine::evalNumber(const std::string& expr) {
  Variant r, d;
  if (!impl_->call(impl_->eval, expr, &r.v)) return 0;
  if (r.v.vt == VT_BOOL) return r.v.boolVal != VARIANT_FALSE ? 1 : 0;  // as script counts true
  if (FAILED(VariantChangeTypeEx(&d.v, &r.v, LOCALE_INVARIANT, 0, VT_R8))) return 0;
  return d.v.dblVal;
}

bool ScriptEngine::evalBool(const std::string& expr) {
  Variant r, b;
  if (!impl_->call(impl_->eval, expr, &r.v)) return false;
  if (FAILED(VariantChangeTypeEx(&b.v, &r.v, LOCALE_INVARIANT, 0, VT_BOOL))) return false;
  return b.v.boolVal != VARIANT_FALSE;
}

std::string ScriptEngine::evalText(const std::string& expr) {
  Variant r, s;
  if (!impl_->call(impl_->eval, expr, &r.v)) return {};
  if (r.v.vt == VT_EMPTY || r.v.vt == VT_NULL) return {};
  if (r.v.vt == VT_BOOL) return r.v.boolVal != VARIANT_FALSE ? "true" : "false";
  if (FAILED(VariantChangeTypeEx(&s.v, &r.v, LOCALE_INVARIANT, 0, VT_BSTR)) || !s.v.bstrVal) return {};
  std::u16string u(reinterpret_cast<const char16_t*>(s.v.bstrVal), SysStringLen(s.v.bstrVal));
  return text::fromUtf16(u, text::CodePage::System);
}
