/*
 * Stores an object's pose relative to its parent and works out the world pose on demand. Setters
 * write the local fields and call changed(), which marks the cached world values below stale and
 * reports the move to the world. Reads of the matrices go through refresh(), which brings the
 * ancestors up to date first. World-space setters convert into the parent's space before storing.
 * setParent() also relinks the object tree and has the world re-evaluate dying and active flags.
 */
#include "platform/core/Transform.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/math/Mathf.h"

#include <glm/gtc/matrix_transform.hpp>

namespace eng {

void Transform::changed() {
    markStale();
    owner_->world().markMoved(*owner_);
}

void Transform::markStale() {
    // Stopping early is sound because refresh() cleans the ancestors before the object itself, so
    // a fresh object cannot sit below a stale one.
    if (stale_) {
        return;
    }
    stale_ = true;
    inverseStale_ = true;
    for (GameObject* c : owner_->children_) {
        c->transform_.markStale();
    }
}

// The same products the pose always had, parent first, so cached and fresh reads agree to the bit.
void Transform::refresh() const {
    if (!stale_) {
        return;
    }
    const glm::mat4 local = glm::translate(glm::mat4(1.f), localPosition_) * glm::mat4_cast(localRotation_) *
                            glm::scale(glm::mat4(1.f), localScale_);
    if (const Transform* p = parent()) {
        p->refresh();
        // Example: a parent at x = 10 with scale 2 and no rotation puts a child at local x = 3 at
        // world x = 10 + 2 * 3 = 16.
        world_ = p->world_ * local;
        worldRotation_ = p->worldRotation_ * localRotation_;
        // Multiplied per axis without regard to rotation, so below a rotated, unevenly scaled
        // parent it only approximates the matrix.
        worldScale_ = p->worldScale_ * localScale_;
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    stale_ = false;
    inverseStale_ = true;
}

glm::vec3 Transform::localEulerAngles() const {
    return math::toEuler(localRotation_);
}

void Transform::setLocalPosition(glm::vec3 p) {
    localPosition_ = p;
    changed();
}

void Transform::setLocalRotation(glm::quat q) {
    localRotation_ = glm::normalize(q);
    changed();
}

void Transform::setLocalScale(glm::vec3 s) {
    localScale_ = s;
    changed();
}

void Transform::setLocalEulerAngles(glm::vec3 degrees) {
    setLocalRotation(math::fromEuler(degrees));
}

Transform* Transform::parent() const {
    return owner_->parent_ ? &owner_->parent_->transform_ : nullptr;
}

glm::mat4 Transform::localToWorld() const {
    refresh();
    return world_;
}

glm::mat4 Transform::worldToLocal() const {
    refresh();
    if (inverseStale_) {
        inverse_ = glm::inverse(world_);
        inverseStale_ = false;
    }
    return inverse_;
}

glm::vec3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->transformPoint(localPosition_) : localPosition_;
}

glm::quat Transform::rotation() const {
    refresh();
    return worldRotation_;
}

glm::vec3 Transform::eulerAngles() const {
    return math::toEuler(rotation());
}

glm::vec3 Transform::lossyScale() const {
    refresh();
    return worldScale_;
}

void Transform::setPosition(glm::vec3 p) {
    const Transform* par = parent();
    setLocalPosition(par ? par->inverseTransformPoint(p) : p);
}

void Transform::setRotation(glm::quat q) {
    const Transform* par = parent();
    // Solves parent * local = q for local; the inverse has to stand on the left, as quaternion
    // products do not commute.
    setLocalRotation(par ? glm::inverse(par->rotation()) * q : q);
}

void Transform::setEulerAngles(glm::vec3 degrees) {
    setRotation(math::fromEuler(degrees));
}

void Transform::setPositionAndRotation(glm::vec3 p, glm::quat q) {
    setPosition(p);
    setRotation(q);
}

glm::vec3 Transform::forward() const {
    return rotation() * glm::vec3(0.f, 0.f, 1.f);
}
glm::vec3 Transform::right() const {
    return rotation() * glm::vec3(1.f, 0.f, 0.f);
}
glm::vec3 Transform::up() const {
    return rotation() * glm::vec3(0.f, 1.f, 0.f);
}

glm::vec3 Transform::transformPoint(glm::vec3 p) const {
    return glm::vec3(localToWorld() * glm::vec4(p, 1.f));
}

glm::vec3 Transform::inverseTransformPoint(glm::vec3 p) const {
    return glm::vec3(worldToLocal() * glm::vec4(p, 1.f));
}

glm::vec3 Transform::transformDirection(glm::vec3 d) const {
    return rotation() * d;
}

void Transform::translate(glm::vec3 delta, Space space) {
    // A Self delta is turned but not scaled: (0, 0, 1) moves one world unit along forward() even
    // at scale 2.
    setPosition(position() + (space == Space::Self ? transformDirection(delta) : delta));
}

void Transform::rotate(glm::vec3 eulerDegrees, Space space) {
    glm::quat r = math::fromEuler(eulerDegrees);
    if (space == Space::Self) {
        // The new turn on the right acts about the object's own axes; on the left, as below, about
        // the world's.
        setLocalRotation(localRotation_ * r);
    } else {
        setRotation(r * rotation());
    }
}

void Transform::rotateAround(glm::vec3 point, glm::vec3 axis, float degrees) {
    glm::quat r = math::angleAxis(degrees, axis);
    setPosition(point + r * (position() - point));
    setRotation(r * rotation());
}

void Transform::lookAt(glm::vec3 target, glm::vec3 worldUp) {
    glm::vec3 dir = target - position();
    // Within about 1e-6 units of the target there is no usable direction, and the rotation is
    // kept.
    if (glm::dot(dir, dir) < 1e-12f) {
        return;
    }
    setRotation(math::lookRotation(dir, worldUp));
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    GameObject* newParent = parent ? &parent->gameObject() : nullptr;
    GameObject* self = owner_;
    if (newParent == self->parent_) {
        return;
    }
    // Meeting this object on the way up from the new parent would close a loop in the tree, and
    // the recursive child walks would not end.
    for (GameObject* p = newParent; p; p = p->parent_) {
        ENG_FAIL_IF(p == self, "Transform: '{}' cannot become a child of its own descendant", self->name_);
    }
    glm::vec3 pos = position();
    glm::quat rot = rotation();
    glm::vec3 scale = lossyScale();
    if (self->parent_) {
        std::erase(self->parent_->children_, self);
    }
    self->parent_ = newParent;
    // The reads above left this object fresh; under a stale new parent that would break the rule
    // markStale() stops on.
    markStale();
    if (newParent) {
        newParent->children_.push_back(self);
        self->scene_ = newParent->scene_;
    }
    if (worldPositionStays) {
        setPosition(pos);
        setRotation(rot);
        glm::vec3 ps = newParent ? newParent->transform_.lossyScale() : glm::vec3(1.f);
        // World scale 2 under a parent scale of 4 gives local 0.5. On an axis where the parent has
        // scale 0 the world value is kept, avoiding a division by zero. changed() below covers
        // this direct write.
        localScale_ =
            glm::vec3(ps.x != 0.f ? scale.x / ps.x : scale.x, ps.y != 0.f ? scale.y / ps.y : scale.y,
                      ps.z != 0.f ? scale.z / ps.z : scale.z);
    }
    changed();
    self->world().refreshDying(*self);
    self->world().refreshSubtree(*self);
}

std::size_t Transform::childCount() const {
    return owner_->children_.size();
}

Transform* Transform::child(std::size_t i) const {
    return i < owner_->children_.size() ? &owner_->children_[i]->transform_ : nullptr;
}

Transform* Transform::find(std::string_view path) const {
    const GameObject* cur = owner_;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (GameObject* c : cur->children_) {
            if (c->name_ == part && !c->dying_) {
                next = c;
                break;
            }
        }
        if (!next) {
            return nullptr;
        }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    // An empty path does not leave the start object and yields null, not the object itself.
    return cur == owner_ ? nullptr : &const_cast<GameObject*>(cur)->transform_;
}

bool Transform::isChildOf(const Transform& other) const {
    // Starts at the object itself, so a transform counts as a child of itself.
    for (const GameObject* p = owner_; p; p = p->parent_) {
        if (p == other.owner_) {
            return true;
        }
    }
    return false;
}

} // namespace eng
