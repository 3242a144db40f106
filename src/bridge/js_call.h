// JsArgs and JsReturn: thin accessors over the argument and return handles of one page call.
#pragma once
#include <string>

#include "common/json_map.h"
#include "host/host_api.h"

class JsArgs {
public:
  explicit JsArgs(host::Handle handle = 0) : handle_(handle) {}
  void setHandle(host::Handle handle) { handle_ = handle; }
  int count() const;
  bool getBool(int index) const;
  std::string getString(int index) const;  // system code page; stops at the first zero byte
  double getDouble(int index) const;
  int getInt(int index) const;
  JsonMap getMap(int index) const;         // empty when the text is empty or not an object

private:
  host::Handle handle_;
};

class JsReturn {
public:
  explicit JsReturn(host::Handle handle = 0) : handle_(handle) {}
  void setHandle(host::Handle handle) { handle_ = handle; }
  void setBool(bool value) const;
  void setString(const std::string& text) const;
  void setDouble(double value) const;
  void setInt(int value) const;
  void setMap(const JsonMap& map) const { setString(map.stringify()); }

private:
  host::Handle handle_;
};
