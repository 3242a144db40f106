// ScriptJson: one JSON value held in a private script engine, worked on by evaluating
// short script texts. The value is the engine's global "da"; nothing is cached natively.
//
// Paths are member references in script syntax relative to the value (title, items[2].name,
// [0]). No operation reports errors: a rejected script gives the empty result of its form.
// Copies share the engine. Type codes of typeOf and reset are the JsonType values below.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/script_engine.h"

namespace JsonType {
constexpr int Null = 0, Boolean = 1, Number = 2, Object = 4, Array = 5, String = 6, Other = -1;
}

class ScriptJson {
public:
  ScriptJson();  // a fresh engine holding an empty object

  void init();
  bool parse(const std::string& text);
  std::string stringify();
  void set(const std::string& path, const std::string& value, bool asExpression);
  void setExpr(const std::string& path, const std::string& expression);
  void setNumber(const std::string& path, double number);
  double getNumber(const std::string& path);
  std::string getJson(const std::string& path);
  std::string getText(const std::string& path, bool asJson);
  ScriptJson getObject(const std::string& path);
  int count(const std::string& path);
  void push(const std::string& value, const std::string& path, bool asExpression);
  ScriptJson getElementObject(int index, const std::string& path);
  std::string getElementText(int index, const std::string& path, bool asJson);
  void setElement(int index, const std::string& value, bool asExpression);
  void removeElement(int index);
  void removeAt(const std::string& path);
  void reset(int type);
  void setRoot(const std::string& value, bool asExpression);
  bool has(const std::string& path);
  int keys(std::vector<std::string>& out, const std::string& path);
  int typeOf(const std::string& path);
  void clear();

private:
  std::string dotted(const std::string& p) const { return name_ + "." + p; }
  std::string dottedUnlessBracket(const std::string& p) const {
    return !p.empty() && p[0] == '[' ? name_ + p : dotted(p);
  }
  std::string dottedOrRoot(const std::string& p) const { return p.empty() ? name_ : dotted(p); }

  // An engine shared by copies; see script_json.cpp for when it may be reused.
  struct Engine {
    std::unique_ptr<ScriptEngine> script;
    bool clean = true;
    ~Engine();
  };

  // Says whether the evaluations that follow may leave more behind than the value; each of
  // them that compiles then makes the engine unclean (settle).
  void touch(bool readOnly);
  void settle();
  void eval(const std::string& s);
  double evalNumber(const std::string& s);
  bool evalBool(const std::string& s);
  std::string evalText(const std::string& s);

  std::string name_ = "da";
  bool readOnly_ = true;
  std::shared_ptr<Engine> engine_;
};
