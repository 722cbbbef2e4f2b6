// A level loaded from the level scene the way the runner starts it, and its first two seconds: the load and
// every frame timed on their own, so the figure that counts is the slowest one. Run:
// build/release/bench/quellary_bench --benchmark_filter=LevelLoad
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/store/KeyValueStore.h"
#include "scenes/Scenes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

namespace {

constexpr int kFrames = 120;

double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Arguments: the level (each environment in turn) and the role. Counters: the slowest frame of all runs
// (the load counted as a frame), and the load frame and the frame after it on average.
void BM_LevelLoadFrames(benchmark::State& state) {
    eng::Log::get().setStderr(false);
    double slowest = 0.0, load = 0.0, first = 0.0;
    for (auto _ : state) {
        auto world = std::make_unique<eng::World>();
        eng::World& w = *world;
        w.setFrameDelta(1.f / 60.f);
        scenes::registerBuildScenes(w);
        w.store().setInt("Level", static_cast<int>(state.range(0)));
        w.store().setInt("PREF_ROLE", static_cast<int>(state.range(1)));
        auto start = std::chrono::steady_clock::now();
        w.loadSceneNow(scenes::kGameplayScene);
        double ms = msSince(start);
        load += ms;
        slowest = std::max(slowest, ms);
        for (int i = 0; i < kFrames; ++i) {
            start = std::chrono::steady_clock::now();
            w.frame();
            ms = msSince(start);
            first += i == 0 ? ms : 0.0;
            slowest = std::max(slowest, ms);
        }
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["max_frame_ms"] = slowest;
    state.counters["load_ms"] = load / runs;
    state.counters["first_frame_ms"] = first / runs;
}
BENCHMARK(BM_LevelLoadFrames)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

} // namespace
