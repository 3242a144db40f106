// Wrappers of the browser host's objects: CefCommandLine, CefBrowser, CefFrame, CefRequest
// and CefScriptResult. Each object is {method table, library handle}, the layout the library
// shares: it copies the table of the prototype registered with elibNewClass into the objects
// it hands to the event handler. Each table starts destroy, copy, addRef, isEmpty and then
// lists the class's methods in their fixed order (wrappers.cpp); the order is the contract.
//
// A wrapper holding a handle owns one library reference: construction starts empty (and
// registers with elibNewClass), a copy takes its own reference, destruction releases it.
// With handle 0 every method calls nothing and returns its empty result.
#pragma once
#include <cstdint>
#include <string>

#include "host/host_api.h"

class CefObject {
public:
  CefObject(const CefObject&) = delete;
  CefObject& operator=(const CefObject&) = delete;

  host::Handle handle() const { return handle_; }
  bool isEmpty() const { return handle_ == 0; }
  void addRef(int32_t /*ignored*/ = 0);
  const void* const* table() const { return table_; }

protected:
  CefObject(const void* const* table, int32_t classId);
  CefObject(const CefObject& other, int32_t classId);  // takes its own reference
  void release(int32_t classId);
  int32_t classId() const;

  const void* const* table_;
  host::Handle handle_ = 0;
};

class CefCommandLine : public CefObject {
public:
  CefCommandLine();
  CefCommandLine(const CefCommandLine& other);
  ~CefCommandLine();
  std::string getString();
  int32_t hasSwitches();
  int32_t hasSwitch(const std::string& name);
  std::string switchValue(const std::string& name);
  void appendSwitch(const std::string& name);
  void appendSwitchWithValue(const std::string& name, const std::string& value);
};

class CefFrame;

class CefBrowser : public CefObject {
public:
  CefBrowser();
  CefBrowser(const CefBrowser& other);
  ~CefBrowser();
  int32_t canGoBack();
  void goBack();
  int32_t canGoForward();
  void goForward();
  int32_t isLoading();
  void reload();
  void reloadIgnoreCache();
  void stopLoad();
  int32_t hasDocument(int32_t ignored = 0);
  CefFrame mainFrame();
  CefFrame frame(const std::string& name);
  CefFrame frameAt(int32_t index);
  int32_t frameCount();
  void closeBrowser();
  host::WindowHandle windowHandle();
  double zoomLevel();
  void setZoomLevel(double level);
  void noOperation(int32_t ignored);
  void print();
  void moveTo(int32_t a, int32_t b);
  void leftClick(int32_t a, int32_t b, int32_t c);
  void rightClick(int32_t a, int32_t b, int32_t c);
  void leftDown(int32_t a, int32_t b);
  void leftUp(int32_t a, int32_t b);
  void rightDown(int32_t a, int32_t b);
  void rightUp(int32_t a, int32_t b);
  void openDevTools(int32_t a, int32_t b);
  // Fills this (empty) wrapper with the browser of a window, through elibGetBrowserObject.
  void fromWindow(host::WindowHandle window);
};

class CefFrame : public CefObject {
public:
  CefFrame();
  CefFrame(const CefFrame& other);
  ~CefFrame();
  void executeCmd(int32_t command);
  void viewSource();
  void getSource(int32_t a, int32_t b);
  void getText(int32_t a, int32_t b);
  void loadRequest(intptr_t request);
  void loadURL(const std::string& url);
  void loadString(const std::string& a, const std::string& b);
  void executeJavaScript(const std::string& script);
  int32_t isMain();
  std::string name();
  std::string url();
  void executeJavaScriptEx(const std::string& script, int32_t a, int32_t b, int32_t c);
};

class CefRequest : public CefObject {
public:
  CefRequest();
  CefRequest(const CefRequest& other);
  ~CefRequest();
  std::string url();
  std::string method();
  std::string refererUrl();
  int32_t resourceType();
  std::string header();
  void setHeader(const std::string& a, const std::string& b);
  std::string postData();
  bool create(const std::string& a, const std::string& b, const std::string& c, const std::string& d,
              const std::string& bytes);
  void setReferer(const std::string& referer);
  void setAddress(const std::string& address);
  void setPostData(const std::string& bytes);
};

class CefScriptResult : public CefObject {
public:
  CefScriptResult();
  CefScriptResult(const CefScriptResult& other);
  ~CefScriptResult();
  // kind 0: slot gets the result as a number; kind 1: as text (when not empty).
  bool execute(const std::string& script, int32_t kind, std::string& slot, int32_t ignored = 0);
};

// Registers one prototype of each class with the library, in class-id order.
void registerWrapperClasses();
