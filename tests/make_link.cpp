// Writes a .lnk file with the shell's own link object, as Explorer does when a user makes a
// shortcut (win32 tests only). Usage: make_link LINK TARGET [ARGUMENTS [ICONPATH ICONINDEX]]
// Paths in the system code page.
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  IShellLinkA* link = nullptr;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                              reinterpret_cast<void**>(&link))))
    return 1;
  link->SetPath(argv[2]);
  if (argc > 3) link->SetArguments(argv[3]);
  if (argc > 5) link->SetIconLocation(argv[4], std::atoi(argv[5]));
  IPersistFile* file = nullptr;
  int rc = 1;
  if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
    std::string narrow = argv[1];
    std::wstring wide(narrow.size() + 1, L'\0');
    int n = MultiByteToWideChar(CP_ACP, 0, narrow.c_str(), -1, wide.data(), int(wide.size()));
    wide.resize(n > 0 ? size_t(n - 1) : 0);
    rc = SUCCEEDED(file->Save(wide.c_str(), TRUE)) ? 0 : 1;
    file->Release();
  }
  link->Release();
  return rc;
}
