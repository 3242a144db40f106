// Page calls end to end through the test host: the staged Installer32 and host library are
// loaded as the program loads them, callNative is registered as $call, and script steps of
// the host make the calls. The host's log shows the replies and the order of its calls.
#include <gtest/gtest.h>

#include <fstream>

#include "bridge/dispatch.h"
#include "common/paths.h"
#include "platform/dynlib.h"
#include "test_support.h"

namespace {

const std::string unknownReply = "{\"data\":\"\",\"code\":\"\\u0030\",\"msg\":\"\\u6210\\u529F\"}";
std::vector<std::string> errors;  // traced while the last steps ran

class PageCall : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(host::openInstaller(STAGE_DIR));
    host::api().elibAddJavaScriptFunctions("$call", callNative);
    std::string library = paths::join(paths::join(STAGE_DIR, "Cef3-Library"), dynlib::fileName("libtransfer"));
    run = reinterpret_cast<RunScript>(dynlib::symbol(dynlib::open(library), "testhostRunScript"));
    ASSERT_NE(run, nullptr);
  }

  // Runs script steps in the host; returns its log lines.
  std::vector<std::string> runSteps(const std::string& steps) {
    std::string log = freshHostLog("vantrell_");
    std::string script = log + ".steps";
    std::ofstream(script, std::ios::binary) << steps;
    TraceRecorder trace;
    EXPECT_EQ(run(script.c_str()), 1);
    trace.stop();
    errors = trace.errors;
    return lines(readFile(log));
  }

  std::vector<std::string> replies(const std::string& steps) {
    std::vector<std::string> out;
    for (const std::string& l : runSteps(steps))
      if (l.rfind("reply ", 0) == 0) out.push_back(l.substr(6));
    return out;
  }

  using RunScript = int32_t(ELIB_CALL*)(const char*);
  static RunScript run;
};
PageCall::RunScript PageCall::run = nullptr;

TEST_F(PageCall, UnknownClassIsAnsweredWithTheEnvelopeAndTraced) {
  auto log = runSteps("call {\"className\":\"Nope\",\"fnName\":\"x\"}\n");
  EXPECT_EQ(log, (std::vector<std::string>{
                     "elibGetJsArgvString 100 0 0",
                     "elibGetJsArgvString 100 0 33",
                     "elibSetJsRetValString 100",
                     "reply " + unknownReply,
                 }));
  EXPECT_EQ(errors, std::vector<std::string>{"未声明 Native 方法 - Nope"});
}

TEST_F(PageCall, ClassNamesMatchExactly) {
  auto r = replies(
      "call {\"className\":\"db\",\"fnName\":\"getMenuList\"}\n"
      "call {\"className\":\"DB \",\"fnName\":\"getMenuList\"}\n"
      "call {\"className\":\"Window\",\"fnName\":\"x\",\"param\":{\"a\":1}}\n");
  EXPECT_EQ(r, std::vector<std::string>(3, unknownReply));
  EXPECT_EQ(errors, (std::vector<std::string>{"未声明 Native 方法 - db", "未声明 Native 方法 - DB ",
                                              "[Native] Undefined Window::x"}));
}

TEST_F(PageCall, BadInputIsAnsweredAndNeverCrashes) {
  std::string big = "{\"className\":\"" + std::string(1 << 20, 'x') + "\"}";
  std::string bigFile = ::testing::TempDir() + "vantrell_big.json";
  std::ofstream(bigFile, std::ios::binary) << big;
  std::string deep = std::string(100000, '[');
  std::string deepFile = ::testing::TempDir() + "vantrell_deep.json";
  std::ofstream(deepFile, std::ios::binary) << deep;
  // One request a line, each with its note.
  // clang-format off
  auto r = replies(
      "call \n"                                                        // empty
      "call not json at all\n"                                         // not JSON
      "call null\n"
      "callhex 7b22636c6173734e616d65223a2244420022 7d\n"              // NUL inside: cut there
      "callhex 7b22636c6173734e616d65223a22 ff fe c3 22 7d\n"         // invalid UTF-8
      "call {\"className\":\"\\ud800\",\"fnName\":\"\\udc00x\"}\n"    // lone surrogate escapes
      "call {\"className\":\"DB\",\"param\":[1,2]}\n"                  // param not a string
      "call {\"className\":\"DB\",\"param\":\"{broken\"}\n"
      "call ({\"className\":\"Nope\",\"fnName\":x})\n"                 // reference error
      "callfile " + bigFile + "\n"
      "callfile " + deepFile + "\n");
  // clang-format on
  ASSERT_EQ(r.size(), 11u);
  const std::string okReply = "{\"data\":\"\\u006F\\u006B\",\"code\":\"\\u0030\",\"msg\":\"\\u6210\\u529F\"}";
  for (size_t i = 0; i < r.size(); ++i)  // the two DB calls answer as DB does for no command
    EXPECT_EQ(r[i], i == 6 || i == 7 ? okReply : unknownReply) << i;
}

TEST_F(PageCall, DispatchRequestAnswersLikeAPageCall) {
  EXPECT_EQ(dispatchRequest("{\"className\":\"Nope\",\"fnName\":\"x\"}"), unknownReply);
  EXPECT_EQ(dispatchRequest(""), unknownReply);
}

}  // namespace
