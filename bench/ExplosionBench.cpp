// One explosion's blast over 100 colliders in its radius, next to the bare overlap that finds them. Run:
// build/release/bench/quellary_bench --benchmark_filter=Explosion
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/physics/Physics.h"
#include "player/WeaponBehavior.h"
#include "props/ExplosionBlast.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>

namespace {

constexpr int kProps = 100;
constexpr float kRadius = 7.f;

// A prop that only adds up what it takes.
class Crate : public WeaponHitReceiver {
    ENG_CLASS(Crate, WeaponHitReceiver)
public:
    float taken = 0.f;
    Kind hitKind() const override { return Kind::Breakable; }
    void takeWeaponHit(const WeaponHit& hit) override { taken += hit.damage; }
};

// 100 crates of 0.3 m at 1 to 6.5 m from the centre in every direction, half of them on rigid bodies without
// gravity (each blast pushes them; they are never stepped), on a floor.
struct Yard {
    std::unique_ptr<eng::World> world;
    eng::Physics* physics = nullptr;
    ExplosionBlast blast;

    Yard() {
        eng::Log::get().setStderr(false);
        world = std::make_unique<eng::World>();
        physics = &world->system<eng::Physics>();
        auto& floor = world->createObject("Floor");
        floor.transform().setPosition({0.f, -0.5f, 0.f});
        floor.addComponent<eng::BoxCollider>().size = {40.f, 1.f, 40.f};
        std::mt19937 rng(11);
        std::uniform_real_distribution<float> angle(0.f, 6.2831853f);
        std::uniform_real_distribution<float> dist(1.f, 6.5f);
        std::uniform_real_distribution<float> height(0.2f, 3.f);
        for (int i = 0; i < kProps; ++i) {
            auto& o = world->createObject("Crate" + std::to_string(i));
            const float a = angle(rng);
            const float d = dist(rng);
            o.transform().setPosition({d * std::cos(a), height(rng), d * std::sin(a)});
            o.addComponent<eng::BoxCollider>().size = glm::vec3(0.3f);
            o.addComponent<Crate>();
            if (i % 2 == 0) {
                o.addComponent<eng::Rigidbody>().useGravity = false;
            }
        }
        blast.centre = {0.f, 1.f, 0.f};
        blast.radius = kRadius;
        blast.blastMask = 1 << 0;
        physics->raycast({0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}, 1.f); // builds the Bullet objects
    }
};

Yard& yard() {
    static Yard y;
    return y;
}

void BM_ExplosionBlast100(benchmark::State& state) {
    Yard& y = yard();
    int found = 0;
    for (auto _ : state) {
        found += y.blast.apply(*y.world);
    }
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ExplosionBlast100)->Unit(benchmark::kMicrosecond);

// The baseline: only the search the blast starts with.
void BM_ExplosionOverlap100(benchmark::State& state) {
    Yard& y = yard();
    std::size_t found = 0;
    for (auto _ : state) {
        found +=
            y.physics->overlapSphere(y.blast.centre, kRadius, y.blast.blastMask, eng::QueryTriggers::Ignore)
                .size();
    }
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ExplosionOverlap100)->Unit(benchmark::kMicrosecond);

} // namespace
