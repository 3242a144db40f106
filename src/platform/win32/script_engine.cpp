// Script engine on win32: the Windows Script Control ("MSScriptControl.ScriptControl") set
// to "JavaScript", driven late-bound through IDispatch (Language, AddCode, Eval).
//
// COM is initialised (apartment) for the calling thread when an engine is made and
// uninitialised when it is destroyed, so every engine balances its own initialisation.
#include "platform/script_engine.h"

#include <windows.h>
#include <oleauto.h>

#include "platform/text.h"

namespace {

struct Bstr {
  BSTR s;
  explicit Bstr(const std::string& text) {
    std::u16string u = text::toUtf16(text, text::CodePage::System);
    s = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(u.data()), UINT(u.size()));
  }
  ~Bstr() { SysFreeString(s); }
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
};

struct Variant {
  VARIANT v;
  Variant() { VariantInit(&v); }
  ~Variant() { VariantClear(&v); }
  Variant(const Variant&) = delete;
  Variant& operator=(const Variant&) = delete;
};

DISPID dispId(IDispatch* d, const wchar_t* name) {
  DISPID id = DISPID_UNKNOWN;
  LPOLESTR n = const_cast<LPOLESTR>(name);
  d->GetIDsOfNames(IID_NULL, &n, 1, LOCALE_USER_DEFAULT, &id);
  return id;
}

}  // namespace

struct ScriptEngine::Impl {
  IDispatch* control = nullptr;
  bool comInitialised = false;
  DISPID addCode = DISPID_UNKNOWN, eval = DISPID_UNKNOWN;

  // Calls a one-text-argument method; result into `out` when given.
  bool call(DISPID id, const std::string& code, VARIANT* out) {
    Bstr arg(code);
    VARIANTARG a;
    VariantInit(&a);
    a.vt = VT_BSTR;
    a.bstrVal = arg.s;
    DISPPARAMS params = {&a, nullptr, 1, 0};
    HRESULT hr = control->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, out,
                                 nullptr, nullptr);
    return SUCCEEDED(hr);
  }
};

std::unique_ptr<ScriptEngine> ScriptEngine::create() {
  auto impl = new Impl;
  HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  impl->comInitialised = SUCCEEDED(hr);
  CLSID clsid;
  if (SUCCEEDED(CLSIDFromProgID(L"MSScriptControl.ScriptControl", &clsid)))
    CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                     reinterpret_cast<void**>(&impl->control));
  std::unique_ptr<ScriptEngine> engine(new ScriptEngine(impl));
  if (!impl->control) return nullptr;

  Bstr language("JavaScript");
  VARIANTARG a;
  VariantInit(&a);
  a.vt = VT_BSTR;
  a.bstrVal = language.s;
  DISPID put = DISPID_PROPERTYPUT;
  DISPPARAMS params = {&a, &put, 1, 1};
  DISPID langId = dispId(impl->control, L"Language");
  if (FAILED(impl->control->Invoke(langId, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT,
                                   &params, nullptr, nullptr, nullptr)))
    return nullptr;
  impl->addCode = dispId(impl->control, L"AddCode");
  impl->eval = dispId(impl->control, L"Eval");
  return engine;
}

ScriptEngine::~ScriptEngine() {
  if (impl_->control) impl_->control->Release();
  if (impl_->comInitialised) CoUninitialize();
  delete impl_;
}

bool ScriptEngine::addCode(const std::string& code) { return impl_->call(impl_->addCode, code, nullptr); }

void ScriptEngine::eval(const std::string& expr) {
  Variant r;
  impl_->call(impl_->eval, expr, &r.v);
}

double ScriptEngine::evalNumber(const std::string& expr) {
  Variant r, d;
  if (!impl_->call(impl_->eval, expr, &r.v)) return 0;
  if (FAILED(VariantChangeType(&d.v, &r.v, 0, VT_R8))) return 0;
  return d.v.dblVal;
}

bool ScriptEngine::evalBool(const std::string& expr) {
  Variant r, b;
  if (!impl_->call(impl_->eval, expr, &r.v)) return false;
  if (FAILED(VariantChangeType(&b.v, &r.v, 0, VT_BOOL))) return false;
  return b.v.boolVal != VARIANT_FALSE;
}

std::string ScriptEngine::evalText(const std::string& expr) {
  Variant r, s;
  if (!impl_->call(impl_->eval, expr, &r.v)) return {};
  if (r.v.vt == VT_EMPTY || r.v.vt == VT_NULL) return {};
  if (r.v.vt == VT_BOOL) return r.v.boolVal != VARIANT_FALSE ? "true" : "false";
  if (FAILED(VariantChangeType(&s.v, &r.v, 0, VT_BSTR)) || !s.v.bstrVal) return {};
  std::u16string u(reinterpret_cast<const char16_t*>(s.v.bstrVal), SysStringLen(s.v.bstrVal));
  return text::fromUtf16(u, text::CodePage::System);
}
