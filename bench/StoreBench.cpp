/*
 * Measures how long a key-value store of 50 mixed values takes to write itself to disk. The store
 * is opened in a fresh temporary folder and filled before the timed loop, and the folder is
 * deleted after it, so an iteration costs one save() and nothing else.
 */
#include "platform/store/KeyValueStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

constexpr int kKeys = 50;

// About the size of a real save: ints, a float and strings in a third each.
void fill(eng::KeyValueStore& store) {
    for (int i = 0; i < kKeys; ++i) {
        std::string key = "Key_" + std::to_string(i);
        switch (i % 3) {
        case 0:
            store.setInt(key, i * 37);
            break;
        case 1:
            store.setFloat(key, static_cast<float>(i) * 0.25f);
            break;
        default:
            store.setString(key, "MusicOn");
            break;
        }
    }
}

void BM_StoreSave50Keys(benchmark::State& state) {
    std::string dir = (fs::temp_directory_path() / "quellary-bench-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, which is why the path is kept in a writable
    // string.
    if (!mkdtemp(dir.data())) {
        state.SkipWithError("no temp folder");
        return;
    }
    eng::KeyValueStore store;
    store.open(fs::path(dir) / "prefs.db");
    fill(store);
    for (auto _ : state) {
        if (!store.save()) {
            state.SkipWithError("save failed");
            break;
        }
    }
    std::error_code ec;
    // With an error code passed in, a failed removal does not throw out of the benchmark.
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_StoreSave50Keys)->Unit(benchmark::kMillisecond);

} // namespace
