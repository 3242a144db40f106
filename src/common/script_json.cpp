// ScriptJson: every operation is one or two script texts evaluated in the value's engine.
//
// The engine script (resources/engine.js, embedded at build time) provides the serializer
// and the member counter. parse always works in a fresh engine. Making one is most of the
// cost of a page call, so engines are reused when that cannot be told apart from a fresh one:
// an engine stays "clean" while everything evaluated in it was a JSON text, a read of the
// value, a literal written to one of its own members, which leave nothing behind but the
// value and a few helper variables, or a text that did not compile, of which nothing ran.
// (Duktape tells a text that did not compile; the Script Control cannot.) A clean engine
// whose last user is gone goes to a per-thread pool and is reset (value and helpers) when
// taken again; any other engine is destroyed.
#include "common/script_json.h"

#include <cctype>
#include <cmath>
#include <set>
#include <string_view>

#include "common/json_syntax.h"
#include "common/numbers.h"

extern const unsigned char engine_script[];
extern const std::size_t engine_script_size;

namespace {

// The globals that reading operations create besides the value itself.
constexpr const char* helperReset = "delete ary;delete key;delete v;";
constexpr size_t poolLimit = 4;

// Clean engines of this thread, ready for reuse. An engine belongs to its thread.
thread_local std::vector<std::unique_ptr<ScriptEngine>> pool;

bool wordChar(unsigned char c) { return std::isalnum(c) || c == '_' || c == '$'; }

// Paths made only of names, digits, dots and brackets can only read members.
bool plainPath(const std::string& path) {
  for (unsigned char c : path)
    if (!(wordChar(c) || c == '.' || c == '[' || c == ']')) return false;
  return true;
}

// A path is read as an expression (a key "x-1" reads da.x - 1). In a clean engine the values
// are plain data and the built-in objects are as made, so an expression that assigns,
// declares, deletes, calls or constructs nothing can only read: what a conversion runs is
// built in. It is checked token by token as the engine's lexer takes ASCII, longest match
// first. A byte of 0x80 or above ends a word: in a double-byte code page it may lead a
// character whose trail byte is ASCII, and the engine then sees fewer tokens, never more.
// Quotes, slashes (comments, regular expressions) and backslashes are refused, not lexed.
bool readsOnly(const std::string& path) {
  if (plainPath(path)) return true;  // the common case, and reserved words there are member names
  static const std::set<std::string_view> refusedWords = {
      "break", "case",       "catch",     "class",   "const",   "continue",  "debugger", "default", "delete", "do",
      "else",  "enum",       "export",    "extends", "finally", "for",       "function", "if",      "import", "let",
      "new",   "return",     "static",    "super",   "switch",  "throw",     "try",      "var",     "while",  "with",
      "yield", "implements", "interface", "package", "private", "protected", "public",   "await"};
  // Every punctuator the engine has but assignments, ++, --, brackets that call or open a
  // block, and the slash; longest first.
  static const std::string_view readers[] = {"===", "!==", ">>>", "<=", ">=", "==", "!=", "<<", ">>", "&&",
                                             "||",  "[",   "]",   ".",  ";",  ",",  "<",  ">",  "+",  "-",
                                             "*",   "%",   "&",   "|",  "^",  "!",  "~",  "?",  ":"};
  const std::string_view text(path);
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = text[i];
    if (c >= 0x80 || c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      ++i;
    } else if (wordChar(c)) {
      size_t end = i;
      while (end < text.size() && wordChar(text[end])) ++end;
      if (refusedWords.count(text.substr(i, end - i))) return false;
      i = end;
    } else {
      const std::string_view rest = text.substr(i);
      if (rest.substr(0, 2) == "++" || rest.substr(0, 2) == "--") return false;
      size_t taken = 0;
      for (std::string_view token : readers)
        if (rest.substr(0, token.size()) == token) {
          taken = token.size();
          break;
        }
      if (taken == 0) return false;
      i += taken;
    }
  }
  return true;
}

// A write to one member of the value itself (never through it to what engines share).
bool ownMember(const std::string& path) {
  if (path.empty() || std::isdigit(static_cast<unsigned char>(path[0]))) return false;
  for (unsigned char c : path)
    if (!wordChar(c)) return false;
  return true;
}

// A value placed between single quotes stays one string literal when it holds no quote.
bool quotedLiteral(const std::string& value) { return value.find('\'') == std::string::npos; }

// eval() of anything but a string hands back its argument: a JSON object, array, number or
// literal runs no code, nor does one whose strings hold control characters as they stand. A
// string would be run as script.
bool evalLiteral(const std::string& text) {
  size_t first = text.find_first_not_of(" \t\r\n");
  return isLiteralText(text) && first != std::string::npos && text[first] != '"';
}

}  // namespace

ScriptJson::Engine::~Engine() {
  if (clean && script && pool.size() < poolLimit) pool.push_back(std::move(script));
}

ScriptJson::ScriptJson() { init(); }

void ScriptJson::init() {
  static const std::string script(reinterpret_cast<const char*>(engine_script), engine_script_size);
  engine_ = std::make_shared<Engine>();
  if (!pool.empty()) {
    engine_->script = std::move(pool.back());
    pool.pop_back();
    engine_->script->eval(helperReset + ("var " + name_ + "={}"));
    return;
  }
  engine_->script = ScriptEngine::create(script);
  if (!engine_->script) {
    engine_.reset();
    return;
  }
  engine_->script->eval("var " + name_ + "={}");
}

void ScriptJson::touch(bool readOnly) { readOnly_ = readOnly; }

void ScriptJson::settle() {
  if (engine_ && !readOnly_ && engine_->script->outcome() != ScriptEngine::Outcome::NotCompiled) engine_->clean = false;
}

void ScriptJson::eval(const std::string& s) {
  if (!engine_) return;
  engine_->script->eval(s);
  settle();
}

double ScriptJson::evalNumber(const std::string& s) {
  if (!engine_) return 0;
  double n = engine_->script->evalNumber(s);
  settle();
  return n;
}

bool ScriptJson::evalBool(const std::string& s) {
  if (!engine_) return false;
  bool b = engine_->script->evalBool(s);
  settle();
  return b;
}

std::string ScriptJson::evalText(const std::string& s) {
  if (!engine_) return {};
  std::string t = engine_->script->evalText(s);
  settle();
  return t;
}

bool ScriptJson::parse(const std::string& text) {
  if (engine_) {
    engine_.reset();  // back to the pool when clean: init then takes it, reset
    init();
  }
  if (!engine_) return false;
  touch(true);
  eval("var " + name_ + "=null");
  // The empty text is no expression; evaluating "eval()" would yield undefined on one engine
  // and an error on another, so it is not evaluated at all and the value stays null.
  if (!text.empty()) {
    // Only a JSON text that is no string leaves nothing behind but the value: eval() runs a
    // string's content as script.
    touch(evalLiteral(text));
    engine_->script->addCode("var " + name_ + "=eval(" + text + ")");
    settle();
    touch(true);
  }
  return evalBool("null !=" + name_);
}

std::string ScriptJson::stringify() {
  touch(true);
  return evalText("JSON.stringify(" + name_ + ")");
}

void ScriptJson::set(const std::string& path, const std::string& value, bool asExpression) {
  touch(ownMember(path) && (asExpression ? value.empty() || evalLiteral(value) : quotedLiteral(value)));
  if (asExpression)
    eval(dotted(path) + "= eval(" + (value.empty() ? std::string("{}") : value) + ")");
  else
    eval(dotted(path) + "='" + value + "'");
}

void ScriptJson::setExpr(const std::string& path, const std::string& expression) {
  touch(ownMember(path) && evalLiteral(expression));
  eval(dotted(path) + "= eval(" + expression + ")");
}

void ScriptJson::setNumber(const std::string& path, double number) {
  touch(ownMember(path));
  eval(dotted(path) + "=" + numberText(number));
}

double ScriptJson::getNumber(const std::string& path) {
  touch(readsOnly(path));
  return evalNumber(dotted(path));
}

std::string ScriptJson::getJson(const std::string& path) {
  touch(readsOnly(path));
  return evalText("JSON.stringify(" + dotted(path) + ")");
}

std::string ScriptJson::getText(const std::string& path, bool asJson) {
  touch(readsOnly(path));
  std::string r = dottedUnlessBracket(path);
  if (asJson) return evalText("JSON.stringify(" + r + ")");
  if (!engine_) return {};
  // In a clean engine the value is plain data and a path of names, digits, dots and brackets
  // can only read it, so what typeOf and the read below find may be found in one evaluation:
  // a string member, the common case, costs one in place of three, and no member is written
  // out as JSON only to tell an array from an object.
  if (engine_->clean && (path.empty() || plainPath(path))) {
    if (!path.empty() && path[0] == '[') return evalText(r);  // typeOf's dotted form of it never compiles
    std::string v = dottedOrRoot(path);
    std::string read = evalText(v + "==null?'':typeof (" + v + ")=='string'?'='+" + v + ":typeof (" + v + ")");
    if (!path.empty() && !read.empty() && read[0] == '=') return read.substr(1);
    if (read == "number") return numberText(getNumber(path));
    return evalText(r);
  }
  if (typeOf(path) == JsonType::Number) return numberText(getNumber(path));
  return evalText(r);
}

ScriptJson ScriptJson::getObject(const std::string& path) {
  touch(readsOnly(path));
  ScriptJson o;
  o.parse(evalText("JSON.stringify(" + dottedUnlessBracket(path) + ")"));
  return o;
}

int ScriptJson::count(const std::string& path) {
  touch(readsOnly(path));
  std::string r = path.empty() ? name_ : dottedUnlessBracket(path);
  double n = evalNumber("get__count(" + r + ")");
  return std::isfinite(n) ? int(std::trunc(n)) : 0;
}

void ScriptJson::push(const std::string& value, const std::string& path, bool asExpression) {
  touch((path.empty() || ownMember(path)) && (asExpression ? isJsonText(value) : quotedLiteral(value)));
  std::string r = dottedOrRoot(path), q = asExpression ? "" : "'";
  eval("if (Object.prototype.toString.call(" + r + ") != '[object Array]') { " + r +
       "=new Array();} " + r + ".push(" + q + value + q + ")");
}

ScriptJson ScriptJson::getElementObject(int index, const std::string& path) {
  touch(readsOnly(path));
  ScriptJson o;
  o.parse(evalText("JSON.stringify(" + dottedOrRoot(path) + "[" + std::to_string(index) + "])"));
  return o;
}

std::string ScriptJson::getElementText(int index, const std::string& path, bool asJson) {
  touch(readsOnly(path));
  std::string element = dottedOrRoot(path) + "[" + std::to_string(index) + "]";
  return evalText(asJson ? "JSON.stringify(" + element + ")" : element);
}

void ScriptJson::setElement(int index, const std::string& value, bool asExpression) {
  touch(false);
  std::string q = asExpression ? "" : "'";
  eval(name_ + "[" + std::to_string(index) + "]=" + q + value + q);
}

void ScriptJson::removeElement(int index) {
  touch(false);
  eval(name_ + ".splice(" + std::to_string(index) + ",1)");
}

void ScriptJson::removeAt(const std::string& path) {
  touch(false);
  size_t open = path.find('[');
  std::string member = open == std::string::npos ? std::string() : path.substr(0, open);
  std::string index;
  if (open != std::string::npos) {
    size_t close = path.find(']', open + 1);
    if (close != std::string::npos) index = path.substr(open + 1, close - open - 1);
  }
  ScriptJson temp;
  temp.parse(getText(member, true));
  temp.removeElement(int(textToInt(index)));
  setExpr(member, temp.stringify());
}

void ScriptJson::reset(int type) {
  touch(true);
  if (type == JsonType::Null || type == JsonType::Object)
    eval("var " + name_ + "={}");
  else if (type == JsonType::Array)
    eval("var " + name_ + "=new Array()");
}

void ScriptJson::setRoot(const std::string& value, bool asExpression) {
  touch(false);
  std::string q = asExpression ? "" : "'";
  eval(name_ + "=" + q + value + q);
}

bool ScriptJson::has(const std::string& path) {
  touch(readsOnly(path));
  return evalBool(dotted(path) + " !=null");
}

int ScriptJson::keys(std::vector<std::string>& out, const std::string& path) {
  touch(readsOnly(path));
  std::string k = evalText("var ary=''; for (var key in " + dottedOrRoot(path) + ") {ary=ary+ key+','; }");
  for (const char* hidden : {"toJSONString,", "parseJSON,"}) {
    std::string h = hidden;
    for (size_t at; (at = k.find(h)) != std::string::npos;) k.erase(at, h.size());
  }
  eval("ary=null");
  out.clear();
  size_t start = 0;
  for (size_t comma; (comma = k.find(',', start)) != std::string::npos; start = comma + 1)
    out.push_back(k.substr(start, comma - start));
  if (start < k.size()) out.push_back(k.substr(start));
  return int(out.size());
}

int ScriptJson::typeOf(const std::string& path) {
  touch(readsOnly(path));
  std::string r = dottedOrRoot(path);
  if (evalBool(r + "==null")) return JsonType::Null;
  std::string t = evalText("typeof (" + r + ")");
  if (t == "string") return JsonType::String;
  if (t == "number") return JsonType::Number;
  if (t == "boolean") return JsonType::Boolean;
  if (t == "object") {
    // The root has no dotted form, so its JSON is read through the same reference.
    std::string json = path.empty() ? evalText("JSON.stringify(" + r + ")") : getText(path, true);
    return !json.empty() && json[0] == '[' ? JsonType::Array : JsonType::Object;
  }
  return JsonType::Other;
}

void ScriptJson::clear() {
  touch(true);
  eval(name_ + "={}");
}
