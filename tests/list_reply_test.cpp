// The list replies written directly against the same replies built in a script engine: equal
// byte for byte for hard texts one by one, for 10,000 generated records and for none.
// Texts are bytes in the system code page, valid or not: UTF-8 on linux, 936 on win32.
#include <gtest/gtest.h>

#include <climits>
#include <random>

#include "bridge/list_reply.h"
#include "engine_lists.h"
#include "platform/text.h"

namespace {

// Where two replies first differ, with a little of each around it.
std::string difference(const std::string& ours, const std::string& engine) {
  size_t at = 0;
  while (at < ours.size() && at < engine.size() && ours[at] == engine[at]) ++at;
  size_t from = at < 40 ? 0 : at - 40;
  return "first difference at byte " + std::to_string(at) + " of " + std::to_string(ours.size()) + "/" +
         std::to_string(engine.size()) + "\n  written: " + ours.substr(from, 100) +
         "\n  engine:  " + engine.substr(from, 100);
}

std::string systemText(const std::u16string& units) { return text::fromUtf16(units, text::CodePage::System); }

// Texts that each take a different turn in the engine path. The same bytes mean UTF-8 on
// linux and GBK (or nothing valid) on win32, so each target meets both kinds.
std::vector<std::string> hardTexts() {
  return {
      "",
      "plain ASCII 123",
      "</script><script>alert(1)</script>",
      "say \"hi\"",
      "back\\slash\\",
      "\\u0041 not an escape",
      "it's",
      "\x01\x02\x1f\x7f",
      "\b\t\n\f\r",
      "C:\\Program Files\\x.exe",
      "中文名字",                           // UTF-8
      "\xD6\xD0\xCE\xC4",                   // GBK
      "\xF0\x9F\x98\x80 grin",              // U+1F600 in UTF-8
      "\xF0\xA0\x80\x80",                   // U+20000
      "\xED\xA0\xBD\xED\xB8\x80",           // U+1F600 as two encoded surrogates
      "\xED\xA0\x80 lone high",             // an encoded surrogate on its own
      "lone low \xED\xB0\x80",
      "\xFF\xFE invalid",
      "truncated \xE4\xB8",
      "\xC0\xAF overlong",
      "\x81",                               // a GBK lead byte at the end
      "\x81\x30\x81\x30",                   // GB18030 four-byte form
      "\xC2\x80\xC2\x9F\xC2\xA0",           // C1 controls, no-break space
      "\xC2\xAD soft hyphen",
      "\xD8\x80\xDC\x8F\xE1\x9E\xB4",       // U+0600, U+070F, U+17B4
      "\xE2\x80\x8C\xE2\x80\xA8\xE2\x80\xA9\xE2\x81\xA0",  // U+200C, U+2028, U+2029, U+2060
      "\xEF\xBB\xBF bom",
      "\xEF\xBF\xBD\xEF\xBF\xB0\xEF\xBF\xBF",  // U+FFFD, U+FFF0, U+FFFF
      "caf\xC3\xA9 \xE2\x82\xAC \xEF\xBD\xB1",  // é, €, halfwidth katakana
      "\xE3\x80\x80\xE3\x80\x82",           // ideographic space and full stop
      systemText(u"中文é€\u00ad\u2028\U0001F600"),
      systemText(u"\xD800 lone"),
      std::string("nul \0 inside", 12),
      std::string(300, 'x') + "中",
  };
}

const int32_t hardNumbers[] = {0, 1, -1, 9, 10, -10, 65535, 123456789, -987654321, INT_MAX, INT_MIN};

ItemRecord record(const std::vector<std::string>& texts, size_t i, int32_t a, int32_t b, bool webpage) {
  auto t = [&](size_t k) { return texts[(i + k) % texts.size()]; };
  ItemRecord r;
  r.name = t(0);
  r.param = t(1);
  r.route = t(2);
  r.exec = t(3);
  r.className = t(4);
  r.execNum = a;
  r.icon = b;
  r.webpage = webpage;
  return r;
}

// Records from a seeded generator: texts of up to six pieces from the hard texts and a few
// plain words, or the text of the row above; numbers from the hard ones or anywhere in range.
struct Generated {
  std::vector<ItemRecord> items;
  std::vector<std::string> names;
};

Generated generate(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<std::string> pieces = hardTexts();
  for (const char* word : {"Item", " ", "名字", "本地游戏", "/home/user/apps/", "run.sh", "-x"}) pieces.push_back(word);
  auto pick = [&](size_t count) { return size_t(rng() % count); };
  auto textOf = [&] {
    std::string s;
    for (size_t k = pick(7); k > 0; --k) s += pieces[pick(pieces.size())];
    return s;
  };
  auto number = [&] {
    return rng() % 2 ? hardNumbers[pick(std::size(hardNumbers))] : int32_t(uint32_t(rng()));
  };
  // A text repeats the one above it now and then, as a category does from item to item.
  auto textAfter = [&](const std::string& above) { return rng() % 3 == 0 ? above : textOf(); };
  Generated g;
  ItemRecord above;
  std::string aboveName;
  for (size_t i = 0; i < n; ++i) {
    ItemRecord r;
    r.name = textAfter(above.name);
    r.param = textAfter(above.param);
    r.route = textAfter(above.route);
    r.exec = textAfter(above.exec);
    r.className = textAfter(above.className);
    r.execNum = number();
    r.icon = number();
    r.webpage = rng() % 2;
    above = r;
    g.items.push_back(std::move(r));
    aboveName = textAfter(aboveName);
    g.names.push_back(aboveName);
  }
  return g;
}

}  // namespace

TEST(ListReply, EachHardTextAndNumberAsTheEngineWritesIt) {
  const std::vector<std::string> texts = hardTexts();
  for (size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE("text " + std::to_string(i));
    const std::vector<std::string> names = {texts[i]};
    std::string ours = menuListReply(names), engine = menuListReplyByEngine(names);
    EXPECT_TRUE(ours == engine) << difference(ours, engine);
    const std::vector<ItemRecord> items = {record(texts, i, hardNumbers[i % std::size(hardNumbers)],
                                                  hardNumbers[(i + 3) % std::size(hardNumbers)], i % 2)};
    ours = itemListReply(items);
    engine = itemListReplyByEngine(items);
    EXPECT_TRUE(ours == engine) << difference(ours, engine);
  }
  // The serializer's own choices, spelled out once: lower-case \u escapes, named escapes,
  // '/' left alone, numbers as plain decimals, icon as a text.
  const std::vector<ItemRecord> one = {record({"a\x01/\"\\\n", "", "", "", ""}, 0, INT_MIN, -5, true)};
  EXPECT_EQ(
      itemListReply(one),
      "{\"count\":1,\"itemList\":[{\"webpage\":\"1\",\"param\":\"\",\"route\":\"\",\"name\":\"a\\u0001/\\\"\\\\\\n\","
      "\"exec\":\"\",\"className\":\"\",\"execNum\":-2147483648,\"icon\":\"-5\"}]}");
}

TEST(ListReply, NoRowsGiveOnlyTheCount) {
  EXPECT_EQ(menuListReply({}), "{\"count\":0}");
  EXPECT_EQ(menuListReplyByEngine({}), "{\"count\":0}");
  EXPECT_EQ(itemListReply({}), "{\"count\":0}");
  EXPECT_EQ(itemListReplyByEngine({}), "{\"count\":0}");
}

TEST(ListReply, TenThousandGeneratedRecordsAsTheEngineWritesThem) {
  for (unsigned seed : {1u, 20261213u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Generated g = generate(10000, seed);
    std::string ours = itemListReply(g.items), engine = itemListReplyByEngine(g.items);
    ASSERT_FALSE(engine.empty());
    EXPECT_TRUE(ours == engine) << difference(ours, engine);
    ours = menuListReply(g.names);
    engine = menuListReplyByEngine(g.names);
    EXPECT_TRUE(ours == engine) << difference(ours, engine);
  }
}
