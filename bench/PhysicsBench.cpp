// Physics queries through the engine next to the same queries made straight on its Bullet world, and the cost
// of one physics step. Run: build/release/bench/quellary_bench --benchmark_filter=Physics
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <random>
#include <vector>

namespace {

// Each hall holds this many colliders, whichever shape it is built with.
constexpr int kBoxes = 200;
// The length of `probes`, and so the number of queries in one pass; the item counts and the
// `found` means rely on the two being equal.
constexpr int kQueries = 10000;

// `dir` has unit length, so `origin + dir * kRange` is the end point that Bullet's calls need.
struct Probe {
    glm::vec3 origin;
    glm::vec3 dir;
};

// The order is part of the benchmark names: arguments 0, 1 and 2 are cast straight to these
// values, so reordering them changes what /0, /1 and /2 measure.
enum class Shape { Box, Sphere, Capsule };

// 200 colliders (boxes, or spheres, or capsules) scattered in a 60 x 12 x 60 m hall, and 10,000 rays from
// inside it in all directions.
struct Hall {
    // Owns everything below it; `physics` points into this world and is valid only as long as it
    // lives.
    std::unique_ptr<eng::World> world;
    eng::Physics* physics = nullptr;
    std::vector<Probe> probes;

    explicit Hall(Shape shape) {
        eng::Log::get().setStderr(false);
        world = std::make_unique<eng::World>();
        physics = &world->system<eng::Physics>();
        // A fixed seed gives each hall the same draws, so box, sphere and capsule runs share
        // positions and rays and differ in shape alone.
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> x(-30.f, 30.f);
        std::uniform_real_distribution<float> y(0.f, 12.f);
        std::uniform_real_distribution<float> size(0.5f, 3.f);
        std::uniform_real_distribution<float> unit(-1.f, 1.f);
        for (int i = 0; i < kBoxes; ++i) {
            auto& o = world->createObject("Box" + std::to_string(i));
            o.transform().setPosition({x(rng), y(rng), x(rng)});
            o.transform().setEulerAngles({0.f, 90.f * unit(rng), 0.f});
            // All three sizes are drawn even where a shape uses one or two. Drawing fewer for
            // spheres would shift the random sequence and give that hall other positions and other
            // rays.
            const glm::vec3 s{size(rng), size(rng), size(rng)};
            switch (shape) {
            case Shape::Box:
                o.addComponent<eng::BoxCollider>().size = s;
                break;
            case Shape::Sphere:
                o.addComponent<eng::SphereCollider>().radius = 0.5f * s.x;
                break;
            case Shape::Capsule: {
                auto& c = o.addComponent<eng::CapsuleCollider>();
                c.radius = 0.25f * s.x;
                // Twice the radius plus s.y, so the height stays above the diameter: s.x = 2 and
                // s.y = 1 give radius 0.5 and height 2.
                c.height = 0.5f * s.x + s.y;
                break;
            }
            }
        }
        for (int i = 0; i < kQueries; ++i) {
            // The vertical part is cut to 0.3 before normalising, so rays run mostly level through
            // a hall five times as wide as it is high.
            glm::vec3 d{unit(rng), 0.3f * unit(rng), unit(rng)};
            probes.push_back({{x(rng), y(rng), x(rng)}, glm::normalize(d)});
        }
        // The answer is dropped. Without this call the first timed pass would pay for the
        // building, and the benchmarks that go straight to `bulletWorld()` would depend on an
        // engine query having run before them.
        physics->raycast({0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}, 1.f); // builds the Bullet objects
    }
};

// Halls are built on first use and shared by the query benchmarks until the program ends, so a
// benchmark must leave its hall as it found it. Callers fetch theirs before the timed loop, which
// keeps the building out of the results.
Hall& hall(Shape shape = Shape::Box) {
    static Hall boxes(Shape::Box);
    if (shape == Shape::Box) {
        return boxes;
    }
    // Reached only for round shapes, so a run on boxes alone never builds these two; asking for
    // either one builds both.
    static Hall spheres(Shape::Sphere);
    static Hall capsules(Shape::Capsule);
    return shape == Shape::Sphere ? spheres : capsules;
}

// Meant for arguments 0 to 2. A 3 would match neither Box nor Sphere in `hall` and end up with the
// capsules, so the ray benchmark on Bullet handles its 3 before calling this.
Shape shapeArg(const benchmark::State& state) {
    return static_cast<Shape>(state.range(0));
}

// Shorter than the hall's 60 m sides, so a ray can end in free space inside it and both hits and
// misses are timed.
constexpr float kRange = 40.f;

btVector3 bvec(glm::vec3 v) {
    return {v.x, v.y, v.z};
}

void BM_PhysicsRayEngine(benchmark::State& state) {
    Hall& h = hall(shapeArg(state));
    int hits = 0;
    for (auto _ : state) {
        for (const Probe& p : h.probes) {
            eng::RaycastHit hit;
            hits += h.physics->raycast(p.origin, p.dir, kRange, hit) ? 1 : 0;
        }
    }
    // Using the sum keeps the compiler from discarding the queries whose results feed it.
    benchmark::DoNotOptimize(hits);
    // The reported time is for a whole pass, the item rate for single rays: a pass of 2,000
    // microseconds is 0.2 microseconds a ray, or 5 million items a second.
    state.SetItemsProcessed(state.iterations() * kQueries);
}
BENCHMARK(BM_PhysicsRayEngine)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// Bullet's own ray with its default flags; /3 is boxes with Bullet's GJK ray flag, its closer answer on round shapes.
void BM_PhysicsRayBullet(benchmark::State& state) {
    // 3 is a mode, not a shape: it takes the box hall, so /0 and /3 cast the same rays at the same
    // boxes and differ only in the flag.
    const bool gjk = state.range(0) == 3;
    Hall& h = hall(gjk ? Shape::Box : shapeArg(state));
    btDiscreteDynamicsWorld& bw = h.physics->bulletWorld();
    int hits = 0;
    for (auto _ : state) {
        for (const Probe& p : h.probes) {
            // Bullet takes two end points where the engine takes a direction and a length; the
            // conversion is inside the timed loop and counts towards the result.
            const btVector3 from = bvec(p.origin);
            const btVector3 to = bvec(p.origin + p.dir * kRange);
            // Needs to be new for each ray: it keeps the nearest hit fraction found so far, and a
            // reused one would carry the last ray's hit into the next.
            btCollisionWorld::ClosestRayResultCallback cb(from, to);
            if (gjk) {
                cb.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
            }
            bw.rayTest(from, to, cb);
            hits += cb.hasHit() ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * kQueries);
}
BENCHMARK(BM_PhysicsRayBullet)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// Boxes only. The radius of 0.3 and the range have to match the Bullet version below for the two
// times to be comparable.
void BM_PhysicsSphereCastEngine(benchmark::State& state) {
    Hall& h = hall();
    int hits = 0;
    for (auto _ : state) {
        for (const Probe& p : h.probes) {
            eng::RaycastHit hit;
            hits += h.physics->sphereCast(p.origin, 0.3f, p.dir, kRange, hit) ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * kQueries);
}
BENCHMARK(BM_PhysicsSphereCastEngine)->Unit(benchmark::kMicrosecond);

void BM_PhysicsSphereCastBullet(benchmark::State& state) {
    Hall& h = hall();
    btDiscreteDynamicsWorld& bw = h.physics->bulletWorld();
    // Built once outside the timing, so the sweeps pay nothing for making the shape.
    const btSphereShape ball(0.3f);
    int hits = 0;
    for (auto _ : state) {
        for (const Probe& p : h.probes) {
            const btVector3 from = bvec(p.origin);
            const btVector3 to = bvec(p.origin + p.dir * kRange);
            btCollisionWorld::ClosestConvexResultCallback cb(from, to);
            // Both ends have the identity rotation, so the ball slides without turning.
            bw.convexSweepTest(&ball, btTransform(btQuaternion::getIdentity(), from),
                               btTransform(btQuaternion::getIdentity(), to), cb);
            hits += cb.hasHit() ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * kQueries);
}
BENCHMARK(BM_PhysicsSphereCastBullet)->Unit(benchmark::kMicrosecond);

void BM_PhysicsOverlapEngine(benchmark::State& state) {
    Hall& h = hall();
    std::size_t found = 0;
    for (auto _ : state) {
        for (const Probe& p : h.probes) {
            found += h.physics->overlapSphere(p.origin, 3.f).size();
        }
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations() * kQueries);
    // The mean number of colliders per sphere: 5 passes finding 20,000 each give 100,000 / 50,000
    // = 2. The Bullet version reports the same figure, which shows whether both found the same
    // amount.
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations() * kQueries);
}
BENCHMARK(BM_PhysicsOverlapEngine)->Unit(benchmark::kMicrosecond);

// The same job straight on Bullet: the broadphase's candidates in the sphere's box, then Bullet's own
// distance test (GJK, with EPA once the centre is deep inside) between the sphere and each candidate's shape.
struct Candidates : btBroadphaseAabbCallback {
    // Borrowed pointers; the objects belong to the Bullet world.
    std::vector<const btCollisionObject*> objects;
    // Only gathers. A candidate's bounding box meets the query box, but its shape may still miss
    // the sphere, which `Gjk::touches` decides.
    bool process(const btBroadphaseProxy* proxy) override {
        objects.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

// Keeps the two solvers as working storage between calls, so that they are not constructed again
// for each pair. The pair detector resets the simplex at the start of a query, so nothing carries
// over from the pair before.
struct Gjk {
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver depth;

    bool touches(const btSphereShape& ball, const btTransform& at, const btCollisionObject& o) {
        const btCollisionShape* shape = o.getCollisionShape();
        if (!shape->isConvex()) {
            return false; // the hall holds boxes only
        }
        btGjkPairDetector gjk(&ball, static_cast<const btConvexShape*>(shape), &simplex, &depth);
        btDiscreteCollisionDetectorInterface::ClosestPointInput input;
        // A is the ball and B the candidate, in the order the shapes were given to the detector;
        // swapping only one of the two pairs would place each shape at the other's pose.
        input.m_transformA = at;
        input.m_transformB = o.getWorldTransform();
        btPointCollector result;
        gjk.getClosestPoints(input, result, nullptr);
        // A result also comes back for shapes that are apart, so the sign decides: a centre 3.5 m
        // from a face gives 0.5 and no touch, one 2 m away gives -1 and a touch.
        return result.m_hasResult && result.m_distance <= 0.f;
    }
};

void BM_PhysicsOverlapBullet(benchmark::State& state) {
    Hall& h = hall();
    btDiscreteDynamicsWorld& bw = h.physics->bulletWorld();
    btBroadphaseInterface& broadphase = *bw.getBroadphase();
    const float radius = 3.f;
    const btSphereShape ball(radius);
    std::size_t found = 0;
    Candidates candidates;
    Gjk gjk;
    for (auto _ : state) {
        for (const Probe& p : h.probes) {
            const btTransform at(btQuaternion::getIdentity(), bvec(p.origin));
            // Without this the candidates of earlier probes would be tested and counted again.
            // Clearing keeps the vector's capacity, so later queries rarely allocate.
            candidates.objects.clear();
            // The box reaches 3 m each way, so its corners lie about 5.2 m from the centre;
            // candidates there are what the exact test removes.
            broadphase.aabbTest(bvec(p.origin - glm::vec3(radius)), bvec(p.origin + glm::vec3(radius)),
                                candidates);
            for (const btCollisionObject* o : candidates.objects) {
                found += gjk.touches(ball, at, *o) ? 1 : 0;
            }
        }
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations() * kQueries);
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations() * kQueries);
}
BENCHMARK(BM_PhysicsOverlapBullet)->Unit(benchmark::kMicrosecond);

// 200 bodies (boxes, balls, capsules) dropped in a walled yard through 50 trigger boxes; one iteration is
// the first 100 steps (2 s) after the drop, while everything moves.
void BM_PhysicsStep200Bodies50Triggers(benchmark::State& state) {
    constexpr int kSteps = 100;
    for (auto _ : state) {
        // The world is built anew for each iteration, outside the timing, because the steps change
        // it and the next iteration needs the same start.
        state.PauseTiming();
        eng::Log::get().setStderr(false);
        auto world = std::make_unique<eng::World>();
        eng::Physics& physics = world->system<eng::Physics>();
        auto& floor = world->createObject("Floor");
        floor.transform().setPosition({0.f, -0.5f, 0.f});
        floor.addComponent<eng::BoxCollider>().size = {40.f, 1.f, 40.f};
        for (int side = 0; side < 4; ++side) {
            auto& wall = world->createObject("Wall");
            // Sides 0 and 1 stand at x = -20 and 20, sides 2 and 3 at z = -20 and 20.
            const float s = side % 2 ? 1.f : -1.f;
            wall.transform().setPosition(side < 2 ? glm::vec3(20.f * s, 2.f, 0.f)
                                                  : glm::vec3(0.f, 2.f, 20.f * s));
            wall.addComponent<eng::BoxCollider>().size =
                side < 2 ? glm::vec3(1.f, 5.f, 40.f) : glm::vec3(40.f, 5.f, 1.f);
        }
        // Seeded inside the loop, so each iteration drops the same bodies from the same places.
        std::mt19937 rng(11);
        std::uniform_real_distribution<float> x(-18.f, 18.f);
        std::uniform_real_distribution<float> y(1.f, 8.f);
        for (int i = 0; i < 50; ++i) {
            auto& t = world->createObject("Trigger");
            // Half the bodies' height range, 0.5 to 4 m against 1 to 8 m, so that falling bodies
            // pass through the triggers.
            t.transform().setPosition({x(rng), y(rng) * 0.5f, x(rng)});
            auto& c = t.addComponent<eng::BoxCollider>();
            c.size = glm::vec3(3.f);
            c.isTrigger = true;
        }
        for (int i = 0; i < 200; ++i) {
            auto& o = world->createObject("Body");
            o.transform().setPosition({x(rng), y(rng), x(rng)});
            // Taking turns gives 67 boxes, 67 spheres and 66 capsules.
            if (i % 3 == 0) {
                o.addComponent<eng::BoxCollider>();
            } else if (i % 3 == 1) {
                o.addComponent<eng::SphereCollider>();
            } else {
                o.addComponent<eng::CapsuleCollider>();
            }
            // Up to 3.6 m/s along x and z and none upwards, so bodies drift into each other and
            // the walls as they fall.
            o.addComponent<eng::Rigidbody>().setVelocity({x(rng) * 0.2f, 0.f, x(rng) * 0.2f});
        }
        // This step also moves the bodies, so the timed steps start 0.02 s into the drop.
        physics.fixedStep(0.02f); // builds the Bullet objects outside the timing
        state.ResumeTiming();
        for (int s = 0; s < kSteps; ++s) {
            // Called on the physics system directly, so the rest of a world frame stays out of the
            // measurement.
            physics.fixedStep(0.02f);
        }
        state.PauseTiming();
        // Destroyed here while the clock is stopped; left to the end of the scope, the teardown
        // would be timed. `physics` and the object references dangle from here on.
        world.reset();
        state.ResumeTiming();
    }
    // The rate is steps per second and the inversion makes it time per step: an iteration of 30 ms
    // is 100 steps of 0.3 ms.
    state.counters["step_us"] = benchmark::Counter(static_cast<double>(state.iterations() * kSteps),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                                                   benchmark::Counter::OneK::kIs1000);
}
BENCHMARK(BM_PhysicsStep200Bodies50Triggers)->Unit(benchmark::kMillisecond);

} // namespace
