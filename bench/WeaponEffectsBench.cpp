// Ten seconds of automatic fire with every visual effect of the weapon (flash, light, muzzle and barrel
// smoke, a tracer and a shell from the real object pool per shot) against the same fire without them. Also
// counts the objects made once the pool has filled: there must be none. Run:
// build/release/bench/quellary_bench --benchmark_filter=WeaponEffects
#include "bench/RiflePlayer.h"
#include "combat/OruObjectPool.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

namespace {

constexpr int kShellEntry = 1;

// The tracer emitter of the impact effects, reduced to what a tracer costs: move its system and emit one.
class TracerEmitter : public WeaponImpactEffects {
    ENG_CLASS(TracerEmitter, WeaponImpactEffects)
public:
    eng::Ref<eng::ParticleSystem> tracer;
    void ImpactEffects(eng::Collider&, glm::vec3, bool, bool, glm::vec3) override {}
    void BulletMarks(const eng::RaycastHit&, bool) override {}
    void BulletTracers(glm::vec3 direction, glm::vec3 position, float tracerDist, float tracerDistSwim,
                       bool isPlayer) override {
        (void)tracerDistSwim;
        (void)isPlayer;
        if (eng::ParticleSystem* p = tracer.get()) {
            p->transform().setPosition(position + direction * tracerDist);
            p->emit(1);
        }
    }
    void ExplosionEffect(glm::vec3) override {}
};

eng::ParticleSystem& system(eng::World& w, eng::GameObject* parent, const char* name, float rate) {
    eng::GameObject& obj = w.createObject(name, parent);
    auto& p = obj.addComponent<eng::ParticleSystem>();
    p.main.playOnAwake = false;
    p.main.startLifetime = 1.f;
    p.emission.rateOverTime = rate;
    eng::MaterialPtr m = eng::Material::create(name);
    m->setColor("_TintColor", glm::vec4(1.f));
    obj.addComponent<eng::ParticleSystemRenderer>().setSharedMaterial(m);
    return p;
}

void solid(eng::World& w, const char* name, glm::vec3 centre, glm::vec3 size) {
    eng::GameObject& obj = w.createObject(name);
    obj.transform().setPosition(centre);
    obj.addComponent<eng::BoxCollider>().size = size;
}

eng::GameObject& soundEmitter(eng::World& w) {
    eng::GameObject& obj = w.createObject("Impact Sound");
    obj.addComponent<eng::AudioSource>().setPlayOnAwake(false);
    return obj;
}

// The casing's own flight, reduced to what it does to the physics world: it leaves the weapon after half a
// second and falls where it was thrown.
class BenchCasing : public WeaponShellCasing {
    ENG_CLASS(BenchCasing, WeaponShellCasing)
public:
    void InitializeShell() override { startRoutine(leaveWeapon()); }

private:
    eng::Routine leaveWeapon() {
        co_await eng::waitSeconds(0.5);
        transform().setParent(nullptr);
    }
};

// A shell the weapon places, scales and hands its links to, with no body to throw: the weapon's own work.
eng::GameObject& stillShell(eng::World& w) {
    eng::GameObject& obj = w.createObject("Shell");
    obj.addComponent<BenchCasing>();
    return obj;
}

// The same as a 1 x 1 x 3 cm, 10 g box that flies, lands and piles up with the others.
eng::GameObject& flyingShell(eng::World& w) {
    eng::GameObject& obj = stillShell(w);
    obj.addComponent<eng::BoxCollider>().size = {0.01f, 0.01f, 0.03f};
    obj.addComponent<eng::Rigidbody>().mass = 0.01f;
    return obj;
}

enum Mode { kBaseline, kEffects, kEffectsAndFlyingShells };

void addEffects(eng::World& w, WeaponBehavior& gun) {
    eng::GameObject& rifle = gun.gameObject();
    eng::GameObject& flash = w.createObject("Muzzle Flash", &rifle);
    flash.transform().setLocalPosition({0.f, 0.f, 0.6f});
    eng::MaterialPtr m = eng::Material::create("Muzzle Flash");
    m->setColor("_TintColor", glm::vec4(1.f, 1.f, 1.f, 0.f));
    flash.addComponent<eng::MeshRenderer>().setSharedMaterial(m);
    gun.muzzleFlash = &flash;
    eng::ParticleSystem& sparks = system(w, &flash, "Muzzle Particles", 10.f);
    sparks.main.playOnAwake = true;
    sparks.gameObject().setActive(false);
    gun.MuzzleParticle = &sparks.gameObject();
    eng::GameObject& lamp = w.createObject("Muzzle Light", &flash);
    lamp.addComponent<eng::Light>();
    gun.muzzleLightObj = &lamp;
    gun.muzzleSmokeParticles = &system(w, &rifle, "Muzzle Smoke", 3.f);
    gun.barrelSmokeParticles = &system(w, &rifle, "Barrel Smoke", 1.f);
    gun.barrelSmokeShots = 6;
    gun.shellEjectPosition = &w.createObject("Shell Eject", &rifle);
    gun.spawnShell = true;
    gun.shellRBPoolIndex = kShellEntry;
    auto& emitter = w.createObject("Weapon Effects").addComponent<TracerEmitter>();
    emitter.tracer = &system(w, nullptr, "Tracer", 1.f);
}

// The player holding an automatic rifle with a deep magazine in front of a wall, and the level's pool with
// its sound emitters and 30 shells; the baseline rifle has no effects.
struct EffectsRange {
    std::unique_ptr<eng::World> world;
    WeaponBehavior* gun = nullptr;
    std::uint64_t madeAfterPoolFilled = 0;

    explicit EffectsRange(Mode mode) {
        eng::Log::get().setStderr(false);
        world = std::make_unique<eng::World>();
        eng::World& w = *world;
        solid(w, "Floor", {0.f, -0.5f, 0.f}, {200.f, 1.f, 200.f});
        solid(w, "Wall", {0.f, 1.f, 15.f}, {20.f, 4.f, 0.5f});
        auto& pool = w.createObject("Object Pool").addComponent<OruObjectPool>();
        pool.objRegistry.resize(2);
        pool.objRegistry[0].obj = soundEmitter;
        pool.objRegistry[0].poolSize = 16;
        pool.objRegistry[kShellEntry].obj = mode == kEffectsAndFlyingShells ? flyingShell : stillShell;
        pool.objRegistry[kShellEntry].poolSize = 30;
        gun = &bench::buildRiflePlayer(w);
        gun->useTracers = mode != kBaseline;
        if (mode != kBaseline) {
            addEffects(w, *gun);
        }
        gun->gameObject().setActive(true);
        w.frame(); // the pool fills before this frame
        madeAfterPoolFilled = w.objectsMade();
        w.step(1.0); // the rifle is up and ready
    }
};

EffectsRange& range(Mode mode) {
    static EffectsRange baseline(kBaseline);
    static EffectsRange effects(kEffects);
    static EffectsRange flying(kEffectsAndFlyingShells);
    return mode == kBaseline ? baseline : mode == kEffects ? effects : flying;
}

// Arg 0: the rifle without effects (the baseline); 1: with every effect, the shells placed but without bodies
// (what the weapon does per shot); 2: the same with shells that fly and land (adds the physics of the live
// shells). The time per shot is the difference to the baseline divided by the shots.
void BM_WeaponEffectsFire10s(benchmark::State& state) {
    EffectsRange& r = range(static_cast<Mode>(state.range(0)));
    int shots = 0;
    for (auto _ : state) {
        shots += bench::holdFireTenSeconds(*r.world, *r.gun);
    }
    const double rounds = static_cast<double>(state.iterations());
    state.counters["shots"] = benchmark::Counter(static_cast<double>(shots) / rounds);
    state.counters["objectsMade"] =
        benchmark::Counter(static_cast<double>(r.world->objectsMade() - r.madeAfterPoolFilled));
}
BENCHMARK(BM_WeaponEffectsFire10s)
    ->Arg(kBaseline)
    ->Arg(kEffects)
    ->Arg(kEffectsAndFlyingShells)
    ->Unit(benchmark::kMillisecond);

} // namespace
