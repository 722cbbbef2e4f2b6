// Ten seconds of automatic fire with every visual effect of the weapon (flash, light, muzzle and barrel
// smoke, a tracer and a shell from the real object pool per shot) against the same fire without them. Also
// counts the objects made once the pool has filled: there must be none. Beside it, the casings alone in
// straight Bullet. Run: build/release/bench/quellary_bench --benchmark_filter='WeaponEffects|ShellCasings'
#include "bench/RiflePlayer.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "player/OruObjectPool.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <random>

namespace {

constexpr int kShellEntry = 1;
constexpr int kShells = 12; // the levels' shell entry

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

// The same as the levels' casing: a 1 x 1 x 3 cm, 20 g box that flies, lands and piles up with the others.
eng::GameObject& flyingShell(eng::World& w) {
    eng::GameObject& obj = stillShell(w);
    obj.addComponent<eng::BoxCollider>().size = {0.01f, 0.01f, 0.03f};
    obj.addComponent<eng::Rigidbody>().mass = 0.02f;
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
// its sound emitters and the 12 shells of the levels; the baseline rifle has no effects.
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
        pool.objRegistry[kShellEntry].poolSize = kShells;
        pool.objRegistry[kShellEntry].ignorePlayerCollision = true; // as the levels' entry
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

// The casings alone in straight Bullet, set up as the engine sets them up (the same floor and wall, 1 x 1 x 3
// cm boxes of 20 g with the engine's margin, friction, sleeping thresholds and swept sphere, 6 solver
// iterations, 50 steps a second), thrown from the rifle's eject point with the rifle's impulse at the rifle's
// shot times and taken again in turn as the pool takes them. Arg 0: they fly and lie until taken again; arg
// 1: each leaves the world at its first touch of anything; arg 2: the same without the swept sphere, the
// least a casing with a body can cost.
class BulletCasings {
public:
    explicit BulletCasings(bool sweep) {
        world_.setGravity(btVector3(0.f, -9.81f, 0.f));
        world_.getSolverInfo().m_numIterations = 6;
        addSolid({0.f, -0.5f, 0.f}, {100.f, 0.5f, 100.f});
        addSolid({0.f, 1.f, 15.f}, {10.f, 2.f, 0.25f});
        const btVector3 half(0.005f, 0.005f, 0.015f);
        for (Casing& c : casings_) {
            c.shape = std::make_unique<btBoxShape>(half);
            c.shape->setMargin(0.25f * 0.005f);
            btVector3 inertia(0.f, 0.f, 0.f);
            c.shape->calculateLocalInertia(kMass, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(kMass, nullptr, c.shape.get(), inertia);
            info.m_friction = 0.6f;
            c.body = std::make_unique<btRigidBody>(info);
            c.body->setSleepingThresholds(0.1f, 0.1f);
            if (sweep) {
                c.body->setCcdMotionThreshold(0.005f);
                c.body->setCcdSweptSphereRadius(0.005f);
            }
        }
    }
    ~BulletCasings() {
        for (Casing& c : casings_) {
            if (c.inWorld) {
                world_.removeRigidBody(c.body.get());
            }
        }
        for (auto& s : solids_) {
            world_.removeCollisionObject(s.object.get());
        }
    }
    BulletCasings(const BulletCasings&) = delete;
    BulletCasings& operator=(const BulletCasings&) = delete;

    // The rifle's pose when it ejects, taken from the engine's range.
    void aimFrom(const eng::Transform& ejectPoint, const eng::Transform& rifle) {
        from_ = btTransform(bt(ejectPoint.rotation()), bt(ejectPoint.position()));
        side_ = rifle.transformDirection({1.f, 0.f, 0.f});
        up_ = rifle.transformDirection({0.f, 1.f, 0.f});
        forward_ = rifle.transformDirection({0.f, 0.f, 1.f});
    }

    // 10 s of fire at the rifle's rate, then half a second without: the engine range's round.
    int fireTenSeconds(bool leaveAtFirstTouch, float fireRate) {
        constexpr float kStep = 0.02f;
        int shots = 0;
        float nextShot = 0.f;
        for (int step = 0; step < 525; ++step) {
            const float now = static_cast<float>(step) * kStep;
            while (now < 10.f && now >= nextShot) {
                eject();
                ++shots;
                nextShot += fireRate;
            }
            world_.stepSimulation(kStep, 0, kStep);
            if (leaveAtFirstTouch) {
                leaveTouching();
            }
        }
        return shots;
    }

private:
    static constexpr float kMass = 0.02f;
    struct Casing {
        std::unique_ptr<btBoxShape> shape;
        std::unique_ptr<btRigidBody> body;
        bool inWorld = false;
    };
    struct Solid {
        std::unique_ptr<btBoxShape> shape;
        std::unique_ptr<btCollisionObject> object;
    };

    static btVector3 bt(glm::vec3 v) { return {v.x, v.y, v.z}; }
    static btQuaternion bt(glm::quat q) { return {q.x, q.y, q.z, q.w}; }

    void addSolid(glm::vec3 centre, glm::vec3 half) {
        Solid s;
        s.shape = std::make_unique<btBoxShape>(bt(half));
        s.shape->setMargin(0.04f);
        s.object = std::make_unique<btCollisionObject>();
        s.object->setCollisionShape(s.shape.get());
        s.object->setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(centre)));
        s.object->setFriction(0.6f);
        world_.addCollisionObject(s.object.get());
        solids_.push_back(std::move(s));
    }

    void eject() {
        Casing& c = casings_[next_];
        next_ = (next_ + 1) % casings_.size();
        if (c.inWorld) {
            world_.removeRigidBody(c.body.get());
        }
        btRigidBody& b = *c.body;
        b.setWorldTransform(from_);
        b.setInterpolationWorldTransform(from_);
        b.clearForces();
        b.setAngularVelocity(btVector3(0.f, 0.f, 0.f));
        const glm::vec3 dir = side_ * (0.7f + 0.4f * unit_(rng_)) +
                              up_ * 0.75f * (0.6f + 0.5f * unit_(rng_)) +
                              forward_ * 0.1f * (0.4f + 0.2f * unit_(rng_));
        b.setLinearVelocity(bt(dir * (0.2f / kMass)));
        world_.addRigidBody(&b);
        b.activate(true);
        c.inWorld = true;
    }

    void leaveTouching() {
        btDispatcher& d = *world_.getDispatcher();
        for (int i = 0; i < d.getNumManifolds(); ++i) {
            const btPersistentManifold* m = d.getManifoldByIndexInternal(i);
            if (m->getNumContacts() == 0) {
                continue;
            }
            for (Casing& c : casings_) {
                if (c.inWorld && (m->getBody0() == c.body.get() || m->getBody1() == c.body.get())) {
                    touched_.push_back(&c);
                }
            }
        }
        for (Casing* c : touched_) {
            if (c->inWorld) {
                world_.removeRigidBody(c->body.get());
                c->inWorld = false;
            }
        }
        touched_.clear();
    }

    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
    std::vector<Solid> solids_;
    std::array<Casing, kShells> casings_;
    std::vector<Casing*> touched_;
    std::size_t next_ = 0;
    btTransform from_ = btTransform::getIdentity();
    glm::vec3 side_{1.f, 0.f, 0.f};
    glm::vec3 up_{0.f, 1.f, 0.f};
    glm::vec3 forward_{0.f, 0.f, 1.f};
    std::mt19937 rng_{11};
    std::uniform_real_distribution<float> unit_{0.f, 1.f};
};

void BM_ShellCasingsBullet(benchmark::State& state) {
    const EffectsRange& r = range(kEffectsAndFlyingShells);
    BulletCasings casings(state.range(0) < 2);
    casings.aimFrom(r.gun->shellEjectPosition->transform(), r.gun->transform());
    const bool leave = state.range(0) >= 1;
    int shots = 0;
    for (auto _ : state) {
        shots += casings.fireTenSeconds(leave, r.gun->fireRate);
    }
    state.counters["shots"] =
        benchmark::Counter(static_cast<double>(shots) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ShellCasingsBullet)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
