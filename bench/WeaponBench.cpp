// The player's automatic rifle against 50 enemy bodies: whole frames of holding the trigger, and one shot
// (aim ray, gun ray, layer dispatch) on its own. Run: build/release/bench/quellary_bench
// --benchmark_filter=Weapon
#include "bench/RiflePlayer.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>

namespace {

constexpr int kTargets = 50;
constexpr int kBodyLayer = 13;

// An enemy body that only counts its hits.
class CountingBody : public WeaponHitReceiver {
    ENG_CLASS(CountingBody, WeaponHitReceiver)
public:
    int hits = 0;
    Kind hitKind() const override { return Kind::Character; }
    void takeWeaponHit(const WeaponHit& hit) override {
        (void)hit;
        ++hits;
    }
};

eng::GameObject& box(eng::World& world, const char* name, glm::vec3 centre, glm::vec3 size) {
    eng::GameObject& obj = world.createObject(name);
    obj.transform().setPosition(centre);
    obj.addComponent<eng::BoxCollider>().size = size;
    return obj;
}

// The player as a level builds it, holding an automatic rifle with a deep magazine, facing a 10 x 5 wall of
// enemy bodies 15 m ahead with a little spread, so the shots spread over them.
struct Range {
    std::unique_ptr<eng::World> world;
    WeaponBehavior* gun = nullptr;
    eng::Physics* physics = nullptr;
    glm::vec3 eye{0.f};

    Range() {
        eng::Log::get().setStderr(false);
        world = std::make_unique<eng::World>();
        eng::World& w = *world;
        physics = &w.system<eng::Physics>();
        box(w, "Floor", {0.f, -0.5f, 0.f}, {200.f, 1.f, 200.f});
        gun = &bench::buildRiflePlayer(w);
        gun->shotSpread = 0.1f;
        gun->gameObject().setActive(true);
        for (int i = 0; i < kTargets; ++i) {
            const glm::vec3 at{-4.5f + static_cast<float>(i % 10), 0.5f + static_cast<float>(i / 10) * 0.6f,
                               15.f};
            eng::GameObject& enemy = box(w, "Enemy", at, {0.9f, 0.5f, 0.3f});
            enemy.setLayer(kBodyLayer);
            enemy.setTag("Flesh");
            enemy.addComponent<CountingBody>();
        }
        w.step(1.0); // the rifle is up and ready
        eye = w.findObjectOfType<FPSRigidBodyWalker>()->eyePosition();
    }
};

Range& range() {
    static Range r;
    return r;
}

// Ten seconds of game time with the trigger held: about 103 shots.
void BM_WeaponRifle10s(benchmark::State& state) {
    Range& r = range();
    int shots = 0;
    for (auto _ : state) {
        shots += bench::holdFireTenSeconds(*r.world, *r.gun);
    }
    state.counters["shots"] =
        benchmark::Counter(static_cast<double>(shots) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_WeaponRifle10s)->Unit(benchmark::kMillisecond);

// The same ten seconds with the trigger up: what the shots add is the difference.
void BM_WeaponIdle10s(benchmark::State& state) {
    Range& r = range();
    for (auto _ : state) {
        r.world->step(10.5);
    }
}
BENCHMARK(BM_WeaponIdle10s)->Unit(benchmark::kMillisecond);

// One shot attempt that fires: the gates, the fire clock, the sound, the shot routine, the aim ray, the gun
// ray and the dispatch to the body that was hit.
void BM_WeaponOneShot(benchmark::State& state) {
    Range& r = range();
    for (auto _ : state) {
        r.gun->lastFireTime = r.gun->nextFireTime = -10.0;
        r.gun->Fire();
    }
    // Millions of shots would empty even this magazine for the benchmarks that run after this one.
    r.gun->bulletsLeft = r.gun->bulletsPerClip;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WeaponOneShot)->Unit(benchmark::kMicrosecond);

// Baseline of a shot's two rays (the aim ray and the gun ray): the same two rays onto the wall straight on
// Bullet (`rayTest` with its default flags on the engine's own Bullet world), nearest hit only.
void BM_WeaponTwoRaysOnly(benchmark::State& state) {
    Range& r = range();
    btDiscreteDynamicsWorld& bw = r.physics->bulletWorld();
    const btVector3 from(r.eye.x, r.eye.y, r.eye.z);
    int hits = 0;
    for (auto _ : state) {
        for (const glm::vec3& d : {glm::vec3{0.5f, -0.2f, 15.f}, glm::vec3{-0.5f, 0.4f, 15.f}}) {
            const glm::vec3 end = r.eye + glm::normalize(d) * 100.f;
            const btVector3 to(end.x, end.y, end.z);
            btCollisionWorld::ClosestRayResultCallback cb(from, to);
            bw.rayTest(from, to, cb);
            hits += cb.hasHit() ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WeaponTwoRaysOnly)->Unit(benchmark::kMicrosecond);

// The same two rays through the engine's raycast.
void BM_WeaponTwoRaysEngine(benchmark::State& state) {
    Range& r = range();
    int hits = 0;
    for (auto _ : state) {
        eng::RaycastHit hit;
        hits += r.physics->raycast(r.eye, {0.5f, -0.2f, 15.f}, 100.f, hit) ? 1 : 0;
        hits += r.physics->raycast(r.eye, {-0.5f, 0.4f, 15.f}, 100.f, hit) ? 1 : 0;
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WeaponTwoRaysEngine)->Unit(benchmark::kMicrosecond);

} // namespace
