// Shortcuts on win32: .lnk files read through the shell's link object (IShellLinkA loaded
// with IPersistFile). The working directory and description are not used.
#include "platform/shortcuts.h"

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <shlwapi.h>

namespace shortcuts {
namespace {

// Owns one COM reference.
template <class T>
class ComRef {
public:
  ComRef() = default;
  ComRef(const ComRef&) = delete;
  ComRef& operator=(const ComRef&) = delete;
  ~ComRef() {
    if (p_) p_->Release();
  }
  T* get() const { return p_; }
  void** out() { return reinterpret_cast<void**>(&p_); }

private:
  T* p_ = nullptr;
};

std::wstring wide(const std::string& s) {
  int n = MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, nullptr, 0);
  if (n <= 0) return {};
  std::wstring w(size_t(n), L'\0');
  MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, w.data(), n);
  w.resize(size_t(n - 1));
  return w;
}

}  // namespace

bool isShortcut(const std::string& path) {
  if (path.size() < 4) return false;
  std::string tail = path.substr(path.size() - 4);
  for (char& c : tail) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return tail == ".lnk";
}

bool read(const std::string& path, Shortcut& out) {
  out = Shortcut{};
  ComRef<IShellLinkA> link;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA, link.out())) ||
      !link.get())
    return false;
  ComRef<IPersistFile> file;
  if (FAILED(link.get()->QueryInterface(IID_IPersistFile, file.out())) || !file.get()) return false;
  if (FAILED(file.get()->Load(wide(path).c_str(), STGM_READ))) return false;

  char buffer[1024 + 1] = {};
  link.get()->GetPath(buffer, 1024, nullptr, SLGP_UNCPRIORITY);
  out.target = buffer;
  buffer[0] = '\0';
  link.get()->GetArguments(buffer, 1024);
  out.arguments = buffer;
  buffer[0] = '\0';
  int index = 0;
  link.get()->GetIconLocation(buffer, 1024, &index);
  // The location is "path,index"; the index is dropped, so an icon inside a DLL gives the
  // DLL's own icon.
  out.iconSource = buffer;
  if (out.iconSource.empty()) out.iconSource = out.target;

  std::string own = PathFindFileNameA(path.c_str());
  out.name = own.size() > 4 ? own.substr(0, own.size() - 4) : std::string();
  return true;
}

}  // namespace shortcuts
