/*
 * Counts damage down to a single shatter, then waits for the burst to die out before the object is
 * destroyed. The object is hidden first and not destroyed at once, because the particle system and
 * the sound source sit on it.
 */
#include "props/BreakableObject.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "props/PropKit.h"

namespace {
constexpr float kLowPitchShare = 0.95f;
constexpr double kCheckPeriod = 0.1;
} // namespace

void BreakableObject::bindMethods(eng::MethodTable<BreakableObject>& t) {
    ENG_BIND(t, ApplyDamage);
    ENG_BIND(t, DetectBroken);
}

void BreakableObject::start() {
    breakParticles = getComponent<eng::ParticleSystem>();
    myTransform = &gameObject();
}

void BreakableObject::ApplyDamage(float damage) {
    hitPoints -= damage;
    // Hit points keep falling after the break, so broken is what prevents a second burst. From
    // 150, hits of 100 and 60 leave 50 and then -10, which shatters it; a third hit only lowers
    // the number.
    if (hitPoints <= 0.f && !broken) {
        shatter();
    }
}

void BreakableObject::shatter() {
    if (eng::ParticleSystem* burst = breakParticles.get()) {
        // The emission rate serves as the size of the burst: a rate of 30 emits 30 particles at
        // once.
        burst->emit(eng::math::roundToInt(burst->emission.rateOverTime));
    }
    if (auto* sound = getComponent<eng::AudioSource>()) {
        props::playAtRandomPitch(*sound, kLowPitchShare);
    }
    if (auto* mesh = getComponent<eng::MeshRenderer>()) {
        mesh->setEnabled(false);
    }
    if (auto* box = getComponent<eng::BoxCollider>()) {
        box->setEnabled(false);
    }
    // Must be set before the routine starts, since its loop runs only while this is true.
    broken = true;
    startRoutine(&BreakableObject::DetectBroken);
}

eng::Routine BreakableObject::DetectBroken() {
    while (broken) {
        // Done on every pass and ahead of the destroy, so that what is stuck to the prop is not
        // destroyed along with it.
        props::releaseDebris(gameObject());
        if (breakParticles && breakParticles->particleCount() == 0) {
            world().destroy(gameObject());
            co_return;
        }
        co_await eng::waitSeconds(kCheckPeriod);
    }
}
