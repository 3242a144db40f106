// getItemList in-process for stores of 1,000 and 10,000 items.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bridge/db_command.h"
#include "common/globals.h"
#include "store/item_store.h"

static void fill(const std::string& dir, int items) {
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  setRunDirectory(dir);
  itemStore = ItemStore(runDirectory);
  itemStore.connect();
  SqliteDb db;
  db.open(itemStore.filePath());
  db.beginTransaction();
  for (int i = 0; i < items; ++i)
    db.exec("insert into itemList(name,param,route,exec,className,execNum,icon,webpage) values('Item " +
            std::to_string(i) + " 名字','-x','/home/user/apps/" + std::to_string(i) +
            "','run.sh','本地游戏','0','" + std::to_string(i + 1) + "','假')");
  db.commitTransaction();
}

static void GetItemList(benchmark::State& state) {
  fill((std::filesystem::temp_directory_path() / "vantrell_store_bench").string(), int(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(dbCommand("getItemList", JsonMap()));
}
BENCHMARK(GetItemList)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
