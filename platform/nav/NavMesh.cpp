#include "platform/nav/NavMesh.h"

#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavSettings.h"
#include "platform/physics/Collider.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace eng {

static_assert(sizeof(dtPolyRef) == sizeof(std::uint32_t), "agents keep Detour polygon ids as 32-bit values");

namespace {

constexpr int kMaxSearchNodes = 4096;
constexpr int kMaxPathPolys = 512;
constexpr int kMaxMoveVisited = 16;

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

} // namespace

void DetourQueryDeleter::operator()(dtNavMeshQuery* query) const {
    dtFreeNavMeshQuery(query);
}

NavMesh::NavMesh(World& world)
    : world_(world), query_(dtAllocNavMeshQuery()), filter_(std::make_unique<dtQueryFilter>()),
      polys_(kMaxPathPolys), straight_(kMaxPathPolys * 3) {}

NavMesh::~NavMesh() = default;

// ---------------------------------------------------------------- building

void NavMesh::rebuild() {
    dirty_ = false;
    ++generation_;
    mesh_.reset();
    readSettings();
    NavGeometry geometry;
    collectGeometry(geometry);
    mesh_ = NavMeshBuilder::build(geometry, shape_);
    if (!mesh_) {
        return;
    }
    if (dtStatusFailed(query_->init(mesh_.get(), kMaxSearchNodes))) {
        logError("NavMesh: the path query could not start; no navigation mesh");
        mesh_.reset();
        return;
    }
    logInfoF("NavMesh: built from {} triangles", geometry.triangleCount());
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

// Every collider marked for navigation, as its own box (spheres and capsules by their bounding boxes).
void NavMesh::collectGeometry(NavGeometry& geometry) const {
    for (Collider* c : world_.findObjectsOfType<Collider>(Include::Inactive)) {
        if (!feedsMesh(*c) || !c->enabled() || !activeChain(c->gameObject())) {
            continue;
        }
        const ShapePose pose = c->worldPose();
        const glm::mat4 frame = glm::translate(glm::mat4(1.f), pose.center) * glm::mat4_cast(pose.rotation);
        const auto kind =
            c->navArea == NavArea::Walkable ? NavGeometry::Kind::Walkable : NavGeometry::Kind::Obstacle;
        geometry.addBox(frame, glm::vec3(0.f), c->scaledDims().halfExtents * 2.f, kind);
    }
}

bool NavMesh::ready() {
    if (dirty_) {
        rebuild();
    }
    return mesh_ != nullptr;
}

bool NavMesh::hasMesh() {
    return ready();
}

void NavMesh::sceneLoaded(const char* name) {
    (void)name;
    rebuild();
}

void NavMesh::objectDestroyed(GameObject& obj) {
    for (const auto& c : obj.components()) {
        if (auto* col = dynamic_cast<const Collider*>(c.get()); col && feedsMesh(*col)) {
            dirty_ = true;
            return;
        }
    }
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
    mesh_->getPolyArea(ref, &area);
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
        query_->closestPointOnPoly(polys_[static_cast<std::size_t>(count - 1)], raw(to), raw(goal), nullptr);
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

bool NavMesh::calculatePath(glm::vec3 from, glm::vec3 to, NavPath& path, int areaMask) {
    Placement start;
    if (!nearest(from, pathEndExtents(), start, areaMask)) {
        path.clear();
        return false;
    }
    return findCorners(start, to, path, areaMask);
}

bool NavMesh::moveAlong(const Placement& from, glm::vec3 to, Placement& out) {
    if (!mesh_ || !mesh_->isValidPolyRef(from.poly)) {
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
    if (agents_.empty()) {
        return;
    }
    ready();
    const float dt = world_.time().deltaTime();
    for (std::size_t i = 0; i < agents_.size(); ++i) {
        if (NavAgent* a = agents_[i].get()) {
            a->step(*this, dt);
        }
    }
}

} // namespace eng
