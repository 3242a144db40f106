// JsonMap: reading through the script engine, its own writer, positions and their traces;
// escapeUnicode, which its writer and every text placed into script use.
#include <gtest/gtest.h>

#include "common/json_map.h"
#include "common/json_syntax.h"
#include "test_support.h"

namespace {
JsonMap mapOf(std::initializer_list<std::pair<const char*, const char*>> pairs) {
  JsonMap m;
  for (auto& [k, v] : pairs) m.put(k, v);
  return m;
}
}  // namespace

TEST(JsonMap, StringifyWritesRawJsonOrEscapedStrings) {
  const struct { JsonMap map; const char* json; } cases[] = {
      {mapOf({}), "{}"},
      {mapOf({{"data", ""}, {"code", "0"}, {"msg", "成功"}}),
       "{\"data\":\"\",\"code\":\"\\u0030\",\"msg\":\"\\u6210\\u529F\"}"},
      {mapOf({{"data", "{\"count\":0}"}}), "{\"data\":{\"count\":0}}"},
      {mapOf({{"data", "ok"}}), "{\"data\":\"\\u006F\\u006B\"}"},
      {mapOf({{"k", "[1,2]"}}), "{\"k\":[1,2]}"},
      {mapOf({{"k", "{open"}}), "{\"k\":\"\\u007B\\u006F\\u0070\\u0065\\u006E\"}"},
      {mapOf({{"k", "\"\\"}}), "{\"k\":\"\\u0022\\u005C\"}"},
      // Trail byte 0x5C on code page 936 (運, 誠, 錦, 淺): still one JSON object, written raw.
      {mapOf({{"data", "{\"name\":\"運動 誠品 錦標 淺色\"}"}}), "{\"data\":{\"name\":\"運動 誠品 錦標 淺色\"}}"},
      // Bracketed texts that are no JSON stay texts, or the whole reply would be no JSON.
      {mapOf({{"k", "[x]"}}), "{\"k\":\"\\u005B\\u0078\\u005D\"}"},
      {mapOf({{"k", "{a:1}"}}), "{\"k\":\"\\u007B\\u0061\\u003A\\u0031\\u007D\"}"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.map.stringify(), c.json);
}

TEST(JsonMap, ParseReadsMembersAsTextInEngineOrder) {
  const struct { const char* json; std::vector<std::pair<std::string, std::string>> pairs; } cases[] = {
      {"{\"b\":\"x\",\"a\":2}", {{"b", "x"}, {"a", "2"}}},
      {"{\"n\":2.5}", {{"n", "2.5"}}},
      {"{\"n\":null}", {{"n", ""}}},
      {"{\"n\":12345678901234}", {{"n", "1.234567890123e+013"}}},
      {"{\"n\":1234567890123}", {{"n", "1234567890123"}}},
      {"{\"s\":\"\\u4e2d\\u6587\"}", {{"s", "中文"}}},
      {"{a:'x'}", {{"a", "x"}}},
  };
  for (const auto& c : cases) {
    JsonMap m;
    ASSERT_TRUE(m.parse(c.json)) << c.json;
    ASSERT_EQ(m.count(), int(c.pairs.size())) << c.json;
    for (size_t i = 0; i < c.pairs.size(); ++i) {
      EXPECT_EQ(m.find(c.pairs[i].first), int(i + 1)) << c.json;
      EXPECT_EQ(m.indexGet(int(i + 1)), c.pairs[i].second) << c.json;
    }
  }
}

TEST(JsonMap, FailedParseLeavesThePairsAndParseMerges) {
  JsonMap m = mapOf({{"a", "1"}});
  for (const char* bad : {"", "null", "not json", "{\"a\":"}) EXPECT_FALSE(m.parse(bad)) << bad;
  EXPECT_EQ(m.stringify(), "{\"a\":\"\\u0031\"}");
  ASSERT_TRUE(m.parse("{\"a\":2,\"c\":3}"));
  EXPECT_EQ(m.count(), 2);
  EXPECT_EQ(m.get("a"), "2");
  EXPECT_EQ(m.get("c"), "3");
}

TEST(JsonMap, SetKeepsPositionsAndOutOfRangeIsTraced) {
  JsonMap m = mapOf({{"x", "1"}, {"y", "2"}});
  m.set("x", "3");
  m.set("z", "4");
  EXPECT_EQ(m.find("x"), 1);
  EXPECT_EQ(m.find("z"), 3);
  EXPECT_EQ(m.find("X"), 0);
  EXPECT_EQ(m.get("missing"), "");

  TraceRecorder trace;
  EXPECT_EQ(m.indexGet(0), "");
  EXPECT_EQ(m.indexGet(4), "");
  m.indexSet(9, "v");
  trace.stop();
  EXPECT_EQ(trace.errors, (std::vector<std::string>{"数组下标越界 CEF3_对象类->indexGet([index:0])",
                                              "数组下标越界 CEF3_对象类->indexGet([index:4])",
                                              "数组下标越界 CEF3_对象类->indexSet([index:9])"}));
  EXPECT_EQ(m.stringify(), "{\"x\":\"\\u0033\",\"y\":\"\\u0032\",\"z\":\"\\u0034\"}");
}

TEST(EscapeUnicode, EscapesEveryUnitInUpperCaseHex) {
  EXPECT_EQ(escapeUnicode(""), "");
  EXPECT_EQ(escapeUnicode("0"), "\\u0030");
  EXPECT_EQ(escapeUnicode("成功"), "\\u6210\\u529F");
  EXPECT_EQ(escapeUnicode("a\"\\\n"), "\\u0061\\u0022\\u005C\\u000A");
}

TEST(JsonSyntax, AcceptsOnlyJsonTexts) {
  // A lead byte of code page 936 (0x81) before the closing quote stands alone: the quote
  // still ends the string (on linux no byte is a lead byte).
  for (const char* good : {"{}", "[]", " {\"a\":[1,-2.5e+3,true,false,null,\"x\\u00e9\\n\"]} ", "0", "\"s\"", "\"運\"",
                           "[\"誠\\\\\"]", "\"錦|\"", "[\"\x81\"]"})
    EXPECT_TRUE(isJsonText(good)) << good;
  for (const char* bad : {"", "{a:1}", "{'a':1}", "[1,]", "{\"a\":1,}", "01", "1.", "-", "\"\\x\"",
                          "\"a\nb\"", "[1] [2]", "(1)", "{\"a\":f()}", "nul", "[[[[[["})
    EXPECT_FALSE(isJsonText(bad)) << bad;
  // Script string literals may hold control characters as they stand; nothing else is let in.
  // A lead byte does not swallow one (0x81 then ESC): the text is a literal, not JSON.
  using namespace std::string_view_literals;
  for (std::string_view literal : {"{\"a\tb\":\"\x01\x1f\"}"sv, "[\"\0\"]"sv, "\"a\nb\""sv, "[\"\x81\x1b\"]"sv}) {
    EXPECT_TRUE(isLiteralText(literal)) << literal;
    EXPECT_FALSE(isJsonText(literal)) << literal;
  }
  for (const char* bad : {"{a:1}", "[1,]", "[\"\x01\",f()]", "\"\\x\"", "{\"a\":\"\t\"}}"})
    EXPECT_FALSE(isLiteralText(bad)) << bad;
}
