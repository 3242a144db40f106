// The object the page reaches as chrome.webview.hostObjects.sync.vantrell: one method,
// invokePageFunction(name, text), which runs the program's page function `name` with `text`
// and returns its result. Not "call": the runtime's proxy runs the members of Function and
// Object's prototypes in the page itself, so o.call(...) would never reach us. It carries type information, so that WebView2 calls the method as a method; a
// runtime that reads the member as a property first gets a function object whose default
// member makes the same call. Both arrive on the main thread, inside a nested message loop of
// the runtime's.
#include "webview2_host.h"

namespace wv2host {
namespace {

constexpr DISPID callId = 1;

// The method's arguments in the order written, named arguments (a "this" the runtime passes along
// to a function value) left out.
bool positional(const DISPPARAMS* params, UINT index, std::wstring& out) {
  if (!params || params->cArgs < params->cNamedArgs || index >= params->cArgs - params->cNamedArgs) return false;
  VARIANT v;
  VariantInit(&v);
  const VARIANT& arg = params->rgvarg[params->cArgs - 1 - index];
  if (FAILED(VariantChangeType(&v, const_cast<VARIANT*>(&arg), 0, VT_BSTR))) return false;
  out.assign(v.bstrVal ? v.bstrVal : L"", v.bstrVal ? SysStringLen(v.bstrVal) : 0);
  VariantClear(&v);
  return true;
}

HRESULT makeCall(const DISPPARAMS* params, VARIANT* result) {
  std::wstring name, text;
  if (!positional(params, 0, name) || !positional(params, 1, text)) return DISP_E_BADPARAMCOUNT;
  std::wstring answer;
  const HRESULT hr = callFromPage(name, text, answer);
  if (FAILED(hr)) return hr;
  if (result) {
    VariantInit(result);
    result->vt = VT_BSTR;
    result->bstrVal = SysAllocStringLen(answer.data(), UINT(answer.size()));
  }
  return S_OK;
}

// IUnknown and the type-information part of IDispatch, shared by both objects.
class Dispatch : public com::Object<IDispatch> {
public:
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = typeInfo() ? 1 : 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID, ITypeInfo** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    ITypeInfo* info = typeInfo();
    if (index != 0 || !info) return DISP_E_BADINDEX;
    info->AddRef();
    *out = info;
    return S_OK;
  }

protected:
  // The description of invokePageFunction(name, text) as a method returning a text; made once.
  virtual ITypeInfo* typeInfo() { return nullptr; }
};

// What a runtime gets when it reads the method as a property: a function whose default member calls.
class CallFunction final : public Dispatch {
public:
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT count, LCID, DISPID* ids) override {
    for (UINT i = 0; ids && i < count; ++i) ids[i] = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                                   UINT*) override {
    if (id != DISPID_VALUE || !(flags & DISPATCH_METHOD)) return DISP_E_MEMBERNOTFOUND;
    return makeCall(params, result);
  }
};

class HostObject final : public Dispatch {
public:
  ~HostObject() override {
    if (info_) info_->Release();
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    if (!names || !ids || count == 0) return E_INVALIDARG;
    HRESULT hr = S_OK;
    for (UINT i = 0; i < count; ++i) {
      ids[i] = i == 0 && names[i] && lstrcmpW(names[i], L"invokePageFunction") == 0 ? callId : DISPID_UNKNOWN;
      if (ids[i] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
    }
    return hr;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                                   UINT*) override {
    if (id != callId) return DISP_E_MEMBERNOTFOUND;
    const UINT given = params ? params->cArgs - params->cNamedArgs : 0;
    if ((flags & DISPATCH_METHOD) && given > 0) return makeCall(params, result);
    if ((flags & DISPATCH_PROPERTYGET) && given == 0) {
      if (!result) return E_POINTER;
      VariantInit(result);
      result->vt = VT_DISPATCH;
      result->pdispVal = new CallFunction();
      return S_OK;
    }
    return DISP_E_BADPARAMCOUNT;
  }

protected:
  ITypeInfo* typeInfo() override {
    if (info_) return info_;
    static PARAMDATA params[2] = {{const_cast<OLECHAR*>(L"name"), VT_BSTR}, {const_cast<OLECHAR*>(L"text"), VT_BSTR}};
    // The slot is the method's place after IDispatch's seven entries.
    static METHODDATA method = {
        const_cast<OLECHAR*>(L"invokePageFunction"), params, callId, 7, CC_STDCALL, 2, DISPATCH_METHOD, VT_BSTR};
    static INTERFACEDATA data = {&method, 1};
    ITypeInfo* made = nullptr;
    if (FAILED(CreateDispTypeInfo(&data, LOCALE_SYSTEM_DEFAULT, &made)) || !made) return nullptr;
    // What is made may be a class whose one implemented interface holds the method: the
    // runtime reads the interface's.
    TYPEATTR* attr = nullptr;
    HREFTYPE ref = 0;
    if (SUCCEEDED(made->GetTypeAttr(&attr)) && attr) {
      const bool isClass = attr->typekind == TKIND_COCLASS;
      made->ReleaseTypeAttr(attr);
      if (isClass && SUCCEEDED(made->GetRefTypeOfImplType(0, &ref)) && SUCCEEDED(made->GetRefTypeInfo(ref, &info_))) {
        made->Release();
        return info_;
      }
    }
    info_ = made;
    return info_;
  }

private:
  ITypeInfo* info_ = nullptr;
};

}  // namespace

com::Ptr<IDispatch> makeHostObject() { return com::Ptr<IDispatch>(new HostObject()); }

}  // namespace wv2host
