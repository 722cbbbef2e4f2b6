/*
 * Lets a hanging body go on the first damage or collision. Both paths end in fall, which uses the
 * body's gravity flag as its only record of whether the drop has begun.
 */
#include "props/AppleFall.h"

#include "platform/audio/AudioSource.h"
#include "platform/log/Log.h"
#include "platform/physics/Rigidbody.h"
#include "props/PropKit.h"

namespace {
constexpr float kLowPitchShare = 0.75f;
}

void AppleFall::bindMethods(eng::MethodTable<AppleFall>& t) {
    ENG_BIND(t, ApplyDamage);
}

void AppleFall::start() {
    myTransform = &gameObject();
}

void AppleFall::ApplyDamage(float damage) {
    (void)damage;
    fall();
}

void AppleFall::onCollisionEnter(const eng::Collision& c) {
    (void)c;
    fall();
}

void AppleFall::fall() {
    auto* body = getComponent<eng::Rigidbody>();
    ENG_FAIL_IF(!body, "AppleFall on '{}': no rigid body to drop", name());
    // Landing is a collision too, so without this check the sound would play again on each
    // contact.
    if (body->useGravity) {
        return; // already falling
    }
    if (auto* sound = getComponent<eng::AudioSource>()) {
        props::playAtRandomPitch(*sound, kLowPitchShare);
    }
    body->useGravity = true;
    // A body that has hung still may be asleep, and a sleeping body would not start to move.
    body->wakeUp();
}
