// Joints between rigid bodies: each becomes a Bullet constraint once both of its bodies are in the world, and
// goes again when either leaves it, so no constraint ever holds a body Bullet no longer steps.
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Joint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <glm/gtx/quaternion.hpp>

namespace eng {

namespace {

// Bullet's hinge turns about its frame's z axis, its cone-twist twists about x.
glm::vec3 frameAxisOf(Joint::Kind kind) {
    return kind == Joint::Kind::Hinge ? glm::vec3(0.f, 0.f, 1.f) : glm::vec3(1.f, 0.f, 0.f);
}

} // namespace

int Physics::Impl::addJoint(Joint& j) {
    if (j.slot.index >= 0 && static_cast<std::size_t>(j.slot.index) < joints.size() &&
        joints[static_cast<std::size_t>(j.slot.index)].joint == &j) {
        return j.slot.index;
    }
    int s = -1;
    if (!freeJoints.empty()) {
        s = freeJoints.back();
        freeJoints.pop_back();
    } else {
        joints.emplace_back();
        s = static_cast<int>(joints.size()) - 1;
    }
    JointEntry& je = joints[static_cast<std::size_t>(s)];
    je = JointEntry{};
    je.joint = &j;
    je.ref = Ref<Joint>(&j);
    j.slot.index = s;
    ++liveJoints;
    return s;
}

void Physics::Impl::removeJoint(Joint& j) {
    const int s = j.slot.index;
    if (s < 0 || static_cast<std::size_t>(s) >= joints.size() ||
        joints[static_cast<std::size_t>(s)].joint != &j) {
        return;
    }
    JointEntry& je = joints[static_cast<std::size_t>(s)];
    unlink(je);
    je = JointEntry{};
    j.slot.index = -1;
    freeJoints.push_back(s);
    --liveJoints;
}

void Physics::Impl::unlink(JointEntry& je) {
    if (je.constraint) {
        dyn.removeConstraint(je.constraint.get());
        je.constraint.reset();
    }
    je.a = je.b = -1;
}

void Physics::Impl::unlinkJointsOf(int body) {
    for (JointEntry& je : joints) {
        if (je.constraint && (je.a == body || je.b == body)) {
            unlink(je);
        }
    }
}

// The constraint stands while both bodies are the ones it was made for, in the world, with the same centres.
bool Physics::Impl::jointHolds(const JointEntry& je) const {
    const BodyEntry& a = bodies[static_cast<std::size_t>(je.a)];
    const BodyEntry& b = bodies[static_cast<std::size_t>(je.b)];
    const Rigidbody* connected = je.joint->connectedBody.get();
    return a.rb && b.rb && a.inWorld && b.inWorld && b.rb == connected && a.com == je.comA &&
           b.com == je.comB;
}

// Each step, before Bullet's: constraints whose bodies left the world go, pending joints get theirs.
void Physics::Impl::linkJoints() {
    for (JointEntry& je : joints) {
        if (!je.joint) {
            continue;
        }
        if (je.constraint) {
            if (jointHolds(je)) {
                continue;
            }
            unlink(je);
        }
        Joint& j = *je.joint;
        const Rigidbody* own = j.getComponent<Rigidbody>();
        const Rigidbody* other = j.connectedBody.get();
        BodyEntry* a = own ? bodyOf(*own) : nullptr;
        BodyEntry* b = other ? bodyOf(*other) : nullptr;
        if (!a || !b || a == b || !a->inWorld || !b->inWorld) {
            continue;
        }
        makeConstraint(je, *a, *b);
    }
}

void Physics::Impl::makeConstraint(JointEntry& je, BodyEntry& a, BodyEntry& b) {
    const Joint& j = *je.joint;
    const Transform& t = j.transform();
    glm::vec3 axis = t.transformDirection(j.axis);
    axis = glm::length(axis) > 1e-6f ? glm::normalize(axis) : frameAxisOf(j.jointKind());
    const btTransform frame =
        bt::pose(t.transformPoint(j.pivot), glm::rotation(frameAxisOf(j.jointKind()), axis));
    const btTransform inA = a.body->getWorldTransform().inverse() * frame;
    const btTransform inB = b.body->getWorldTransform().inverse() * frame;
    if (j.jointKind() == Joint::Kind::Hinge) {
        const auto& h = static_cast<const HingeJoint&>(j);
        auto hinge = std::make_unique<btHingeConstraint>(*a.body, *b.body, inA, inB);
        hinge->setLimit(glm::radians(h.minAngle), glm::radians(h.maxAngle));
        je.constraint = std::move(hinge);
    } else {
        const auto& c = static_cast<const ConeTwistJoint&>(j);
        auto cone = std::make_unique<btConeTwistConstraint>(*a.body, *b.body, inA, inB);
        cone->setLimit(glm::radians(c.swingSpan1), glm::radians(c.swingSpan2), glm::radians(c.twistSpan));
        je.constraint = std::move(cone);
    }
    je.a = a.rb->slot.index;
    je.b = b.rb->slot.index;
    je.comA = a.com;
    je.comB = b.com;
    dyn.addConstraint(je.constraint.get(), true);
    a.body->activate(true);
    b.body->activate(true);
}

} // namespace eng
