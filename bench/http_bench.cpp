// 1,000 Network "request" GETs of a 1 KB body from the loopback test server, timed one by one;
// prints the median and the spread. Run through bench/http_bench.sh, which starts the server.
// The handler is called directly: the page's own $call adds its dispatch on top.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bridge/network_command.h"
#include "common/json_map.h"

int main() {
  const char* port = std::getenv("VANTRELL_TEST_HTTP_PORT");
  if (!port) {
    std::fprintf(stderr, "http_bench: run through bench/http_bench.sh\n");
    return 2;
  }
  JsonMap params;
  params.put("url", std::string("http://127.0.0.1:") + port + "/kb");
  if (networkCommand("request", params).size() != 1024) {
    std::fprintf(stderr, "http_bench: the server did not answer 1 KB\n");
    return 1;
  }
  using clock = std::chrono::steady_clock;
  std::vector<double> micros;
  for (int i = 0; i < 1000; ++i) {
    auto start = clock::now();
    std::string body = networkCommand("request", params);
    micros.push_back(std::chrono::duration<double, std::micro>(clock::now() - start).count());
    if (body.size() != 1024) std::fprintf(stderr, "http_bench: short body at call %d\n", i);
  }
  std::sort(micros.begin(), micros.end());
  std::printf("Network request GET of 1 KB over loopback: median %.0f us (10%% %.0f us, 90%% %.0f us) over %zu calls\n",
              micros[micros.size() / 2], micros[micros.size() / 10], micros[micros.size() * 9 / 10], micros.size());
  return 0;
}
