// Time to dispatch one small request in-process, and its parts.
#include <benchmark/benchmark.h>

#include "bridge/dispatch.h"
#include "common/script_json.h"
#include "requests.h"

static void DispatchSmallRequest(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(dispatchRequest(smallRequest));
}
BENCHMARK(DispatchSmallRequest)->Repetitions(5)->ReportAggregatesOnly(true);

static void JsonMapParse(benchmark::State& state) {
  for (auto _ : state) {
    JsonMap m;
    benchmark::DoNotOptimize(m.parse("{\"menuId\":\"2\"}"));
  }
}
BENCHMARK(JsonMapParse);

static void ScriptJsonCreate(benchmark::State& state) {
  for (auto _ : state) {
    ScriptJson j;
    benchmark::DoNotOptimize(j);
  }
}
BENCHMARK(ScriptJsonCreate);
