/*
 * Times navigation on one arena of floor and pillars: point sampling, path planning, whole frames
 * of walking agents, and paths past a door that moves. Several of these have a counterpart that
 * calls Recast or Detour directly, so two figures from one run can be set side by side. Every
 * benchmark but the Recast rebuild starts from a Fixture, which loads the arena into a world and
 * holds two fixed lists of points, so both sides of a pair ask about the same places. The direct
 * Detour ones borrow the query or mesh from the fixture's NavMesh, while the Recast rebuild makes
 * its own from the same boxes. Setup stays ahead of each timed loop, and the counters show whether
 * both sides did comparable work.
 */
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr float kHalf = 30.f; // a 60 x 60 m floor
// Length of each point list and the modulus of every index into one. Agents numbered above this
// would start on the same points as earlier ones.
constexpr int kPoints = 512;
// Time step of the Detour crowd benchmark alone; the benchmarks that call world->frame() leave the
// world's own step as it is.
constexpr float kFrame = 1.f / 60.f;

// The centre and full size of a box in metres, not half extents: the floor at y = -0.5 with height
// 1 has its top at y = 0.
struct ArenaBox {
    glm::vec3 at, size;
    eng::NavArea area;
};

// A floor with a grid of 2 x 2 m pillars, so paths turn corners.
std::vector<ArenaBox> arenaBoxes() {
    // The only walkable box comes first, followed by 7 x 7 = 49 pillars centred 8 m apart from -24
    // to 24. Each stands on the floor and reaches y = 2, which leaves lanes 6 m wide between
    // neighbours.
    std::vector<ArenaBox> out{{{0.f, -0.5f, 0.f}, {2 * kHalf, 1.f, 2 * kHalf}, eng::NavArea::Walkable}};
    for (int i = -3; i <= 3; ++i) {
        for (int k = -3; k <= 3; ++k) {
            out.push_back({{8.f * float(i), 1.f, 8.f * float(k)}, {2.f, 2.f, 2.f}, eng::NavArea::Obstacle});
        }
    }
    return out;
}

// Returns the collider so that a caller can go on changing the box, as the door benchmark does
// when it hides and shows its object.
eng::BoxCollider& addBox(eng::World& w, const char* name, const ArenaBox& b) {
    eng::GameObject& o = w.createObject(name);
    o.transform().setPosition(b.at);
    auto& c = o.addComponent<eng::BoxCollider>();
    c.size = b.size;
    c.navArea = b.area;
    return c;
}

// Scene builder handed to registerScene. It takes its boxes from arenaBoxes(), as the Recast
// rebuild does, so a change to the layout reaches both sides.
void arena(eng::World& w) {
    for (const ArenaBox& b : arenaBoxes()) {
        addBox(w, b.area == eng::NavArea::Walkable ? "Floor" : "Pillar", b);
    }
}

// Deterministic points on (and a little above) the floor.
std::vector<glm::vec3> points(std::uint32_t seed) {
    std::vector<glm::vec3> out;
    auto next = [&] {
        // Unsigned arithmetic wraps modulo 2^32, so a seed gives the same sequence on every
        // platform. Dropping the low 8 bits leaves 24, which a float holds exactly, so the result
        // is at least 0 and stays below 1.
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1u << 24);
    };
    for (int i = 0; i < kPoints; ++i) {
        // Elements of a braced list are evaluated left to right, so the three draws go to x, y and
        // z in that order. x and z stay within 29 m of the centre, 1 m inside the floor's edge,
        // but a point may still fall inside a pillar.
        out.push_back(
            {(next() * 2.f - 1.f) * (kHalf - 1.f), next() * 0.5f, (next() * 2.f - 1.f) * (kHalf - 1.f)});
    }
    return out;
}

// The world owns the NavMesh system that nav points to, so nav is valid only as long as the
// fixture lives. The two lists come from different seeds, and from[i] and to[i] together form one
// path request.
struct Fixture {
    Fixture() {
        eng::Log::get().setStderr(false);
        world = std::make_unique<eng::World>();
        world->registerScene("Arena", arena);
        world->loadSceneNow("Arena");
        nav = &world->system<eng::NavMesh>();
        // The answer is dropped; asking here keeps any mesh build it sets off out of the timed
        // loops, and it comes before a benchmark fetches the Detour query or mesh.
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
    // The share of samples that hit, from 0 to 1. It should match the figure of the Detour
    // version, which walks through the same points with the same 2 m reach.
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
    // Half extents of a search box, not a radius. The corners of the box lie 2 * sqrt(3), about
    // 3.46 m, from the point, so the distance test below is what cuts the result down to a 2 m
    // sphere.
    const float ext[3] = {r, r, r};
    for (auto _ : state) {
        const glm::vec3 p = f.from[i++ % kPoints];
        dtPolyRef ref = 0;
        float pt[3];
        // Passing &p.x relies on glm::vec3 being three floats in a row. When no polygon is in the
        // box ref stays 0, and the test on ref comes first so that pt is not read in that case.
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

// The path query in its three Detour steps: snap both ends to their nearest polygons, search for
// the chain of polygons between them, then pull the chain tight into corners. The buffers are made
// once outside the loop, so allocating them is not timed.
void BM_NavPath_Detour(benchmark::State& state) {
    Fixture f;
    const dtNavMeshQuery& q = *f.nav->detourQuery();
    dtQueryFilter filter;
    const float ext[3] = {2.5f, 4.f, 2.5f};
    std::array<dtPolyRef, 512> polys;
    // Three floats for each corner, so the limit passed to findStraightPath is 512 corners, not
    // the size of this array.
    std::array<float, 512 * 3> straight;
    std::size_t i = 0, corners = 0;
    for (auto _ : state) {
        const glm::vec3 a = f.from[i % kPoints], b = f.to[i % kPoints];
        ++i;
        dtPolyRef ra = 0, rb = 0;
        float pa[3], pb[3];
        q.findNearestPoly(&a.x, ext, &filter, &ra, pa);
        q.findNearestPoly(&b.x, ext, &filter, &rb, pb);
        // A pair with an end off the mesh still counts as an iteration but adds no corners, which
        // lowers the average.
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

// One whole frame with N walking agents that keep apart; an agent that arrives is sent on at once (that
// planning counts). With bodies, each agent drives a kinematic rigid body with a capsule.
void agentsFrame(benchmark::State& state, bool bodies) {
    Fixture f;
    const int count = int(state.range(0));
    std::vector<eng::NavAgent*> agents;
    for (int i = 0; i < count; ++i) {
        eng::GameObject& o = f.world->createObject("Walker");
        // The start position is set before the NavAgent is added and given its destination. With
        // at most 400 agents against 512 points, no two share a start.
        o.transform().setPosition(f.from[std::size_t(i) % kPoints]);
        if (bodies) {
            o.addComponent<eng::Rigidbody>();
            o.addComponent<eng::CapsuleCollider>().center = {0.f, 1.f, 0.f};
        }
        auto& a = o.addComponent<eng::NavAgent>();
        a.setDestination(f.to[std::size_t(i) % kPoints]);
        agents.push_back(&a);
    }
    // turn counts the new destinations and also picks them, so agents draw from one common
    // sequence. It starts at 0 again, so the first agents to arrive are sent to points already
    // used for the first round.
    std::size_t turn = 0, moving = 0;
    for (auto _ : state) {
        f.world->frame();
        for (eng::NavAgent* a : agents) {
            // An agent without a path is sent on too, so one whose destination gave no path tries
            // another point instead of standing idle for the rest of the run.
            if (a->restsAtEnd() || !a->hasPath()) {
                a->setDestination(f.to[turn++ % kPoints]);
            }
            moving += a->velocity() != glm::vec3(0.f) ? 1 : 0;
        }
    }
    // Agents with a non-zero velocity in an average frame. Compare it with the agent count: a low
    // value means that the frame time covers many agents standing still.
    state.counters["moving"] = double(moving) / double(state.iterations());
    state.counters["replans"] = double(turn) / double(state.iterations());
}

void BM_NavAgentsFrame(benchmark::State& state) {
    agentsFrame(state, false);
}
// With 0 agents the figure is the cost of a frame of the arena alone, to be subtracted from the
// others.
BENCHMARK(BM_NavAgentsFrame)->Arg(0)->Arg(10)->Arg(200)->Arg(400)->Unit(benchmark::kMicrosecond);

void BM_NavAgentsWithBodiesFrame(benchmark::State& state) {
    agentsFrame(state, true);
}
BENCHMARK(BM_NavAgentsWithBodiesFrame)->Arg(10)->Arg(200)->Unit(benchmark::kMicrosecond);

// The agents' job straight on Detour, with no engine frame around it: each agent keeps the corners of a path
// planned once per destination (nearest polygons, findPath, findStraightPath), speeds up by its
// acceleration, hands the crowd its place and the velocity toward its next corner (avoidance only with
// others near, as the agents do), and takes the crowd's move back; an arrival is sent on at once.
void BM_NavCrowdFrame_Detour(benchmark::State& state) {
    Fixture f;
    const int count = int(state.range(0));
    dtCrowd* crowd = dtAllocCrowd();
    // dtCrowd takes the mesh as non-const; it only reads it.
    crowd->init(std::max(count, 64), 0.5f, const_cast<dtNavMesh*>(f.nav->detourMesh()));
    // Copies the settings of avoidance type 0, changes the sampling pattern and writes them back.
    // The agents below use this type because their zeroed params leave obstacleAvoidanceType at 0.
    dtObstacleAvoidanceParams avoid = *crowd->getObstacleAvoidanceParams(0);
    avoid.adaptiveDivs = 5;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 1;
    crowd->setObstacleAvoidanceParams(0, &avoid);
    const dtNavMeshQuery& q = *f.nav->detourQuery();
    const dtQueryFilter& filter = *crowd->getFilter(0);
    const float ext[3] = {2.5f, 4.f, 2.5f};
    // What the benchmark keeps for each agent between frames, since the crowd is handed only a
    // velocity and not a target. next is the index of the corner being walked to; next ==
    // corners.size() means arrived, or not planned yet.
    struct Walker {
        int idx = -1;
        dtPolyRef poly = 0;
        glm::vec3 pos{0.f};
        std::vector<glm::vec3> corners;
        std::size_t next = 0;
        float speed = 0.f;
    };
    std::vector<Walker> walkers(static_cast<std::size_t>(count));
    std::array<dtPolyRef, 512> polys;
    std::array<float, 512 * 3> straight;
    // Replaces a walker's corners with a path from its present polygon and position. On failure it
    // returns before touching them, so an arrived walker still counts as arrived and tries the
    // next destination a frame later. The buffers are shared by all walkers, hence the copy into
    // w.corners.
    auto plan = [&](Walker& w, glm::vec3 to) {
        dtPolyRef end = 0;
        float pt[3];
        q.findNearestPoly(&to.x, ext, &filter, &end, pt);
        int n = 0, ns = 0;
        if (!end || dtStatusFailed(q.findPath(w.poly, end, &w.pos.x, pt, &filter, polys.data(), &n,
                                              int(polys.size())))) {
            return;
        }
        q.findStraightPath(&w.pos.x, pt, polys.data(), n, straight.data(), nullptr, nullptr, &ns,
                           int(polys.size()));
        w.corners.resize(std::size_t(ns));
        std::copy_n(straight.data(), ns * 3, &w.corners[0].x);
        // Corner 0 is the place where the walker stands, so it heads for corner 1. A path with a
        // single corner gives next = 1 = size, which counts as arrived at once.
        w.next = std::min<std::size_t>(1, w.corners.size());
    };
    for (int i = 0; i < count; ++i) {
        Walker& w = walkers[std::size_t(i)];
        const glm::vec3 p = f.from[std::size_t(i) % kPoints];
        float pt[3];
        q.findNearestPoly(&p.x, ext, &filter, &w.poly, pt);
        w.pos = {pt[0], pt[1], pt[2]};
        dtCrowdAgentParams params{};
        params.radius = 0.5f;
        params.height = 2.f;
        // High enough not to limit the crowd's velocity changes (about 167 m/s per frame), because
        // the loop below does the speeding up itself.
        params.maxAcceleration = 1.0e4f;
        params.collisionQueryRange = 2.f; // four radii, as the agents use
        params.pathOptimizationRange = 15.f;
        params.separationWeight = 1.f;
        w.idx = crowd->addAgent(&w.pos.x, &params);
        plan(w, f.to[std::size_t(i) % kPoints]);
    }
    std::size_t turn = 0;
    for (auto _ : state) {
        for (Walker& w : walkers) {
            if (w.next >= w.corners.size()) {
                plan(w, f.to[turn++ % kPoints]);
            }
            dtCrowdAgent* ag = crowd->getEditableAgent(w.idx);
            // Puts the agent back at the walker's own place with a corridor of one polygon, so
            // poly and pos must belong together. Both were read back from the crowd after the last
            // update.
            ag->corridor.reset(w.poly, &w.pos.x);
            std::copy_n(&w.pos.x, 3, ag->npos);
            // Adds 8/60, about 0.133 m/s, per frame, so the top speed of 3.5 m/s is reached in the
            // 27th frame. The speed is kept across destinations and does not start from zero
            // again.
            w.speed = std::min(3.5f, w.speed + 8.f * kFrame);
            glm::vec3 v(0.f);
            if (w.next < w.corners.size()) {
                const glm::vec3 d = w.corners[w.next] - w.pos;
                const float len = glm::length(d);
                // The length of v is the smaller of speed and len / kFrame, so a step does not
                // overshoot the corner: at 3.5 m/s a frame covers 5.8 cm, but with 3 cm left v
                // drops to 1.8 m/s. The test on len avoids a division by zero.
                v = len > 1e-4f ? d * (std::min(w.speed * kFrame, len) / (len * kFrame)) : glm::vec3(0.f);
            }
            ag->state = DT_CROWDAGENT_STATE_WALKING;
            ag->params.maxSpeed = glm::length(v);
            // nneis was filled by the previous crowd update, so avoidance starts one frame after a
            // neighbour comes into range and is off in the first frame.
            ag->params.updateFlags = ag->nneis > 0 ? DT_CROWD_OBSTACLE_AVOIDANCE : 0;
            crowd->requestMoveVelocity(w.idx, &v.x);
        }
        // One update moves the whole crowd, so every walker must have handed in its velocity
        // first; the moves are read back in a second loop.
        crowd->update(kFrame, nullptr);
        for (Walker& w : walkers) {
            const dtCrowdAgent* ag = crowd->getAgent(w.idx);
            w.poly = ag->corridor.getFirstPoly();
            w.pos = {ag->npos[0], ag->npos[1], ag->npos[2]};
            // Measured on the ground plane, so a height difference between agent and corner cannot
            // hold a walker back. The loop passes several corners in one frame if they lie within
            // 5 cm; passing the last one makes the walker replan in the next frame.
            while (w.next < w.corners.size() &&
                   glm::distance(glm::vec2(w.pos.x, w.pos.z),
                                 glm::vec2(w.corners[w.next].x, w.corners[w.next].z)) < 0.05f) {
                ++w.next;
            }
        }
    }
    state.counters["replans"] = double(turn) / double(state.iterations());
    dtFreeCrowd(crowd);
}
BENCHMARK(BM_NavCrowdFrame_Detour)->Arg(10)->Arg(200)->Arg(400)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- obstacles that change

// A door in the arena hidden and shown again, each change followed by a path: the path request builds the
// mesh again.
void BM_NavDoorPath_Ours(benchmark::State& state) {
    Fixture f;
    // Spans x 3.5 to 4.5 and z -3 to 3, in the lane between the pillars at x = 0 and x = 8, so it
    // lies across the direct way between the two path ends.
    eng::BoxCollider& door =
        addBox(*f.world, "Door", {{4.f, 1.f, 0.f}, {1.f, 2.f, 6.f}, eng::NavArea::Obstacle});
    f.nav->hasMesh();
    eng::NavPath path;
    bool open = false;
    for (auto _ : state) {
        // The first iteration hides the door and the second shows it again, so the reported time
        // is the mean of both kinds of change.
        open = !open;
        door.gameObject().setActive(!open);
        f.nav->calculatePath({-10.f, 0.f, 0.f}, {10.f, 0.f, 0.f}, path);
        benchmark::DoNotOptimize(path);
    }
}
BENCHMARK(BM_NavDoorPath_Ours)->Unit(benchmark::kMicrosecond);

// A 2 m door panel on its hinge in the arena, swung a step further each frame (a quarter turn over 60 frames,
// then back), each step followed by a path past it: the tile cache rebuilds the tiles under the door.
void BM_NavDoorSwing_Ours(benchmark::State& state) {
    Fixture f;
    eng::GameObject& hinge = f.world->createObject("Hinge");
    hinge.transform().setPosition({4.f, 0.f, -1.f});
    eng::GameObject& panel = f.world->createObject("Door Panel");
    panel.transform().setParent(&hinge.transform());
    // Half the panel's width along z from the hinge, so the panel's edge sits on the hinge axis
    // and its centre starts at (4, 1, 0). Turning the hinge swings the panel instead of spinning
    // it about its middle.
    panel.transform().setLocalPosition({0.f, 1.f, 1.f});
    auto& door = panel.addComponent<eng::BoxCollider>();
    door.size = {0.15f, 2.f, 2.f};
    door.navArea = eng::NavArea::Obstacle;
    f.nav->hasMesh();
    eng::NavPath path;
    int step = 0;
    for (auto _ : state) {
        step = (step + 1) % 120;
        // A triangle wave: step 30 gives 45 degrees, step 60 gives 90, step 90 gives 45 again and
        // step 0 gives 0. Neighbouring steps differ by 1.5 degrees, also where the count wraps, so
        // the door moves in every iteration.
        const float turn = 1.5f * float(step < 60 ? step : 120 - step);
        hinge.transform().setRotation(glm::angleAxis(glm::radians(turn), glm::vec3(0.f, 1.f, 0.f)));
        f.nav->calculatePath({-10.f, 0.f, 0.f}, {10.f, 0.f, 0.f}, path);
        benchmark::DoNotOptimize(path);
    }
    state.counters["obstacles"] = double(f.nav->obstacleCount());
}
BENCHMARK(BM_NavDoorSwing_Ours)->Unit(benchmark::kMicrosecond);

// The same mesh built straight through Recast and Detour (one tile, the pillars and the door rasterised),
// with the query started: the baseline of one door change.
void BM_NavDoorRebuild_Recast(benchmark::State& state) {
    eng::Log::get().setStderr(false);
    std::vector<ArenaBox> boxes = arenaBoxes();
    boxes.push_back({{4.f, 1.f, 0.f}, {1.f, 2.f, 6.f}, eng::NavArea::Obstacle});
    eng::NavGeometry geometry;
    for (const ArenaBox& b : boxes) {
        const auto kind = b.area == eng::NavArea::Walkable ? eng::NavGeometry::Kind::Walkable
                                                           : eng::NavGeometry::Kind::Obstacle;
        geometry.addBox(glm::translate(glm::mat4(1.f), b.at), glm::vec3(0.f), b.size, kind);
    }
    // Points into the geometry's own storage, so all boxes must have been added before this line.
    const float* verts = &geometry.vertices()[0].x;
    const int nverts = int(geometry.vertices().size());
    const int ntris = int(geometry.triangleCount());
    // False turns off Recast's logging and timers, which would otherwise add to the measured time.
    rcContext ctx(false);
    rcConfig cfg{};
    rcCalcBounds(verts, nverts, cfg.bmin, cfg.bmax);
    cfg.cs = 0.5f / 3.f; // a third of the agent radius, as the engine's cells
    cfg.ch = cfg.cs * 0.5f;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    cfg.walkableSlopeAngle = 45.f;
    // Recast wants these limits in cells. Height and radius round up and climb rounds down, so
    // rounding does not let an agent through where it would not fit: 0.4 m of climb is 4.8 cells
    // and becomes 4.
    cfg.walkableHeight = int(std::ceil(2.f / cfg.ch));
    cfg.walkableClimb = int(std::floor(0.4f / cfg.ch));
    cfg.walkableRadius = int(std::ceil(0.5f / cfg.cs));
    cfg.maxEdgeLen = int(12.f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = int(0.5f / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = int(6.f / (cfg.cs * cfg.cs));
    // The most vertices Detour accepts in a polygon; dtCreateNavMeshData refuses a mesh with more.
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist = cfg.cs * 6.f;
    cfg.detailSampleMaxError = cfg.ch;
    std::vector<unsigned char> areas(std::size_t(ntris), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nverts, geometry.indices().data(), ntris,
                            areas.data());
    // Slope alone would also mark the flat tops of the pillars and the door as walkable. Clearing
    // them keeps their triangles in the raster as solid matter that blocks, without any walkable
    // surface on top.
    for (std::size_t i = 0; i < areas.size(); ++i) {
        if (geometry.kinds()[i] != eng::NavGeometry::Kind::Walkable) {
            areas[i] = RC_NULL_AREA;
        }
    }
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    std::size_t polys = 0;
    for (auto _ : state) {
        rcHeightfield* hf = rcAllocHeightfield();
        rcCompactHeightfield* chf = rcAllocCompactHeightfield();
        rcContourSet* cset = rcAllocContourSet();
        rcPolyMesh* pm = rcAllocPolyMesh();
        rcPolyMeshDetail* dm = rcAllocPolyMeshDetail();
        // Each step reads what the one before left: spans are filtered before they are compacted,
        // the area is shrunk by the agent radius before regions are formed, and regions need the
        // distance field. Contours, polygons and detail heights follow from those.
        rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch);
        rcRasterizeTriangles(&ctx, verts, nverts, geometry.indices().data(), areas.data(), ntris, *hf,
                             cfg.walkableClimb);
        rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
        rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
        rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);
        rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf);
        rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf);
        rcBuildDistanceField(&ctx, *chf);
        rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
        rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset);
        rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pm);
        rcBuildPolyMeshDetail(&ctx, *pm, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dm);
        // Detour's default filter passes a polygon only if it has a flag set, so walkable ones get
        // flag 1. The flag is taken from the area before the area is overwritten with 0, and both
        // must be set before the mesh data is created.
        for (int i = 0; i < pm->npolys; ++i) {
            pm->flags[i] = pm->areas[i] == RC_WALKABLE_AREA ? 1 : 0;
            pm->areas[i] = 0;
        }
        dtNavMeshCreateParams params{};
        params.verts = pm->verts;
        params.vertCount = pm->nverts;
        params.polys = pm->polys;
        params.polyAreas = pm->areas;
        params.polyFlags = pm->flags;
        params.polyCount = pm->npolys;
        params.nvp = pm->nvp;
        params.detailMeshes = dm->meshes;
        params.detailVerts = dm->verts;
        params.detailVertsCount = dm->nverts;
        params.detailTris = dm->tris;
        params.detailTriCount = dm->ntris;
        // These three are in metres, unlike the cell counts of the same names in cfg.
        params.walkableHeight = 2.f;
        params.walkableRadius = 0.5f;
        params.walkableClimb = 0.4f;
        rcVcopy(params.bmin, pm->bmin);
        rcVcopy(params.bmax, pm->bmax);
        params.cs = cfg.cs;
        params.ch = cfg.ch;
        params.buildBvTree = true;
        unsigned char* data = nullptr;
        int size = 0;
        dtCreateNavMeshData(&params, &data, &size);
        dtNavMesh* mesh = dtAllocNavMesh();
        // DT_TILE_FREE_DATA hands data over to the mesh, which frees it in dtFreeNavMesh; a
        // separate dtFree here would free it twice.
        mesh->init(data, size, DT_TILE_FREE_DATA);
        // The query object is reused and attached to the new mesh in each iteration. The mesh is
        // freed a few lines below, so the query must not be used again before the next init.
        query->init(mesh, 4096);
        polys += std::size_t(pm->npolys);
        dtFreeNavMesh(mesh);
        rcFreeHeightField(hf);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pm);
        rcFreePolyMeshDetail(dm);
    }
    state.counters["polys"] = double(polys) / double(state.iterations());
    dtFreeNavMeshQuery(query);
}
BENCHMARK(BM_NavDoorRebuild_Recast)->Unit(benchmark::kMicrosecond);

} // namespace
