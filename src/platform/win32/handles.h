// Owners of win32 handles, one small type each: a kernel handle, a registry key, a COM
// interface pointer, a BSTR and a VARIANT. Each frees what it holds when it goes and cannot
// be copied, so every path out of a function gives its handles back. They hand out the raw
// value for calls and expose its address for calls that fill one in.
#pragma once
#include <windows.h>
#include <oleauto.h>

#include <string>

namespace win {

// A kernel handle (file, event, process, thread). Null and INVALID_HANDLE_VALUE hold nothing.
class Handle {
public:
  explicit Handle(HANDLE h = nullptr) : h_(h) {}
  ~Handle() {
    if (valid()) CloseHandle(h_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  bool valid() const { return h_ && h_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return h_; }

private:
  HANDLE h_;
};

// An open registry key.
class RegKey {
public:
  RegKey() = default;
  ~RegKey() {
    if (key_) RegCloseKey(key_);
  }
  RegKey(const RegKey&) = delete;
  RegKey& operator=(const RegKey&) = delete;
  HKEY get() const { return key_; }
  HKEY* out() { return &key_; }  // for RegOpenKeyEx / RegCreateKeyEx, while empty

private:
  HKEY key_ = nullptr;
};

// One reference to a COM interface.
template <class T>
class ComPtr {
public:
  ComPtr() = default;
  ~ComPtr() { reset(); }
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  void** out() { return reinterpret_cast<void**>(&p_); }  // for CoCreateInstance, while empty
  // Gives the reference back now (before CoUninitialize, say).
  void reset() {
    if (p_) p_->Release();
    p_ = nullptr;
  }

private:
  T* p_ = nullptr;
};

// A BSTR made from UTF-16 text.
class Bstr {
public:
  explicit Bstr(const std::u16string& text)
      : s_(SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.data()), UINT(text.size()))) {}
  ~Bstr() { SysFreeString(s_); }
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  BSTR get() const { return s_; }

private:
  BSTR s_;
};

// A VARIANT, cleared when it goes.
struct Variant {
  VARIANT v;
  Variant() { VariantInit(&v); }
  ~Variant() { VariantClear(&v); }
  Variant(const Variant&) = delete;
  Variant& operator=(const Variant&) = delete;
};

}  // namespace win
