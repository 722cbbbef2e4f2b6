#include "platform/nav/NavMesh.h"

#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavSettings.h"
#include "platform/physics/Physics.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

namespace eng {

static_assert(sizeof(dtPolyRef) == sizeof(std::uint32_t), "agents keep Detour polygon ids as 32-bit values");

namespace {

constexpr int kMaxSearchNodes = 4096;
constexpr int kMaxMoveVisited = 16;
// How much nearer a neighbouring polygon must come to count (m).
constexpr float kNearer = 1.0e-3f;
// Obstacles the tile cache holds at most; past them the whole mesh is built again.
constexpr int kCacheObstacles = 64;
// A box counts as upright (turned only about the up axis) when its up axis is this close to the world's.
constexpr float kUpright = 0.999f;

// The crowd starts with room for this many agents and doubles when more join.
constexpr std::size_t kMinCrowd = 64;
// Agents look for others to keep apart from within this many radii.
constexpr float kNeighbourRadii = 4.f;
// Agents count as touching within this much more than their radii.
constexpr float kTouchSlack = 0.05f;
// High enough that the crowd takes the velocity each agent asks for: agents speed up by their own
// acceleration before they ask.
constexpr float kCrowdAcceleration = 1.0e4f;

// Active by its own flags all the way up. The world's active-in-hierarchy state is not set yet while a
// scene's objects are being created, and the mesh may be built then.
bool activeChain(const GameObject& obj) {
    for (const GameObject* o = &obj; o; o = o->parent()) {
        if (!o->activeSelf() || o->destroying()) {
            return false;
        }
    }
    return true;
}

bool feedsMesh(const Collider& c) {
    return c.navArea != NavArea::None && !c.isTrigger;
}

const float* raw(const glm::vec3& v) {
    return &v.x;
}
float* raw(glm::vec3& v) {
    return &v.x;
}

glm::vec3 vec(const float* p) {
    return {p[0], p[1], p[2]};
}

float flatDistance(glm::vec3 a, glm::vec3 b) {
    return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
}

// An end is held by an agent resting at an end near it, or by one standing on it.
bool holdsEnd(const NavAgent& other, glm::vec3 at, glm::vec3 end, float touch) {
    if (other.restsAtEnd() && flatDistance(other.destination(), end) <= touch) {
        return true;
    }
    return other.standsStill() && flatDistance(at, end) <= touch;
}

// A collider's box as the tile cache takes it: turned about the up axis, or else by its bounding box.
NavObstacleBox obstacleBox(const ShapePose& pose, glm::vec3 half) {
    const glm::vec3 up = pose.rotation * glm::vec3(0.f, 1.f, 0.f);
    if (std::abs(up.y) >= kUpright) {
        const glm::vec3 side = pose.rotation * glm::vec3(1.f, 0.f, 0.f);
        return {pose.center, half, std::atan2(-side.z, side.x)};
    }
    const glm::mat3 r = glm::mat3_cast(pose.rotation);
    glm::vec3 reach(0.f);
    for (int i = 0; i < 3; ++i) {
        reach += glm::abs(r[i]) * half[i];
    }
    return {pose.center, reach, 0.f};
}

} // namespace

void DetourQueryDeleter::operator()(dtNavMeshQuery* query) const {
    dtFreeNavMeshQuery(query);
}

void DetourCrowdDeleter::operator()(dtCrowd* crowd) const {
    dtFreeCrowd(crowd);
}

NavMesh::NavMesh(World& world)
    : world_(world), query_(dtAllocNavMeshQuery()), filter_(std::make_unique<dtQueryFilter>()),
      polys_(kMaxPathPolys), straight_(kMaxPathPolys * 3) {}

NavMesh::~NavMesh() = default;

// ---------------------------------------------------------------- building

void NavMesh::rebuild() {
    announce_ = true;
    readSettings();
    build();
}

// Quietly unless a load or a caller asked for it: a moving collider the tile cache cannot take builds the
// mesh every frame. Every marked collider goes into the tiles; obstacles become the cache's once they change.
void NavMesh::build() {
    dirty_ = false;
    ++generation_;
    ++builds_;
    builtVersion_ = geometryVersion();
    crowd_.reset(); // it points into the old mesh
    blockers_.clear();
    baked_.clear();
    tiles_.reset();
    survey(true);
    const bool announce = std::exchange(announce_, false);
    tiles_ = NavTiles::build(geometry_, shape_, kCacheObstacles);
    if (!tiles_) {
        baked_.clear();
        return;
    }
    if (dtStatusFailed(query_->init(&tiles_->mesh(), kMaxSearchNodes))) {
        logError("NavMesh: the path query could not start; no navigation mesh");
        tiles_.reset();
        return;
    }
    if (announce) {
        logInfoF("NavMesh: built from {} triangles in {} tiles", geometry_.triangleCount(),
                 tiles_->tileCount());
    }
}

// After a marked collider changed. An obstacle small enough for the tile cache leaves the built tiles (those
// under it are built again, once) and is the cache's from then on: it moves, comes and goes by the cache's
// updates. A change to any other collider builds the whole mesh again.
void NavMesh::refresh() {
    builtVersion_ = geometryVersion();
    if (!survey(false)) {
        build();
        return;
    }
    for (const Bounds& b : rebake_) {
        tiles_->rebake(geometry_, b.lo, b.hi);
    }
    if (!placeBlockers(!rebake_.empty())) {
        build();
    }
}

// False when the cache has no room left for an obstacle. `renew`: every obstacle is handed over again (tiles
// under it were built again).
bool NavMesh::placeBlockers(bool renew) {
    bool changed = renew;
    for (Blocker& b : blockers_) {
        b.seen = false;
    }
    for (const WantedBlocker& w : wanted_) {
        auto it = std::find_if(blockers_.begin(), blockers_.end(),
                               [&](const Blocker& b) { return b.collider.get() == w.collider; });
        if (it == blockers_.end()) {
            blockers_.push_back({Ref<Collider>(w.collider), w.box, 0, true});
            it = blockers_.end() - 1;
        } else if (it->box == w.box && !renew) {
            it->seen = true;
            continue;
        }
        tiles_->removeObstacle(it->ref);
        it->box = w.box;
        it->ref = tiles_->addObstacle(w.box);
        it->seen = true;
        changed = true;
        if (it->ref == 0) {
            return false;
        }
    }
    const auto gone = std::remove_if(blockers_.begin(), blockers_.end(), [&](const Blocker& b) {
        if (!b.seen) {
            tiles_->removeObstacle(b.ref);
        }
        return !b.seen;
    });
    changed = changed || gone != blockers_.end();
    blockers_.erase(gone, blockers_.end());
    if (changed) {
        tiles_->update();
        ++generation_;
    }
    return true;
}

void NavMesh::readSettings() {
    shape_ = NavAgentShape{};
    for (NavSettings* s : world_.findObjectsOfType<NavSettings>(Include::Inactive)) {
        if (!activeChain(s->gameObject())) {
            continue;
        }
        const NavAgentShape want = s->shape();
        if (!(want.radius >= 0.f && want.height > 0.f && want.climb >= 0.f && want.maxSlope >= 0.f &&
              want.maxSlope < 90.f)) {
            logWarningF(
                "NavSettings on '{}': radius {}, height {}, climb {}, slope {} make no agent; the defaults "
                "are used",
                s->name(), want.radius, want.height, want.climb, want.maxSlope);
            return;
        }
        shape_ = want;
        return;
    }
}

// Every collider marked for navigation, as its own box (spheres and capsules by their bounding boxes), into
// the geometry the tiles are built from, or to `wanted_` when the tile cache holds it. At a build all of them
// are built in; afterwards an obstacle that changed goes to the cache and the box it left to `rebake_`. False
// when the whole mesh must be built again.
bool NavMesh::survey(bool atBuild) {
    geometry_.clear();
    wanted_.clear();
    rebake_.clear();
    for (Baked& b : baked_) {
        b.seen = false;
    }
    for (Collider* c : world_.findObjectsOfType<Collider>(Include::Inactive)) {
        if (!feedsMesh(*c) || !c->enabled() || !activeChain(c->gameObject())) {
            continue;
        }
        const ShapePose pose = c->worldPose();
        const glm::vec3 half = c->scaledDims().halfExtents;
        const NavGeometry::Kind kind =
            c->navArea == NavArea::Walkable ? NavGeometry::Kind::Walkable : NavGeometry::Kind::Obstacle;
        const Baked now{Ref<Collider>(), pose.center, pose.rotation, half, kind, false};
        const NavObstacleBox box = obstacleBox(pose, half);
        const bool held = std::any_of(blockers_.begin(), blockers_.end(),
                                      [&](const Blocker& b) { return b.collider.get() == c; });
        auto baked =
            std::find_if(baked_.begin(), baked_.end(), [&](const Baked& b) { return b.collider.get() == c; });
        if (held) {
            wanted_.push_back({c, box});
            continue;
        }
        if (!atBuild && baked != baked_.end() && baked->sameAs(now)) {
            baked->seen = true;
            addBox(now);
            continue;
        }
        if (atBuild) {
            baked_.push_back(now);
            baked_.back().collider = Ref<Collider>(c);
            baked_.back().seen = true;
            addBox(now);
            continue;
        }
        if (kind != NavGeometry::Kind::Obstacle || !NavTiles::takes(box, shape_)) {
            return false;
        }
        wanted_.push_back({c, box});
    }
    // Built-in obstacles that changed or went: their boxes are built again without them.
    for (const Baked& b : baked_) {
        if (b.seen) {
            continue;
        }
        if (b.kind != NavGeometry::Kind::Obstacle ||
            !NavTiles::takes(obstacleBox({b.center, b.rotation}, b.half), shape_)) {
            return false;
        }
        rebake_.push_back(bounds(b));
    }
    std::erase_if(baked_, [](const Baked& b) { return !b.seen; });
    return true;
}

void NavMesh::addBox(const Baked& b) {
    const glm::mat4 frame = glm::translate(glm::mat4(1.f), b.center) * glm::mat4_cast(b.rotation);
    geometry_.addBox(frame, glm::vec3(0.f), b.half * 2.f, b.kind);
}

NavMesh::Bounds NavMesh::bounds(const Baked& b) {
    const glm::mat3 r = glm::mat3_cast(b.rotation);
    glm::vec3 reach(0.f);
    for (int i = 0; i < 3; ++i) {
        reach += glm::abs(r[i]) * b.half[i];
    }
    return {b.center - reach, b.center + reach};
}

std::uint64_t NavMesh::geometryVersion() const {
    Physics* physics = world_.findSystem<Physics>();
    return physics ? physics->navGeometryVersion() : 0;
}

bool NavMesh::ready() {
    if (dirty_ || !tiles_) {
        if (dirty_ || geometryVersion() != builtVersion_) {
            build();
        }
    } else if (geometryVersion() != builtVersion_) {
        refresh();
    }
    return tiles_ != nullptr;
}

bool NavMesh::hasMesh() {
    return ready();
}

// Scenes loaded together in one frame, and colliders their objects register after the load, make one build
// at the next query. A scene that brings no marked collider and no other agent shape (a level's scenery
// loaded beside it) leaves the mesh as it is: building it again would cost a frame for nothing.
void NavMesh::sceneLoaded(const char* name) {
    (void)name;
    const NavAgentShape built = shape_;
    readSettings();
    dirty_ = dirty_ || !(shape_ == built) || geometryVersion() != builtVersion_;
    announce_ = announce_ || dirty_;
}

// ---------------------------------------------------------------- queries

dtQueryFilter& NavMesh::filterFor(int areaMask) {
    filter_->setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
    return *filter_;
}

glm::vec3 NavMesh::placementExtents() const {
    const float side = std::max(2.f * shape_.radius, 0.5f);
    return {side, shape_.height, side};
}

// Ends of a path may lie a little off the mesh: beside a wall, on top of an obstacle, a body's height up.
glm::vec3 NavMesh::pathEndExtents() const {
    const float side = shape_.radius + 2.f;
    return {side, shape_.height * 2.f, side};
}

bool NavMesh::samplePosition(glm::vec3 source, float maxDistance, NavHit& out, int areaMask) {
    out = NavHit{};
    out.position = source;
    if (!ready() || !(maxDistance >= 0.f)) {
        return false;
    }
    const glm::vec3 extents(maxDistance);
    dtPolyRef ref = 0;
    glm::vec3 point(0.f);
    // The search box reaches farther than the radius in its corners, and finding nothing is a success with no
    // polygon; both are checked here.
    const dtStatus st =
        query_->findNearestPoly(raw(source), raw(extents), &filterFor(areaMask), &ref, raw(point));
    if (dtStatusFailed(st) || ref == 0) {
        return false;
    }
    const float d = glm::distance(source, point);
    if (d > maxDistance) {
        return false;
    }
    unsigned char area = 0;
    tiles_->mesh().getPolyArea(ref, &area);
    out = {point, d, 1 << area, true};
    return true;
}

bool NavMesh::nearest(glm::vec3 p, glm::vec3 extents, Placement& out, int areaMask) {
    out = Placement{};
    if (!ready()) {
        return false;
    }
    dtPolyRef ref = 0;
    const dtStatus st =
        query_->findNearestPoly(raw(p), raw(extents), &filterFor(areaMask), &ref, raw(out.position));
    if (dtStatusFailed(st) || ref == 0) {
        return false;
    }
    out.poly = ref;
    return true;
}

bool NavMesh::findCorners(const Placement& from, glm::vec3 to, NavPath& path, int areaMask) {
    path.clear();
    Placement end;
    if (from.poly == 0 || !nearest(to, pathEndExtents(), end, areaMask)) {
        return false;
    }
    const dtQueryFilter& filter = filterFor(areaMask);
    int count = 0;
    const dtStatus st = query_->findPath(from.poly, end.poly, raw(from.position), raw(end.position), &filter,
                                         polys_.data(), &count, kMaxPathPolys);
    if (dtStatusFailed(st) || count == 0) {
        return false;
    }
    const bool partial =
        dtStatusDetail(st, DT_PARTIAL_RESULT) || polys_[static_cast<std::size_t>(count - 1)] != end.poly;
    glm::vec3 goal = end.position;
    if (partial) {
        // The straightest way to the nearest point found, which the search itself did not end on.
        const dtPolyRef near =
            nearestReachable(to, filter, polys_[static_cast<std::size_t>(count - 1)], goal);
        if (dtStatusFailed(query_->findPath(from.poly, near, raw(from.position), raw(goal), &filter,
                                            polys_.data(), &count, kMaxPathPolys)) ||
            count == 0) {
            return false;
        }
    }
    int corners = 0;
    if (dtStatusFailed(query_->findStraightPath(raw(from.position), raw(goal), polys_.data(), count,
                                                straight_.data(), nullptr, nullptr, &corners,
                                                kMaxPathPolys))) {
        return false;
    }
    path.corners.resize(static_cast<std::size_t>(corners));
    std::copy_n(straight_.data(), corners * 3, raw(path.corners[0]));
    path.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
    return corners > 0;
}

// The search stops on the polygon whose entry point came nearest; a polygon beside it may come nearer (tile
// edges cut the floor into strips), so the search walks on to neighbours while they do.
std::uint32_t NavMesh::nearestReachable(glm::vec3 to, const dtQueryFilter& filter, std::uint32_t best,
                                        glm::vec3& goal) {
    const dtNavMesh& mesh = tiles_->mesh();
    query_->closestPointOnPoly(best, raw(to), raw(goal), nullptr);
    float bestDistance = glm::distance(goal, to);
    for (int step = 0; step < kMaxPathPolys; ++step) {
        const dtMeshTile* tile = nullptr;
        const dtPoly* poly = nullptr;
        mesh.getTileAndPolyByRefUnsafe(best, &tile, &poly);
        dtPolyRef next = 0;
        for (unsigned int i = poly->firstLink; i != DT_NULL_LINK; i = tile->links[i].next) {
            const dtPolyRef ref = tile->links[i].ref;
            const dtMeshTile* nt = nullptr;
            const dtPoly* np = nullptr;
            if (ref == 0 || dtStatusFailed(mesh.getTileAndPolyByRef(ref, &nt, &np)) ||
                (np->flags & filter.getIncludeFlags()) == 0 || (np->flags & filter.getExcludeFlags()) != 0) {
                continue;
            }
            glm::vec3 p(0.f);
            query_->closestPointOnPoly(ref, raw(to), raw(p), nullptr);
            const float d = glm::distance(p, to);
            if (d < bestDistance - kNearer) {
                bestDistance = d;
                goal = p;
                next = ref;
            }
        }
        if (next == 0) {
            break;
        }
        best = next;
    }
    return best;
}

bool NavMesh::calculatePath(glm::vec3 from, glm::vec3 to, NavPath& path, int areaMask) {
    Placement start;
    if (!nearest(from, pathEndExtents(), start, areaMask)) {
        path.clear();
        return false;
    }
    return findCorners(start, to, path, areaMask);
}

bool NavMesh::moveAlong(const Placement& from, glm::vec3 to, Placement& out) {
    if (!tiles_ || !tiles_->mesh().isValidPolyRef(from.poly)) {
        return false;
    }
    dtPolyRef visited[kMaxMoveVisited];
    int count = 0;
    glm::vec3 result(0.f);
    if (dtStatusFailed(query_->moveAlongSurface(from.poly, raw(from.position), raw(to), &filterFor(AllAreas),
                                                raw(result), visited, &count, kMaxMoveVisited)) ||
        count == 0) {
        return false;
    }
    out.poly = visited[count - 1];
    float h = result.y;
    if (dtStatusSucceed(query_->getPolyHeight(out.poly, raw(result), &h))) {
        result.y = h;
    }
    out.position = result;
    return true;
}

// ---------------------------------------------------------------- agents

void NavMesh::addAgent(NavAgent& agent) {
    removeAgent(agent);
    agents_.emplace_back(&agent);
}

void NavMesh::removeAgent(NavAgent& agent) {
    std::erase_if(agents_, [&](const Ref<NavAgent>& a) { return a.get() == &agent || !a; });
}

void NavMesh::afterUpdate() {
    const float dt = world_.time().deltaTime();
    if (agents_.empty() || dt <= 0.f) {
        return;
    }
    ready();
    prepareCrowd();
    for (std::size_t i = 0; i < agents_.size(); ++i) {
        if (NavAgent* a = agents_[i].get()) {
            a->beginStep(*this, dt);
        }
    }
    if (crowd_ && crowdBuild_ == builds_) {
        crowd_->update(dt, nullptr);
    }
    for (std::size_t i = 0; i < agents_.size(); ++i) {
        if (NavAgent* a = agents_[i].get()) {
            a->endStep(*this, dt);
        }
    }
}

// ---------------------------------------------------------------- crowd

// A new crowd for a new mesh, or a larger one when more agents joined than it holds; agents join it again.
void NavMesh::prepareCrowd() {
    if (!tiles_ || (crowd_ && crowdBuild_ == builds_ && crowdAgents_.size() >= agents_.size())) {
        return;
    }
    std::size_t capacity = std::max(kMinCrowd, crowdAgents_.size());
    while (capacity < agents_.size()) {
        capacity *= 2;
    }
    ++crowdEpoch_;
    crowdBuild_ = builds_;
    crowd_.reset(dtAllocCrowd());
    if (!crowd_ ||
        !crowd_->init(static_cast<int>(capacity), std::max(shape_.radius, 0.05f), &tiles_->mesh())) {
        logError("NavMesh: the Detour crowd could not start; agents do not keep apart");
        crowd_.reset();
        crowdAgents_.clear();
        return;
    }
    // Few samples: agents only steer around each other, the path already goes around walls.
    dtObstacleAvoidanceParams avoid = *crowd_->getObstacleAvoidanceParams(0);
    avoid.adaptiveDivs = 5;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 1;
    crowd_->setObstacleAvoidanceParams(0, &avoid);
    crowdAgents_.assign(capacity, Ref<NavAgent>());
}

bool NavMesh::inCrowd(const CrowdSlot& slot) const {
    return crowd_ && slot.index >= 0 && slot.epoch == crowdEpoch_;
}

NavMesh::CrowdSlot NavMesh::joinCrowd(NavAgent& agent, const Placement& at) {
    if (!crowd_ || crowdBuild_ != builds_) {
        return {};
    }
    const float radius = std::max(shape_.radius, 0.05f);
    dtCrowdAgentParams params{};
    params.radius = radius;
    params.height = shape_.height;
    params.maxAcceleration = kCrowdAcceleration;
    params.collisionQueryRange = radius * kNeighbourRadii;
    params.pathOptimizationRange = radius * 30.f;
    params.separationWeight = 1.f;
    params.updateFlags = 0;
    const int index = crowd_->addAgent(raw(at.position), &params);
    if (index < 0) {
        return {};
    }
    crowdAgents_[static_cast<std::size_t>(index)] = Ref<NavAgent>(&agent);
    return {index, crowdEpoch_};
}

void NavMesh::leaveCrowd(CrowdSlot& slot) {
    if (inCrowd(slot)) {
        crowd_->removeAgent(slot.index);
        crowdAgents_[static_cast<std::size_t>(slot.index)] = Ref<NavAgent>();
    }
    slot = {};
}

// A standing agent is left out of the crowd's moves (nothing pushes it) but stays in its neighbour grid, so
// walkers go around it. Walkers steer around each other only with others near (alone, the crowd's velocity
// sampling would bend a straight walk) and not when others already rest at their end, where steering around
// them would circle them for ever: they walk up to them, are pushed aside and come to rest.
void NavMesh::steer(const CrowdSlot& slot, const Placement& at, glm::vec3 velocity, EndCrowd others) {
    if (!inCrowd(slot)) {
        return;
    }
    dtCrowdAgent* ag = crowd_->getEditableAgent(slot.index);
    ag->corridor.reset(at.poly, raw(at.position));
    dtVcopy(ag->npos, raw(at.position));
    const float speed = glm::length(velocity);
    const bool walking = speed > 0.f;
    ag->state = walking ? DT_CROWDAGENT_STATE_WALKING : DT_CROWDAGENT_STATE_INVALID;
    ag->params.maxSpeed = speed;
    const bool avoid = walking && ag->nneis > 0 && others == EndCrowd::None;
    ag->params.updateFlags = avoid ? DT_CROWD_OBSTACLE_AVOIDANCE : 0;
    if (!walking) {
        dtVset(ag->vel, 0.f, 0.f, 0.f);
        dtVset(ag->dvel, 0.f, 0.f, 0.f);
        dtVset(ag->nvel, 0.f, 0.f, 0.f);
    }
    crowd_->requestMoveVelocity(slot.index, raw(velocity));
}

bool NavMesh::crowdPlace(const CrowdSlot& slot, Placement& out) const {
    if (!inCrowd(slot) || crowdBuild_ != builds_) {
        return false;
    }
    const dtCrowdAgent* ag = crowd_->getAgent(slot.index);
    if (ag->state != DT_CROWDAGENT_STATE_WALKING || ag->corridor.getFirstPoly() == 0) {
        return false;
    }
    out.poly = ag->corridor.getFirstPoly();
    out.position = vec(ag->npos);
    return true;
}

NavMesh::EndCrowd NavMesh::othersAtEnd(const CrowdSlot& slot, glm::vec3 pos, glm::vec3 end) const {
    EndCrowd found = EndCrowd::None;
    if (!inCrowd(slot)) {
        return found;
    }
    const dtCrowdAgent* ag = crowd_->getAgent(slot.index);
    const float touch = 2.f * ag->params.radius + kTouchSlack;
    const float mine = flatDistance(pos, end);
    for (int j = 0; j < ag->nneis; ++j) {
        const int index = ag->neis[j].idx;
        const NavAgent* other = crowdAgents_[static_cast<std::size_t>(index)].get();
        const glm::vec3 at = vec(crowd_->getAgent(index)->npos);
        if (!other || other == crowdAgents_[static_cast<std::size_t>(slot.index)].get() ||
            !holdsEnd(*other, at, end, touch)) {
            continue;
        }
        found = EndCrowd::Near;
        if (flatDistance(pos, at) <= touch && flatDistance(at, end) < mine) {
            return EndCrowd::Touching;
        }
    }
    return found;
}

} // namespace eng
