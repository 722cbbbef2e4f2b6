// Frame costs of the engine core, each next to a plain baseline in the same run:
//   dispatch of 10,000 trivial updates vs 10,000 virtual calls on plain heap objects;
//   delayed calls with 100 due per frame and 1,000 to 100,000 pending (should stay flat);
//   handle dereference vs raw pointer.
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/time/TweenSystem.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kComponents = 10000;
constexpr int kDuePerFrame = 100;
constexpr float kFrame = 1.f / 64.f; // exact in binary, so repeating periods do not drift

class Counter : public eng::Component {
    ENG_CLASS(Counter, eng::Component)
    int count = 0;
    void update() override { ++count; }
};

class Ticker : public eng::Component {
    ENG_CLASS(Ticker, eng::Component)
    int count = 0;
    void Tick() { ++count; }
    static void bindMethods(eng::MethodTable<Ticker>& t) { t.bind("Tick", &Ticker::Tick); }
};

// The baseline: heap objects of a component's size with one virtual update. Two classes, so that the compiler
// cannot turn the calls into direct ones (as a game's many component classes do not allow either).
struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void update() = 0;
};
struct Plain : PlainBase {
    unsigned char pad[sizeof(Counter) - sizeof(PlainBase) - sizeof(int)] = {};
    int count = 0;
    void update() override { ++count; }
};
struct OtherPlain : Plain {
    void update() override { count += 2; }
};
static_assert(sizeof(Plain) == sizeof(Counter));

// Per-item time as a counter (seconds per item, shown in ns).
void perItem(benchmark::State& state, int items) {
    state.counters["per_item"] =
        benchmark::Counter(static_cast<double>(items),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

struct QuietLog {
    QuietLog() : saved(eng::Log::get().stderrOn()) { eng::Log::get().setStderr(false); }
    ~QuietLog() { eng::Log::get().setStderr(saved); }
    bool saved;
};

// ---------------------------------------------------------------- 1. dispatch

void BM_FrameDispatch10k(benchmark::State& state) {
    QuietLog quiet;
    eng::World world;
    for (int i = 0; i < kComponents; ++i) {
        world.createObject("C").addComponent<Counter>();
    }
    world.frame(); // before-first-frame steps out of the way
    for (auto _ : state) {
        world.frame();
    }
    perItem(state, kComponents);
}
BENCHMARK(BM_FrameDispatch10k);

void BM_PlainVirtualLoop10k(benchmark::State& state) {
    std::vector<std::unique_ptr<PlainBase>> objects;
    for (int i = 0; i < kComponents - 1; ++i) {
        objects.push_back(std::make_unique<Plain>());
    }
    objects.push_back(std::make_unique<OtherPlain>());
    for (auto _ : state) {
        for (auto& o : objects) {
            o->update();
        }
        benchmark::ClobberMemory();
    }
    perItem(state, kComponents);
}
BENCHMARK(BM_PlainVirtualLoop10k);

void BM_FrameEmpty(benchmark::State& state) {
    QuietLog quiet;
    eng::World world;
    world.frame();
    for (auto _ : state) {
        world.frame();
    }
}
BENCHMARK(BM_FrameEmpty);

// ---------------------------------------------------------------- 2. delayed calls

// range(0) calls pending at all times on 100 components, repeating so that exactly 100 fall due each frame.
void BM_FrameDelayedCalls(benchmark::State& state) {
    QuietLog quiet;
    eng::World world;
    world.setFrameDelta(kFrame);
    const int pending = static_cast<int>(state.range(0));
    const int framesPerCycle = pending / kDuePerFrame;
    std::vector<Ticker*> tickers;
    for (int i = 0; i < kDuePerFrame; ++i) {
        tickers.push_back(&world.createObject("T").addComponent<Ticker>());
    }
    for (int i = 0; i < pending; ++i) {
        const float delay = kFrame * static_cast<float>(1 + i % framesPerCycle);
        tickers[static_cast<std::size_t>(i % kDuePerFrame)]->invokeRepeating(
            "Tick", delay, kFrame * static_cast<float>(framesPerCycle));
    }
    world.stepFrames(framesPerCycle); // into the steady state
    auto calls = [&tickers] {
        long sum = 0;
        for (const Ticker* t : tickers) {
            sum += t->count;
        }
        return sum;
    };
    const long before = calls();
    for (auto _ : state) {
        world.frame();
    }
    state.counters["due_per_frame"] =
        static_cast<double>(calls() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FrameDelayedCalls)->Arg(1000)->Arg(10000)->Arg(100000);

// The same load as tween delayed calls: each due call makes its successor one cycle later.
void BM_FrameTweenDelayedCalls(benchmark::State& state) {
    QuietLog quiet;
    eng::World world;
    world.setFrameDelta(kFrame);
    auto& tw = world.system<eng::TweenSystem>();
    const int pending = static_cast<int>(state.range(0));
    const float cycle = kFrame * static_cast<float>(pending / kDuePerFrame);
    long calls = 0;
    std::function<void()> again = [&] {
        ++calls;
        tw.delayedCall(cycle, again);
    };
    for (int i = 0; i < pending; ++i) {
        tw.delayedCall(kFrame * static_cast<float>(1 + i % (pending / kDuePerFrame)), again);
    }
    world.stepFrames(pending / kDuePerFrame);
    const long before = calls;
    for (auto _ : state) {
        world.frame();
    }
    state.counters["due_per_frame"] =
        static_cast<double>(calls - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FrameTweenDelayedCalls)->Arg(1000)->Arg(10000)->Arg(100000);

// ---------------------------------------------------------------- 3. handles

constexpr int kHandles = 1024;

void BM_RefGet(benchmark::State& state) {
    QuietLog quiet;
    eng::World world;
    std::vector<eng::Ref<Counter>> refs;
    for (int i = 0; i < kHandles; ++i) {
        refs.emplace_back(&world.createObject("C").addComponent<Counter>());
    }
    for (auto _ : state) {
        int sum = 0;
        for (const auto& r : refs) {
            sum += r.get()->count;
        }
        benchmark::DoNotOptimize(sum);
    }
    perItem(state, kHandles);
}
BENCHMARK(BM_RefGet);

void BM_RawPointer(benchmark::State& state) {
    QuietLog quiet;
    eng::World world;
    std::vector<Counter*> raw;
    for (int i = 0; i < kHandles; ++i) {
        raw.push_back(&world.createObject("C").addComponent<Counter>());
    }
    for (auto _ : state) {
        int sum = 0;
        for (const Counter* c : raw) {
            sum += c->count;
        }
        benchmark::DoNotOptimize(sum);
    }
    perItem(state, kHandles);
}
BENCHMARK(BM_RawPointer);

} // namespace
