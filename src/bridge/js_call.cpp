// JsArgs and JsReturn over the host library's page-call exports.
#include "bridge/js_call.h"

int JsArgs::count() const { return host::api().elibGetJsArgc(handle_); }

bool JsArgs::getBool(int index) const { return host::api().elibGetJsArgvBool(handle_, index) != 0; }

std::string JsArgs::getString(int index) const {
  return host::readText([&](char* buffer, int32_t capacity) {
    return host::api().elibGetJsArgvString(handle_, index, buffer, capacity);
  });
}

double JsArgs::getDouble(int index) const { return host::api().elibGetJsArgvDouble(handle_, index); }

int JsArgs::getInt(int index) const { return host::api().elibGetJsArgvInt(handle_, index); }

JsonMap JsArgs::getMap(int index) const {
  JsonMap map;
  std::string text = getString(index);
  if (!text.empty()) map.parse(text);
  return map;
}

void JsReturn::setBool(bool value) const { host::api().elibSetJsRetValBool(handle_, value ? 1 : 0); }

void JsReturn::setString(const std::string& text) const {
  host::api().elibSetJsRetValString(handle_, text.c_str());
}

void JsReturn::setDouble(double value) const { host::api().elibSetJsRetValDouble(handle_, value); }

void JsReturn::setInt(int value) const { host::api().elibSetJsRetValInt(handle_, value); }
