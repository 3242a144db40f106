// Small COM helpers of the WebView2 host and its stand-in runtime: an owning interface
// pointer, a reference-counted base for the objects we implement, and a completion or event
// handler made from a function. Only what the host needs; no exceptions cross any of them.
#pragma once
#include <windows.h>
#include <objbase.h>
#include <ole2.h>

#include <functional>
#include <string>
#include <utility>

namespace com {

// The IID of interface I: WebView2's interfaces carry theirs; the system's are named here.
template <class I>
inline const IID& iidOf() {
  return I::iid;
}
template <>
inline const IID& iidOf<IDispatch>() {
  return IID_IDispatch;
}
template <>
inline const IID& iidOf<IDropTarget>() {
  return IID_IDropTarget;
}
template <>
inline const IID& iidOf<IDataObject>() {
  return IID_IDataObject;
}

// Owns one reference. Not copyable: a second owner takes its own reference with copy().
template <class T>
class Ptr {
public:
  Ptr() = default;
  explicit Ptr(T* p) : p_(p) {}  // takes over the reference p carries
  Ptr(const Ptr&) = delete;
  Ptr& operator=(const Ptr&) = delete;
  Ptr(Ptr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  Ptr& operator=(Ptr&& o) noexcept {
    if (this != &o) reset(std::exchange(o.p_, nullptr));
    return *this;
  }
  ~Ptr() { reset(); }

  static Ptr copy(T* p) {
    if (p) p->AddRef();
    return Ptr(p);
  }
  void reset(T* p = nullptr) {
    if (p_) p_->Release();
    p_ = p;
  }
  T** put() {
    reset();
    return &p_;
  }
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  // The interface U of the object, or empty.
  template <class U>
  Ptr<U> as() const {
    Ptr<U> out;
    if (p_) p_->QueryInterface(iidOf<U>(), reinterpret_cast<void**>(out.put()));
    return out;
  }

private:
  T* p_ = nullptr;
};

// IUnknown for an object of ours that answers interface I (and IUnknown).
template <class I>
class Object : public I {
public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (!out) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, iidOf<I>())) {
      *out = static_cast<I*>(this);
      this->AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(InterlockedIncrement(&refs_)); }
  ULONG STDMETHODCALLTYPE Release() override {
    LONG n = InterlockedDecrement(&refs_);
    if (n == 0) delete this;
    return ULONG(n);
  }

private:
  LONG refs_ = 1;
};

// A handler interface I with one method Invoke(A, B) (every completion and event handler of
// WebView2 has that shape), answered by a function.
template <class I, class A, class B>
class Handler final : public Object<I> {
public:
  explicit Handler(std::function<HRESULT(A, B)> f) : f_(std::move(f)) {}
  HRESULT STDMETHODCALLTYPE Invoke(A a, B b) override { return f_ ? f_(a, b) : S_OK; }

private:
  std::function<HRESULT(A, B)> f_;
};

// A new handler with one reference, owned by the returned pointer.
template <class I, class A, class B>
Ptr<I> handler(std::function<HRESULT(A, B)> f) {
  return Ptr<I>(new Handler<I, A, B>(std::move(f)));
}

// A text WebView2 handed out (CoTaskMemAlloc) as UTF-8, freed.
inline std::string takeText(LPWSTR w) {
  std::string out;
  if (w) {
    int n = WideCharToMultiByte(CP_UTF8, 0, w, -1, nullptr, 0, nullptr, nullptr);
    if (n > 1) {
      out.resize(size_t(n - 1));
      WideCharToMultiByte(CP_UTF8, 0, w, -1, out.data(), n, nullptr, nullptr);
    }
    CoTaskMemFree(w);
  }
  return out;
}

// Texts between a code page and UTF-16.
inline std::wstring widen(const std::string& s, UINT codePage = CP_UTF8) {
  if (s.empty()) return {};
  int n = MultiByteToWideChar(codePage, 0, s.data(), int(s.size()), nullptr, 0);
  std::wstring w(size_t(n), L'\0');
  MultiByteToWideChar(codePage, 0, s.data(), int(s.size()), w.data(), n);
  return w;
}
inline std::string narrow(const std::wstring& w, UINT codePage = CP_UTF8) {
  if (w.empty()) return {};
  int n = WideCharToMultiByte(codePage, 0, w.data(), int(w.size()), nullptr, 0, nullptr, nullptr);
  std::string s(size_t(n), '\0');
  WideCharToMultiByte(codePage, 0, w.data(), int(w.size()), s.data(), n, nullptr, nullptr);
  return s;
}

// A copy WebView2's callers free with CoTaskMemFree (what a get_ of a text returns).
inline LPWSTR taskText(const std::wstring& w) {
  auto* out = static_cast<LPWSTR>(CoTaskMemAlloc((w.size() + 1) * sizeof(wchar_t)));
  if (out) {
    for (size_t i = 0; i < w.size(); ++i) out[i] = w[i];
    out[w.size()] = L'\0';
  }
  return out;
}

}  // namespace com
