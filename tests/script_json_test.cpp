// ScriptJson on the target's script engine: the same expectations hold for the Script
// Control (win32, under Wine) and Duktape (linux).
#include <gtest/gtest.h>

#include "common/script_json.h"

TEST(ScriptJson, ParseEvaluatesTextAsAnExpression) {
  const struct { const char* text; bool ok; const char* json; } cases[] = {
      {"{\"a\":1}", true, "{\"a\":1}"},
      {"{a:'x'}", true, "{\"a\":\"x\"}"},
      {"{\"b\":\"x\",\"a\":2}", true, "{\"b\":\"x\",\"a\":2}"},
      {"[1,\"two\",null,true]", true, "[1,\"two\",null,true]"},
      {"{\"n\":2.5,\"e\":1e3,\"s\":-0.125}", true, "{\"n\":2.5,\"e\":1000,\"s\":-0.125}"},
      {"", false, "null"},
      {"null", false, "null"},
      {"{\"a\":", false, "null"},
      {"}{", false, "null"},
  };
  for (const auto& c : cases) {
    ScriptJson j;
    EXPECT_EQ(j.parse(c.text), c.ok) << c.text;
    EXPECT_EQ(j.stringify(), c.json) << c.text;
  }
}

TEST(ScriptJson, EveryParseStartsFromFreshGlobals) {
  ScriptJson j;
  ASSERT_TRUE(j.parse("(leaked=1,{a:1})"));
  ASSERT_TRUE(j.parse("{a:typeof leaked,b:typeof get__count}"));
  EXPECT_EQ(j.getText("a", false), "undefined");
  EXPECT_EQ(j.getText("b", false), "function");
  ScriptJson other;
  ASSERT_TRUE(other.parse("{a:typeof leaked}"));
  EXPECT_EQ(other.getText("a", false), "undefined");
}

TEST(ScriptJson, StringifyEscapesTheListedCharacters) {
  ScriptJson j;
  j.set("s", "a\"b\\n\\u00ad\\u0600\\u200d\\u2028\\ufeff\\uffff\\u007f\\u0001\\t\\\\", false);
  EXPECT_EQ(j.getJson("s"),
            "\"a\\\"b\\n\\u00ad\\u0600\\u200d\\u2028\\ufeff\\uffff\\u007f\\u0001\\t\\\\\"");
  j.set("c", "\\u4e2d\\u6587", false);
  EXPECT_EQ(j.getJson("c"), "\"中文\"");  // written as it is, not escaped
}

TEST(ScriptJson, StringifyLeavesOutFunctionsAndUndefined) {
  ScriptJson j;
  ASSERT_TRUE(j.parse("{f:function(){},u:undefined,a:[undefined,function(){},1/0],d:null}"));
  EXPECT_EQ(j.stringify(), "{\"a\":[null,null,null],\"d\":null}");
}

TEST(ScriptJson, KeysInCreationOrder) {
  ScriptJson j;
  ASSERT_TRUE(j.parse("{\"b\":1,\"a\":2,\"x,y\":3}"));
  std::vector<std::string> keys;
  EXPECT_EQ(j.keys(keys, ""), 4);  // a key holding a comma comes out as two pieces
  EXPECT_EQ(keys, (std::vector<std::string>{"b", "a", "x", "y"}));
  ScriptJson empty;
  EXPECT_EQ(empty.keys(keys, ""), 0);
  EXPECT_TRUE(keys.empty());
}

TEST(ScriptJson, CountTypeOfAndText) {
  ScriptJson j;
  ASSERT_TRUE(j.parse("{list:[1,2,3],o:{},e:[],s:'txt',n:2.5,big:1e20,z:null,b:true,f:function(){}}"));
  EXPECT_EQ(j.count("list"), 3);
  EXPECT_EQ(j.count("o"), 0);
  const struct { const char* path; int type; } types[] = {
      {"missing", JsonType::Null}, {"z", JsonType::Null},      {"e", JsonType::Array},
      {"o", JsonType::Object},     {"s", JsonType::String},    {"n", JsonType::Number},
      {"b", JsonType::Boolean},    {"f", JsonType::Other},     {"", JsonType::Object},
  };
  for (const auto& t : types) EXPECT_EQ(j.typeOf(t.path), t.type) << t.path;
  EXPECT_EQ(j.getText("n", false), "2.5");
  EXPECT_EQ(j.getText("big", false), "1e+020");
  EXPECT_EQ(j.getText("s", false), "txt");
  EXPECT_EQ(j.getText("list", true), "[1,2,3]");
  EXPECT_EQ(j.getText("z", false), "");
  EXPECT_EQ(j.getText("missing", false), "");
  EXPECT_EQ(j.getElementText(1, "list", false), "2");
  EXPECT_TRUE(j.has("s"));
  EXPECT_FALSE(j.has("z"));
}

// A clean engine reads a member in fewer evaluations than one that ran code; both must read
// the same texts.
TEST(ScriptJson, MembersReadTheSameInCleanAndUsedEngines) {
  const char* json =
      "{\"s\":\"\u4e2d\u6587\\\\|\",\"e\":\"\",\"q\":\"=x'\\\"\",\"num\":\"12\",\"n\":2.5,\"m\":-0,"
      "\"big\":1e21,\"t\":true,\"f\":false,\"z\":null,\"o\":{\"a\":1},\"a\":[1,\"x\"],\"if\":\"kw\","
      "\"$d\":\"dollar\",\"_u\":7,\"x-1\":\"dash\",\"1a\":\"digit\"}";
  ScriptJson clean, used;
  ASSERT_TRUE(clean.parse(json));
  ASSERT_TRUE(used.parse(json));
  used.setExpr("extra", "1+1");  // ran code: this engine reads member by member
  std::vector<std::string> keys;
  clean.keys(keys, "");
  keys.insert(keys.end(), {"missing", "o.a", "a[0]", "a[1]", "[0]", "2x", "o..a", ""});
  for (const std::string& key : keys) EXPECT_EQ(clean.getText(key, false), used.getText(key, false)) << key;
  // clang-format off
  const struct { const char* key; const char* text; } texts[] = {
      {"s", "中文\\|"}, {"e", ""}, {"q", "=x'\""}, {"num", "12"}, {"n", "2.5"}, {"big", "1e+021"},
      {"z", ""}, {"_u", "7"}, {"$d", "dollar"}, {"missing", ""}, {"a[0]", "1"}, {"a[1]", "x"}, {"[0]", ""},
  };
  // clang-format on
  for (const auto& t : texts) EXPECT_EQ(clean.getText(t.key, false), t.text) << t.key;
}

#ifndef _WIN32
// Texts cross into the engine and back as UTF-8 (CESU-8 inside): characters outside the BMP
// survive, bytes that are no UTF-8 and surrogates without their pair become U+FFFD.
TEST(ScriptJson, Utf8TextsCrossTheEngine) {
  // clang-format off
  const struct { const char* in; const char* out; } cases[] = {
      {"中文", "中文"},
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},                        // outside the BMP
      {"\\ud83d\\ude00", "\xF0\x9F\x98\x80"},                          // a pair written as escapes
      {"\xED\xA0\xBD\xED\xB8\x80", "\xF0\x9F\x98\x80"},              // a pair encoded apart
      {"a\xED\xA0\x80" "b", "a\xEF\xBF\xBD" "b"},                           // a surrogate on its own
      {"\\udc00", "\xEF\xBF\xBD"},
      {"\xFF\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},     // no UTF-8, overlong
      {"\xE0\x80\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"\xE4\xB8", "\xEF\xBF\xBD\xEF\xBF\xBD"},                          // cut short
  };
  // clang-format on
  for (const auto& c : cases) {
    ScriptJson j;
    ASSERT_TRUE(j.parse(std::string("{\"s\":\"") + c.in + "\"}")) << c.in;
    EXPECT_EQ(j.getText("s", false), c.out) << c.in;
    EXPECT_EQ(j.getText("[\"s\"]", false), c.out) << c.in;  // the same text through a read that is no plain name
  }
  ScriptJson pair;
  ASSERT_TRUE(pair.parse("{\"s\":\"\xF0\x9F\x98\x80\"}"));
  EXPECT_EQ(pair.getText("s.length", false), "2");  // two UTF-16 units, as script sees them
}
#endif

TEST(ScriptJson, BracketPathsReadWithoutADotButNeverAsNumbers) {
  ScriptJson j;
  ASSERT_TRUE(j.parse("[2.5,'x']"));
  EXPECT_EQ(j.getText("[1]", false), "x");
  EXPECT_EQ(j.typeOf("[0]"), JsonType::Other);
  EXPECT_EQ(j.typeOf(""), JsonType::Array);
}

TEST(ScriptJson, SetForms) {
  ScriptJson j;
  j.set("a", "plain", false);
  j.set("a", "it's", false);  // breaks out of its quotes: rejected, value kept
  j.set("o", "", true);
  j.set("n", "[1,{\"k\":2}]", true);
  j.setNumber("x", 12345678901234);
  EXPECT_EQ(j.stringify(), "{\"a\":\"plain\",\"o\":{},\"n\":[1,{\"k\":2}],\"x\":12345678901230}");
  j.clear();
  EXPECT_EQ(j.stringify(), "{}");
}

// A text that does not compile fails alike every time and in every engine, and leaves each
// engine as it was.
TEST(ScriptJson, TextsThatDoNotCompileFailAlikeEveryTime) {
  for (int engine = 0; engine < 3; ++engine) {
    ScriptJson j;
    ASSERT_TRUE(j.parse("{\"a\":\"plain\",\"n\":[1,2]}"));
    for (int time = 0; time < 3; ++time) {
      j.set("a", "it's", false);
      EXPECT_EQ(j.getText("a b", false), "");
      EXPECT_EQ(j.getNumber("n +"), 0);
      EXPECT_FALSE(j.has("n +"));
      EXPECT_EQ(j.count("n +"), 0);
    }
    EXPECT_EQ(j.stringify(), "{\"a\":\"plain\",\"n\":[1,2]}");
    EXPECT_EQ(j.count("n"), 2);
  }
}

TEST(ScriptJson, ArraysPushRemoveAndReset) {
  ScriptJson j;
  j.push("a", "list", false);
  j.push("{\"id\":2}", "list", true);
  j.push("c", "list", false);
  EXPECT_EQ(j.getJson("list"), "[\"a\",{\"id\":2},\"c\"]");
  j.removeAt("list[1]");
  EXPECT_EQ(j.getJson("list"), "[\"a\",\"c\"]");
  j.removeAt("list");  // no brackets: nothing changes
  EXPECT_EQ(j.getJson("list"), "[\"a\",\"c\"]");
  ScriptJson element = j.getElementObject(0, "list");
  EXPECT_EQ(element.stringify(), "null");  // the text "a" is evaluated as script: no value
  j.reset(5);
  EXPECT_EQ(j.stringify(), "[]");
  j.setElement(0, "v", false);
  j.setElement(1, "7", true);
  EXPECT_EQ(j.stringify(), "[\"v\",7]");
  j.removeElement(0);
  EXPECT_EQ(j.stringify(), "[7]");
  j.reset(3);
  EXPECT_EQ(j.stringify(), "[7]");
  j.reset(4);
  EXPECT_EQ(j.stringify(), "{}");
  j.setRoot("txt", false);
  EXPECT_EQ(j.stringify(), "\"txt\"");
}

TEST(ScriptJson, ObjectsCopyOutAndCopiesShareTheEngine) {
  ScriptJson j;
  ASSERT_TRUE(j.parse("{inner:{k:'v'},list:[{id:1},{id:2}]}"));
  EXPECT_EQ(j.getObject("inner").stringify(), "{\"k\":\"v\"}");
  EXPECT_EQ(j.getElementObject(1, "list").stringify(), "{\"id\":2}");
  ScriptJson copy = j;
  copy.set("added", "yes", false);
  EXPECT_EQ(j.getText("added", false), "yes");
}

TEST(ScriptJson, TextCannotReachObjectsOutsideTheEngine) {
  ScriptJson j;
  EXPECT_FALSE(j.parse("{a:new ActiveXObject('Scripting.FileSystemObject')}"));
  EXPECT_FALSE(j.parse("{a:new ActiveXObject('WScript.Shell')}"));
}

TEST(ScriptJson, ReusedEnginesLookFresh) {
  // A JSON text and reads of it leave helper variables behind; the next value must not see them.
  {
    ScriptJson j;
    ASSERT_TRUE(j.parse("{\"b\":1,\"list\":[1,2]}"));
    std::vector<std::string> keys;
    j.keys(keys, "");
    j.count("list");
    EXPECT_EQ(j.getText("b", false), "1");
  }
  ScriptJson k;
  EXPECT_EQ(k.stringify(), "{}");
  ASSERT_TRUE(k.parse("{a:typeof ary,b:typeof key,c:typeof v,d:typeof get__count}"));
  EXPECT_EQ(k.stringify(), "{\"a\":\"undefined\",\"b\":\"undefined\",\"c\":\"undefined\",\"d\":\"function\"}");
  // Script that changes what every engine shares is never seen by a later one.
  // So does one that writes through a path, evaluates a JSON string as script, breaks out
  // of a quoted value, or runs before a syntax error of a text it evaluates.
  using Use = void (*)(ScriptJson&);
  const Use uses[] = {
      [](ScriptJson& j) { j.parse("(Object.prototype.leak=1,{})"); },
      [](ScriptJson& j) { j.parse("(String.prototype.toJSON=null,{})"); },
      [](ScriptJson& j) { j.parse("(JSON.stringify=function(){return 'x'},{})"); },
      [](ScriptJson& j) { j.parse("(da2=1,{})"); },
      [](ScriptJson& j) { j.set("constructor.prototype.leak", "1", true); },
      [](ScriptJson& j) { j.setExpr("x", "\"da2=1\""); },
      [](ScriptJson& j) { j.set("x", "'+(da2=1)+'", false); },
      [](ScriptJson& j) { j.push("(da2=1)", "list", true); },
      [](ScriptJson& j) { j.push("a", "constructor.prototype.leak", false); },
      [](ScriptJson& j) { j.parse("(da2=1,eval('{'))"); },
      [](ScriptJson& j) { j.parse("{\"a\":\"\t\",\"b\":(da2=1)}"); },
      [](ScriptJson& j) { j.parse("\"da2=1\t\""); },
      [](ScriptJson& j) { j.getText("x,da2=1", false); },
      [](ScriptJson& j) { j.has("x,da2=1"); },
      [](ScriptJson& j) { j.getText("x,this.da2|=1", false); },
      [](ScriptJson& j) { j.getNumber("x,this.da2>>>=1"); },
      [](ScriptJson& j) { j.count("x;this.da2++"); },
      [](ScriptJson& j) { j.has("x;this.da2\n++this.da2"); },
  };
  for (Use use : uses) {
    { ScriptJson dirty; use(dirty); }
    ScriptJson next;
    ASSERT_TRUE(next.parse("{\"s\":\"t\"}"));
    EXPECT_EQ(next.stringify(), "{\"s\":\"t\"}");
    EXPECT_EQ(next.getText("leak", false), "");
    EXPECT_EQ(next.getText("toString.leak", false), "");
    // A clean engine parses again in itself: this sees what `use` left, were it reused.
    ASSERT_TRUE(next.parse("{a:typeof da2}"));
    EXPECT_EQ(next.getText("a", false), "undefined");
  }
}

TEST(ScriptJson, AJsonStringTextIsRunAsScriptAndRetiresItsEngine) {
  { ScriptJson j; j.parse("\"JSON.stringify=0\""); }
  ScriptJson next;
  ASSERT_TRUE(next.parse("{\"a\":1}"));
  EXPECT_EQ(next.stringify(), "{\"a\":1}");
}

// Request texts are evaluated, so a member may coerce by running script that throws; every
// read gives its empty result and the process lives on.
TEST(ScriptJson, MembersThatThrowWhenReadGiveEmptyResults) {
  ScriptJson j;
  ASSERT_TRUE(j.parse("{v:{valueOf:function(){throw 1}},t:{toString:function(){throw 2},valueOf:function(){throw 3}},"
                      "ok:7}"));
  EXPECT_EQ(j.getNumber("v"), 0);
  EXPECT_EQ(j.getNumber("t"), 0);
  EXPECT_EQ(j.getText("t", false), "");
  EXPECT_EQ(j.getNumber("ok"), 7);
  // Getters exist where the engine has the syntax (not in the Script Control's JScript).
  ScriptJson g;
  if (g.parse("{get n(){throw 4}}")) {
    EXPECT_EQ(g.getNumber("n"), 0);
    EXPECT_EQ(g.getText("n", false), "");
    EXPECT_EQ(g.count("n"), 0);
  }
  // So do symbols, which have no text or number.
  ScriptJson y;
  if (y.parse("{s:Symbol('x')}")) {
    EXPECT_EQ(y.getText("s", false), "");
    EXPECT_EQ(y.getNumber("s"), 0);
  }
}
