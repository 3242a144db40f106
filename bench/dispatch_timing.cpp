// Time to dispatch one small request in-process on win32: median of a plain timing loop.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include <objbase.h>

#include "bridge/dispatch.h"
#include "requests.h"

int main() {
  // As in the program, whose threads keep COM initialised while page calls run.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  using clock = std::chrono::steady_clock;
  std::vector<double> micros;
  for (int i = 0; i < 200; ++i) {
    auto start = clock::now();
    dispatchRequest(smallRequest);
    micros.push_back(std::chrono::duration<double, std::micro>(clock::now() - start).count());
  }
  std::sort(micros.begin(), micros.end());
  std::printf("dispatch small request: median %.1f us, min %.1f us over %zu runs\n",
              micros[micros.size() / 2], micros.front(), micros.size());
  return 0;
}
