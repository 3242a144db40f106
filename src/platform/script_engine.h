// One private JavaScript engine: runs code in its global scope and evaluates expressions.
//
// win32: the Windows Script Control ("JavaScript") through IDispatch; linux: Duktape with
// the engine's own JSON object removed, so that both run the same engine script alike.
// Texts in and out are in the system code page. Failures give the empty result of the form.
#pragma once
#include <memory>
#include <string>

class ScriptEngine {
public:
  // A fresh engine that has run `prelude` as global code, or null when none can be made.
  // The prelude's compiled form may be kept for the next engine made with the same text.
  static std::unique_ptr<ScriptEngine> create(const std::string& prelude);
  ~ScriptEngine();
  ScriptEngine(const ScriptEngine&) = delete;
  ScriptEngine& operator=(const ScriptEngine&) = delete;

  bool addCode(const std::string& code);          // global program code; false on error
  void eval(const std::string& expr);             // result discarded
  double evalNumber(const std::string& expr);     // 0 on failure
  bool evalBool(const std::string& expr);         // false on failure
  std::string evalText(const std::string& expr);  // null, undefined, failure: empty

  // What the last addCode or eval came to. NotCompiled: the text did not compile, so none of it
  // ran and the engine is as it was; an engine that cannot tell a syntax error answers Failed.
  enum class Outcome { Done, Failed, NotCompiled };
  Outcome outcome() const;

  struct Impl;

private:
  explicit ScriptEngine(Impl* impl) : impl_(impl) {}
  Impl* impl_;
};
