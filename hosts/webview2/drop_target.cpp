// The drop target that replaces WebView2's own. WebView2 would open a dropped file in a new
// window or in the file's own program; the program instead expects a navigation to the
// file's address, which its navigation filter turns into an item. So the view's own drop
// handling is turned off and this target, registered on the host's window and the windows
// WebView2 puts in it, takes the files as CF_HDROP paths and hands each to onDroppedFile.
#include "webview2_host.h"

#include <shellapi.h>

#include <vector>

#include "file_address.h"

namespace wv2host {
namespace {

bool holdsFiles(IDataObject* data) {
  FORMATETC format = {CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  return data && data->QueryGetData(&format) == S_OK;
}

class DropTarget final : public com::Object<IDropTarget> {
public:
  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
    accepted_ = holdsFiles(data);
    return answer(effect);
  }
  HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL, DWORD* effect) override { return answer(effect); }
  HRESULT STDMETHODCALLTYPE DragLeave() override {
    accepted_ = false;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
    accepted_ = false;
    FORMATETC format = {CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium = {};
    if (!data || FAILED(data->GetData(&format, &medium))) {
      if (effect) *effect = DROPEFFECT_NONE;
      return S_OK;
    }
    std::vector<std::string> addresses;
    if (auto drop = static_cast<HDROP>(GlobalLock(medium.hGlobal))) {
      const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
      for (UINT i = 0; i < count; ++i) {
        std::wstring path(DragQueryFileW(drop, i, nullptr, 0), L'\0');
        DragQueryFileW(drop, i, path.data(), UINT(path.size() + 1));
        addresses.push_back(fileAddress(com::narrow(path)));
      }
      GlobalUnlock(medium.hGlobal);
    }
    ReleaseStgMedium(&medium);
    if (effect) *effect = addresses.empty() ? DROPEFFECT_NONE : DROPEFFECT_COPY;
    // onDroppedFile hands them on once the drag has ended.
    for (auto& a : addresses) onDroppedFile(a);
    return S_OK;
  }

private:
  HRESULT answer(DWORD* effect) const {
    if (effect) *effect = accepted_ ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    return S_OK;
  }
  bool accepted_ = false;
};

BOOL CALLBACK takeChild(HWND child, LPARAM target) {
  RevokeDragDrop(child);
  RegisterDragDrop(child, reinterpret_cast<IDropTarget*>(target));
  return TRUE;
}

}  // namespace

void takeDrops(HWND window) {
  static DropTarget* target = new DropTarget();  // lives as long as the process's windows
  RevokeDragDrop(window);
  RegisterDragDrop(window, target);
  EnumChildWindows(window, takeChild, reinterpret_cast<LPARAM>(target));
}

}  // namespace wv2host
