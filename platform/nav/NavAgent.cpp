#include "platform/nav/NavAgent.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// The object counts as moved by someone else past this (reading a position back through parents rounds).
constexpr float kMovedEpsilon = 1e-4f;

bool finite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

std::string show(glm::vec3 v) {
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z);
}

} // namespace

// ---------------------------------------------------------------- life cycle

void NavAgent::onEnable() {
    resetPath();
    needsPlace_ = true;
    offMeshWarned_ = false;
    bodyLooked_ = false;
    takeBody();
    world().system<NavMesh>().addAgent(*this);
}

void NavAgent::onDisable() {
    if (NavMesh* mesh = world().findSystem<NavMesh>()) {
        mesh->leaveCrowd(crowd_);
        mesh->removeAgent(*this);
    }
    releaseBody();
    resetPath();
    at_ = {};
    needsPlace_ = true;
}

// ---------------------------------------------------------------- the object's rigid body

// A dynamic body would fall between the agent's moves, building up speed it throws out on release.
void NavAgent::takeBody() {
    // A second call must stop here: it would record the kinematic flag set below as the body's
    // own.
    if (body_) {
        return;
    }
    Rigidbody* rb = gameObject().getComponent<Rigidbody>();
    if (!rb) {
        return;
    }
    body_ = Ref<Rigidbody>(rb);
    bodyWasKinematic_ = rb->isKinematic;
    rb->setVelocity(glm::vec3(0.f));
    rb->setAngularVelocity(glm::vec3(0.f));
    rb->isKinematic = true;
}

void NavAgent::releaseBody() {
    Rigidbody* rb = body_.get();
    body_ = Ref<Rigidbody>();
    if (!rb) {
        return;
    }
    rb->isKinematic = bodyWasKinematic_;
    rb->setVelocity(glm::vec3(0.f));
    rb->setAngularVelocity(glm::vec3(0.f));
}

// ---------------------------------------------------------------- placement

bool NavAgent::movedByOthers() const {
    return math::sqrMagnitude(transform().position() - written_) > kMovedEpsilon * kMovedEpsilon;
}

// Finds the agent's place again after a rebuild, a move by someone else or a fresh enable. A path in progress
// is planned again from the new place.
bool NavAgent::ensurePlaced(NavMesh& mesh) {
    mesh.hasMesh(); // a pending rebuild happens first, so the generation below is current
    // Nothing has changed since the last search, so its outcome stands, even a failed one: poly 0
    // means off the mesh, and the search is not repeated each frame.
    if (!needsPlace_ && placedGeneration_ == mesh.generation() && !movedByOthers()) {
        return at_.poly != 0;
    }
    if (!place(mesh)) {
        resetPath();
        return false;
    }
    // If planning from the new place fails, the agent still counts as placed but has no path.
    if (hasPath_ && !plan(mesh, requested_)) {
        resetPath();
    }
    return true;
}

bool NavAgent::place(NavMesh& mesh) {
    needsPlace_ = false;
    const bool found = mesh.nearest(transform().position(), mesh.placementExtents(), at_);
    placedGeneration_ = mesh.generation();
    if (!found) {
        at_ = {};
        // Recording the spot lets ensurePlaced skip further searches until the object moves or the
        // mesh is rebuilt; clearing the flag allows one warning for this spot.
        written_ = transform().position();
        offMeshWarned_ = false;
        return false;
    }
    writeTransform();
    return true;
}

bool NavAgent::isOnNavMesh() {
    // May move the object, as a pending search snaps it to the mesh.
    return isActiveAndEnabled() && ensurePlaced(world().system<NavMesh>());
}

bool NavAgent::warp(glm::vec3 position) {
    if (!isActiveAndEnabled() || !finite(position)) {
        logWarningF("NavAgent '{}': warp to {} needs an active, enabled agent and a finite point", name(),
                    show(position));
        return false;
    }
    NavMesh& mesh = world().system<NavMesh>();
    NavMesh::Placement to;
    // Searched into a local, so a miss leaves the place, path and transform as they were.
    if (!mesh.nearest(position, mesh.placementExtents(), to)) {
        logWarningF("NavAgent '{}': no navigation mesh near {}; warp ignored", name(), show(position));
        return false;
    }
    at_ = to;
    placedGeneration_ = mesh.generation();
    needsPlace_ = false;
    resetPath();
    writeTransform();
    return true;
}

namespace {
constexpr float kHeldBackShare = 0.25f; // of the step it meant to walk
constexpr float kHeldBackReplan = 0.5f; // seconds held back before a new plan
} // namespace

// ---------------------------------------------------------------- paths

bool NavAgent::setDestination(glm::vec3 target) {
    if (!isActiveAndEnabled() || !finite(target)) {
        logWarningF("NavAgent '{}': setDestination {} needs an active, enabled agent and a finite point",
                    name(), show(target));
        return false;
    }
    NavMesh& mesh = world().system<NavMesh>();
    if (!ensurePlaced(mesh)) {
        logWarningF("NavAgent '{}': not on a navigation mesh at {}; setDestination {} ignored", name(),
                    show(transform().position()), show(target));
        return false;
    }
    return plan(mesh, target);
}

// Logs a destination it cannot reach once, until a good one comes; agents chasing a moving point ask every
// frame.
bool NavAgent::plan(NavMesh& mesh, glm::vec3 target) {
    // Room for the longest path once, so no later walk grows a list.
    constexpr auto kMostCorners = static_cast<std::size_t>(NavMesh::kMaxPathPolys);
    if (tail_.capacity() < kMostCorners) {
        corners_.reserve(kMostCorners);
        planned_.corners.reserve(kMostCorners);
        tail_.reserve(kMostCorners);
    }
    if (!mesh.findCorners(at_, target, planned_)) {
        if (!targetWarned_) {
            logWarningF("NavAgent '{}': no navigation mesh near the destination {}; the path is unchanged",
                        name(), show(target));
            targetWarned_ = true;
        }
        return false;
    }
    const bool partial = planned_.status == NavPathStatus::Partial;
    if (partial && !targetWarned_) {
        logWarningF("NavAgent '{}': destination {} cannot be reached; heading for the nearest point {}",
                    name(), show(target), show(planned_.corners.back()));
    }
    targetWarned_ = partial;
    adoptPath(target);
    return true;
}

void NavAgent::adoptPath(glm::vec3 target) {
    std::swap(corners_, planned_.corners);
    status_ = planned_.status;
    atEnd_ = false; // judged again at the next step
    tail_.assign(corners_.size(), 0.f);
    // tail_[i] is the length from corner i to the end, summed from the back: legs of 3 and 4 give
    // {7, 4, 0}. remainingDistance then adds just the leg to the next corner.
    for (std::size_t i = corners_.size(); i-- > 1;) {
        tail_[i - 1] = tail_[i] + glm::distance(corners_[i - 1], corners_[i]);
    }
    // Corner 0 is taken as the start, so walking aims for corner 1; an empty path leaves next_ at
    // 0.
    next_ = std::min<std::size_t>(1, corners_.size());
    requested_ = target;
    hasPath_ = true;
}

void NavAgent::resetPath() {
    corners_.clear();
    tail_.clear();
    next_ = 0;
    hasPath_ = false;
    atEnd_ = false;
    halt();
}

float NavAgent::remainingDistance() const {
    if (!hasPath_ || next_ >= corners_.size()) {
        return 0.f;
    }
    return glm::distance(at_.position, corners_[next_]) + tail_[next_];
}

void NavAgent::setStopped(bool stopped) {
    stopped_ = stopped;
    // The path is kept, so a later setStopped(false) resumes it, speeding up again from rest.
    if (stopped) {
        halt();
    }
}

void NavAgent::setVelocity(glm::vec3 v) {
    velocity_ = v;
    currentSpeed_ = math::magnitude(v);
}

void NavAgent::halt() {
    currentSpeed_ = 0.f;
    velocity_ = glm::vec3(0.f);
    desired_ = glm::vec3(0.f);
}

// ---------------------------------------------------------------- movement

void NavAgent::beginStep(NavMesh& mesh, float dt) {
    walking_ = false;
    // onEnable has looked already; this one further look catches a Rigidbody added to the object
    // since then.
    if (!bodyLooked_) {
        bodyLooked_ = true;
        takeBody();
    }
    if (!ensurePlaced(mesh)) {
        if (!offMeshWarned_) {
            logWarningF("NavAgent '{}': no navigation mesh near {}; the agent stays off the mesh", name(),
                        show(transform().position()));
            offMeshWarned_ = true;
        }
        mesh.leaveCrowd(crowd_);
        halt();
        return;
    }
    if (!mesh.inCrowd(crowd_)) {
        crowd_ = mesh.joinCrowd(*this, at_);
    }
    // How far the agent may still walk: 5 left with a stoppingDistance of 2 gives 3. At zero or
    // less it has arrived, and it also counts as arrived when othersAtEnd reports Touching.
    const float room = remainingDistance() - stoppingDistance;
    const NavMesh::EndCrowd others =
        hasPath_ ? mesh.othersAtEnd(crowd_, at_.position, corners_.back()) : NavMesh::EndCrowd::None;
    atEnd_ = hasPath_ && (room <= 0.f || others == NavMesh::EndCrowd::Touching);
    if (!hasPath_ || stopped_ || atEnd_) {
        halt();
        mesh.steer(crowd_, at_, glm::vec3(0.f), others);
        return;
    }
    from_ = at_.position;
    // Taken before advance, which moves next_ past the corners it reaches.
    desired_ = math::safeNormalize(corners_[next_] - from_) * speed;
    currentSpeed_ = math::moveTowards(currentSpeed_, speed, acceleration * dt);
    // Cutting at room ends the walk at the stopping distance. room is above zero here, since
    // atEnd_ returned earlier, and std::clamp needs an upper bound that is not below the lower.
    walkTo_ = advance(std::clamp(currentSpeed_ * dt, 0.f, room));
    walking_ = true;
    mesh.steer(crowd_, at_, (walkTo_ - from_) / dt, others);
}

// Outside the crowd (it could not take the agent) the walk goes straight over the mesh.
void NavAgent::endStep(NavMesh& mesh, float dt) {
    if (!walking_) {
        return;
    }
    walking_ = false;
    NavMesh::Placement moved;
    const bool placed =
        mesh.inCrowd(crowd_) ? mesh.crowdPlace(crowd_, moved) : mesh.moveAlong(at_, walkTo_, moved);
    if (!placed) {
        needsPlace_ = true;
        return;
    }
    const float wanted = glm::distance(walkTo_, from_);
    arrive(moved, dt);
    // Pushed off the straight line between its corners, an agent can press against the mesh's edge at a
    // corner for ever: held back long enough, it plans again from where it stands.
    const float made = wanted > 0.f ? glm::dot(at_.position - from_, walkTo_ - from_) / wanted : 0.f;
    if (wanted > 0.f && made < wanted * kHeldBackShare) {
        heldBack_ += dt;
    } else {
        heldBack_ = 0.f;
    }
    if (heldBack_ >= kHeldBackReplan) {
        heldBack_ = 0.f;
        plan(mesh, requested_);
    }
}

void NavAgent::arrive(const NavMesh::Placement& moved, float dt) {
    at_ = moved;
    // Measured from the ground really covered, which may differ from desired_ once the crowd has
    // had its say.
    velocity_ = (at_.position - from_) / dt;
    writeTransform();
    turn(dt);
}

// The point `travel` further along the corners; passes the corners it reaches.
glm::vec3 NavAgent::advance(float travel) {
    glm::vec3 p = at_.position;
    while (next_ < corners_.size()) {
        const float d = glm::distance(p, corners_[next_]);
        // With legs of 3 and 4, a travel of 5 passes the first corner and returns the point 2/4
        // along the second leg. A leg of length 0 is passed over, so the division does not meet d
        // = 0.
        if (travel < d) {
            return p + (corners_[next_] - p) * (travel / d);
        }
        travel -= d;
        p = corners_[next_];
        ++next_;
    }
    return p;
}

void NavAgent::writeTransform() {
    transform().setPosition(at_.position);
    // Read back rather than copied from at_, so that rounding through parent transforms does not
    // look like an outside move.
    written_ = transform().position();
}

void NavAgent::turn(float dt) {
    const glm::vec3 flat(velocity_.x, 0.f, velocity_.z);
    // The limit is a squared speed: below 0.001 units a second over the ground there is no clear
    // direction, so the facing is kept.
    if (!updateRotation || math::sqrMagnitude(flat) < 1e-6f) {
        return;
    }
    const glm::quat target = math::lookRotation(flat);
    transform().setRotation(math::rotateTowards(transform().rotation(), target, angularSpeed * dt));
}

} // namespace eng
