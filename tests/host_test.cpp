// The wrappers and the event handler, against the test host library loaded the way the
// program loads it; the host's log shows what reached it.
#include <gtest/gtest.h>

#include "common/globals.h"
#include "host/page.h"
#include "host/wrappers.h"
#include "shell/browser_events.h"
#include "test_support.h"

namespace {

// A method-table entry as the function it is (the tables hold untyped constant pointers).
template <class F>
F entry(const void* p) {
  return reinterpret_cast<F>(const_cast<void*>(p));
}

using HostObject = host::Object;

// Gives a wrapper a handle, as the library does when it fills one.
void setHandle(CefObject& w, host::Handle h) { reinterpret_cast<HostObject&>(w).handle = h; }

class Host : public ::testing::Test {
protected:
  static void SetUpTestSuite() { ASSERT_TRUE(host::openInstaller(STAGE_DIR)); }

  void SetUp() override { log_ = freshHostLog("vantrell_host_"); }

  // The host's log since the test began, without the class registrations of new wrappers.
  std::vector<std::string> calls() const {
    std::ifstream in(log_, std::ios::binary);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
      if (line.rfind("elibNewClass", 0) != 0) out.push_back(line);
    return out;
  }

  std::string log_;
};

}  // namespace

TEST_F(Host, CopiesTakeTheirOwnReferenceAndDestructionReleases) {
  {
    CefFrame frame;
    setHandle(frame, 7);
    CefFrame copy(frame);
    EXPECT_EQ(copy.handle(), 7);
  }
  {
    CefBrowser empty;
    // The copy is the test: an empty wrapper's copy takes no reference.
    CefBrowser emptyCopy(empty);  // NOLINT(performance-unnecessary-copy-initialization)
  }
  EXPECT_EQ(calls(), (std::vector<std::string>{"elibAddRef 7 32003", "elibRelease 7 32003", "elibRelease 7 32003"}));
}

TEST_F(Host, EmptyWrappersCallNothing) {
  CefBrowser browser;
  CefFrame frame = browser.mainFrame();
  EXPECT_TRUE(frame.isEmpty());
  EXPECT_EQ(browser.windowHandle(), 0);
  EXPECT_EQ(frame.url(), "");
  frame.executeJavaScript("x()");
  CefRequest request;
  EXPECT_EQ(request.url(), "");
  CefCommandLine line;
  line.appendSwitchWithValue("--a", "b");
  std::string slot = "kept";
  EXPECT_FALSE(CefScriptResult().execute("1", 0, slot));
  EXPECT_EQ(slot, "kept");
  EXPECT_TRUE(calls().empty());
}

TEST_F(Host, MethodsPassTheHandleFirst) {
  {
    CefCommandLine line;
    setHandle(line, 9);
    line.appendSwitchWithValue("--disable-web-security", "enabled");
    CefFrame frame;
    setHandle(frame, 11);
    frame.executeJavaScript("f({})");
  }
  EXPECT_EQ(calls(), (std::vector<std::string>{
                         "elibAddCmdAppendSwitchWithValue 9 \"--disable-web-security\" \"enabled\"",
                         "elibExecuteJavaScript 11 \"f({})\"", "elibRelease 11 32003", "elibRelease 9 32001"}));
}

TEST_F(Host, RequestCreateReleasesTheOldHandleFirst) {
  CefRequest request;
  setHandle(request, 21);
  EXPECT_TRUE(request.create("http://a/", "GET", "", "", ""));
  const host::Handle made = request.handle();
  EXPECT_NE(made, 0);
  EXPECT_FALSE(request.create("", "", "", "", ""));
  EXPECT_TRUE(request.isEmpty());
  std::vector<std::string> c = calls();
  ASSERT_EQ(c.size(), 4u);
  EXPECT_EQ(c[0], "elibRelease 21 32004");
  EXPECT_EQ(c[2], "elibRelease " + std::to_string(made) + " 32004");
  EXPECT_EQ(c[3], "elibCreateRequest \"\" -> 0");
}

TEST_F(Host, ScriptResultsByKind) {
  CefScriptResult result;
  setHandle(result, 31);
  std::string slot = "before";
  EXPECT_TRUE(result.execute("abc", 0, slot));
  EXPECT_EQ(slot, "3");
  EXPECT_TRUE(result.execute("text", 1, slot));
  EXPECT_EQ(slot, "text");
  EXPECT_TRUE(result.execute("empty", 1, slot));
  EXPECT_EQ(slot, "text");  // an empty string leaves the slot, but is still freed
  EXPECT_FALSE(result.execute("", 1, slot));
  std::vector<std::string> c = calls();
  EXPECT_EQ(std::count_if(c.begin(), c.end(), [](const std::string& l) { return l.rfind("elibFreeString", 0) == 0; }),
            2);
  EXPECT_EQ(std::count_if(c.begin(), c.end(), [](const std::string& l) { return l.rfind("elibGetString", 0) == 0; }),
            3);
}

// A library may write its terminator even when asked only for the length.
TEST(HostText, TheLengthCallGetsARealBufferOfCapacityZero) {
  std::vector<std::pair<bool, int32_t>> seen;
  const std::string text = host::readText([&](char* buffer, int32_t capacity) -> int32_t {
    seen.push_back({buffer != nullptr, capacity});
    if (!buffer) return 0;  // such a library would crash on a null buffer
    for (int32_t i = 0; i < capacity && i < 3; ++i) buffer[i] = "abc"[i];
    buffer[capacity < 3 ? capacity : 3] = '\0';  // even at capacity 0
    return 3;
  });
  EXPECT_EQ(text, "abc");
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], std::make_pair(true, int32_t(0)));
  EXPECT_EQ(seen[1], std::make_pair(true, int32_t(3)));
}

TEST_F(Host, TablesListTheMethodsInOrder) {
  CefBrowser browser;
  CefFrame frame;
  setHandle(frame, 41);
  // Method N sits at table entry N - 1; the library calls them by that position.
  using IsEmpty = int32_t(ELIB_CALL*)(CefObject*);
  EXPECT_EQ(entry<IsEmpty>(browser.table()[3])(&browser), 1);
  EXPECT_EQ(entry<IsEmpty>(frame.table()[3])(&frame), 0);
  using MainFrame = void(ELIB_CALL*)(CefBrowser*, CefFrame*);
  alignas(CefFrame) unsigned char space[sizeof(CefFrame)];
  entry<MainFrame>(browser.table()[13])(&browser, reinterpret_cast<CefFrame*>(space));
  EXPECT_TRUE(reinterpret_cast<CefFrame*>(space)->isEmpty());
  reinterpret_cast<CefFrame*>(space)->~CefFrame();
  using Run = void(ELIB_CALL*)(CefFrame*, const char*);
  entry<Run>(frame.table()[11])(&frame, "g()");
  EXPECT_EQ(calls().front(), "elibExecuteJavaScript 41 \"g()\"");
}

TEST_F(Host, EventsAnswerWithFixedResults) {
  const void* const* t = browserEvents.table;
  using Op2 = int32_t(ELIB_CALL*)(BrowserEvents*, intptr_t, intptr_t);
  using Op5 = int32_t(ELIB_CALL*)(BrowserEvents*, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t);
  using Op1 = int32_t(ELIB_CALL*)(BrowserEvents*, intptr_t);
  using Op7 = int32_t(ELIB_CALL*)(BrowserEvents*, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t);
  EXPECT_EQ(entry<Op2>(t[18 + 1])(&browserEvents, 5, 6), 1);
  EXPECT_EQ(entry<Op5>(t[9 + 1])(&browserEvents, 1, 2, 3, 4, 5), 0);
  EXPECT_EQ(entry<Op1>(t[11 + 1])(&browserEvents, 1), 0);
  EXPECT_EQ(entry<Op5>(t[19 + 1])(&browserEvents, 1, 2, 3, 4, 5), 0);
  EXPECT_EQ(entry<Op7>(t[22 + 1])(&browserEvents, 1, 2, 3, 4, 13, 6, 7), 0);

  // Operation 10 remembers the browser's window; operation 3 hands the address on. They are
  // called as a host calls them.
  CefBrowser browser;
  host::eventOperation<host::BrowserCreatedOp>(&browserEvents, host::BrowserCreatedOperation)(
      &browserEvents, reinterpret_cast<host::Object*>(&browser));
  EXPECT_EQ(host::browserWindow(), 0);
  CefRequest request;
  auto beforeNavigation =
      host::eventOperation<host::BeforeNavigationOp>(&browserEvents, host::BeforeNavigationOperation);
  // No address: cancelled.
  EXPECT_EQ(beforeNavigation(&browserEvents, 0, 0, reinterpret_cast<host::Object*>(&request), 0, 0), 1);
}
