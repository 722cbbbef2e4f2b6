// A long fight's sounds: 16 sources playing one-shots 36 times a second (a fight's shots, hits and steps) for
// 60 minutes of game time. The log of every play is kept only when a test asks for it, so the memory after
// an hour is what it was after a minute. Run: build/release/bench/quellary_bench --benchmark_filter=Audio
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kSources = 16;
constexpr int kFps = 60;
constexpr int kPlaysPerSecond = 36;

// Heap held by the log: its records and their two names.
double logBytes(const eng::AudioSystem& audio) {
    double bytes = static_cast<double>(audio.plays().capacity() * sizeof(eng::PlayRecord));
    for (const eng::PlayRecord& r : audio.plays()) {
        bytes += static_cast<double>(r.source.capacity() + r.clip.capacity());
    }
    return bytes;
}

// /0: the game (no log); /1: the log kept, as tests keep it. Counters: the log's heap after 1 and 60 min.
void BM_AudioLongFight60Min(benchmark::State& state) {
    const bool keep = state.range(0) == 1;
    double afterOne = 0.0;
    double afterSixty = 0.0;
    for (auto _ : state) {
        eng::Log::get().setStderr(false);
        auto world = std::make_unique<eng::World>();
        eng::AudioSystem& audio = world->system<eng::AudioSystem>();
        audio.setKeepPlays(keep);
        std::vector<eng::AudioSource*> sources;
        for (int i = 0; i < kSources; ++i) {
            sources.push_back(&world->createObject("Fighter Sound Source " + std::to_string(i))
                                   .addComponent<eng::AudioSource>());
        }
        const eng::AudioClip clip("rifle_shot_with_a_long_tail", 0.4f);
        int played = 0;
        for (int minute = 1; minute <= 60; ++minute) {
            for (int f = 0; f < 60 * kFps; ++f) {
                const int due = (f + 1) * kPlaysPerSecond / kFps - f * kPlaysPerSecond / kFps;
                for (int k = 0; k < due; ++k) {
                    sources[static_cast<std::size_t>(played++ % kSources)]->playOneShot(clip);
                }
                world->frame();
            }
            if (minute == 1) {
                afterOne = logBytes(audio);
            }
        }
        afterSixty = logBytes(audio);
    }
    state.counters["logKBAfter1min"] = afterOne / 1024.0;
    state.counters["logKBAfter60min"] = afterSixty / 1024.0;
}
BENCHMARK(BM_AudioLongFight60Min)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
