#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/BoxCollider.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr float kHalf = 30.f; // a 60 x 60 m floor
constexpr int kPoints = 512;
constexpr int kAgents = 200;

// A floor with a grid of 2 x 2 m pillars, so paths turn corners.
void arena(eng::World& w) {
    auto addBox = [&](const char* name, glm::vec3 at, glm::vec3 size, eng::NavArea area) {
        eng::GameObject& o = w.createObject(name);
        o.transform().setPosition(at);
        auto& c = o.addComponent<eng::BoxCollider>();
        c.size = size;
        c.navArea = area;
    };
    addBox("Floor", {0.f, -0.5f, 0.f}, {2 * kHalf, 1.f, 2 * kHalf}, eng::NavArea::Walkable);
    for (int i = -3; i <= 3; ++i) {
        for (int k = -3; k <= 3; ++k) {
            addBox("Pillar", {8.f * float(i), 1.f, 8.f * float(k)}, {2.f, 2.f, 2.f}, eng::NavArea::Obstacle);
        }
    }
}

// Deterministic points on (and a little above) the floor.
std::vector<glm::vec3> points(std::uint32_t seed) {
    std::vector<glm::vec3> out;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1u << 24);
    };
    for (int i = 0; i < kPoints; ++i) {
        out.push_back(
            {(next() * 2.f - 1.f) * (kHalf - 1.f), next() * 0.5f, (next() * 2.f - 1.f) * (kHalf - 1.f)});
    }
    return out;
}

struct Fixture {
    Fixture() {
        eng::Log::get().setStderr(false);
        world = std::make_unique<eng::World>();
        world->registerScene("Arena", arena);
        world->loadSceneNow("Arena");
        nav = &world->system<eng::NavMesh>();
        nav->hasMesh();
    }
    std::unique_ptr<eng::World> world;
    eng::NavMesh* nav = nullptr;
    std::vector<glm::vec3> from = points(7), to = points(99);
};

// ---------------------------------------------------------------- sampling

void BM_NavSample_Ours(benchmark::State& state) {
    Fixture f;
    std::size_t i = 0, found = 0;
    eng::NavHit hit;
    for (auto _ : state) {
        found += f.nav->samplePosition(f.from[i++ % kPoints], 2.f, hit) ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["found"] = double(found) / double(state.iterations());
}
BENCHMARK(BM_NavSample_Ours);

// The same query straight on Detour, with the distance check the wrapper adds.
void BM_NavSample_Detour(benchmark::State& state) {
    Fixture f;
    const dtNavMeshQuery& q = *f.nav->detourQuery();
    dtQueryFilter filter;
    std::size_t i = 0, found = 0;
    const float r = 2.f;
    const float ext[3] = {r, r, r};
    for (auto _ : state) {
        const glm::vec3 p = f.from[i++ % kPoints];
        dtPolyRef ref = 0;
        float pt[3];
        q.findNearestPoly(&p.x, ext, &filter, &ref, pt);
        const bool ok = ref != 0 && glm::distance(p, glm::vec3(pt[0], pt[1], pt[2])) <= r;
        found += ok ? 1 : 0;
        benchmark::DoNotOptimize(pt);
    }
    state.counters["found"] = double(found) / double(state.iterations());
}
BENCHMARK(BM_NavSample_Detour);

// ---------------------------------------------------------------- paths

void BM_NavPath_Ours(benchmark::State& state) {
    Fixture f;
    eng::NavPath path;
    std::size_t i = 0, corners = 0;
    for (auto _ : state) {
        f.nav->calculatePath(f.from[i % kPoints], f.to[i % kPoints], path);
        corners += path.corners.size();
        ++i;
    }
    state.counters["corners"] = double(corners) / double(state.iterations());
}
BENCHMARK(BM_NavPath_Ours);

void BM_NavPath_Detour(benchmark::State& state) {
    Fixture f;
    const dtNavMeshQuery& q = *f.nav->detourQuery();
    dtQueryFilter filter;
    const float ext[3] = {2.5f, 4.f, 2.5f};
    std::array<dtPolyRef, 512> polys;
    std::array<float, 512 * 3> straight;
    std::size_t i = 0, corners = 0;
    for (auto _ : state) {
        const glm::vec3 a = f.from[i % kPoints], b = f.to[i % kPoints];
        ++i;
        dtPolyRef ra = 0, rb = 0;
        float pa[3], pb[3];
        q.findNearestPoly(&a.x, ext, &filter, &ra, pa);
        q.findNearestPoly(&b.x, ext, &filter, &rb, pb);
        if (!ra || !rb) {
            continue;
        }
        int n = 0, ns = 0;
        q.findPath(ra, rb, pa, pb, &filter, polys.data(), &n, int(polys.size()));
        q.findStraightPath(pa, pb, polys.data(), n, straight.data(), nullptr, nullptr, &ns,
                           int(polys.size()));
        corners += std::size_t(ns);
        benchmark::DoNotOptimize(straight);
    }
    state.counters["corners"] = double(corners) / double(state.iterations());
}
BENCHMARK(BM_NavPath_Detour);

// ---------------------------------------------------------------- agents

// One whole frame with 200 agents walking; an agent that arrives is sent on at once (that planning counts).
void BM_NavAgents200Frame(benchmark::State& state) {
    Fixture f;
    std::vector<eng::NavAgent*> agents;
    for (int i = 0; i < kAgents; ++i) {
        eng::GameObject& o = f.world->createObject("Walker");
        o.transform().setPosition(f.from[std::size_t(i)]);
        auto& a = o.addComponent<eng::NavAgent>();
        a.setDestination(f.to[std::size_t(i)]);
        agents.push_back(&a);
    }
    std::size_t turn = 0, moving = 0;
    for (auto _ : state) {
        f.world->frame();
        for (eng::NavAgent* a : agents) {
            if (a->remainingDistance() < 0.5f) {
                a->setDestination(f.to[turn++ % kPoints]);
            }
            moving += a->velocity() != glm::vec3(0.f) ? 1 : 0;
        }
    }
    state.counters["moving"] = double(moving) / double(state.iterations());
    state.counters["replans"] = double(turn) / double(state.iterations());
}
BENCHMARK(BM_NavAgents200Frame)->Unit(benchmark::kMicrosecond);

} // namespace
