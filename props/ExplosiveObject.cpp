#include "props/ExplosiveObject.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/math/Random.h"
#include "platform/physics/Collider.h"
#include "platform/render/Renderer.h"
#include "props/ExplosionBlast.h"
#include "props/PropKit.h"

namespace {
constexpr float kLowPitchShare = 0.75f;
constexpr double kSoundCheckPeriod = 0.2;
} // namespace

void ExplosiveObject::bindMethods(eng::MethodTable<ExplosiveObject>& t) {
    ENG_BIND(t, ApplyDamage);
    ENG_BIND(t, ResetExplosiveObject);
    ENG_BIND(t, Detonate);
    ENG_BIND(t, DetectDestroyed);
}

void ExplosiveObject::start() {
    WeaponEffectsComponent = props::playerWeaponEffects(world());
    myTransform = &gameObject();
    initialHitPoints = hitPoints;
    aSource = getComponent<eng::AudioSource>();
    if (PickupsObjects) {
        pickupsHome_ = &gameObject();
        pickupsLocalPos_ = PickupsObjects->transform().localPosition();
        pickupsLocalRot_ = PickupsObjects->transform().localRotation();
    }
}

void ExplosiveObject::ApplyDamage(float damage) {
    hitPoints -= damage;
    if (!detonated && hitPoints <= 0.f) {
        detonated = true;
        startRoutine(&ExplosiveObject::Detonate);
    }
}

eng::Routine ExplosiveObject::Detonate() {
    if (Tyres) {
        Tyres->setActive(false);
    }
    dropPickup();
    if (auto* own = getComponent<eng::Collider>()) {
        own->setEnabled(false);
    }
    co_await eng::waitSeconds(damageDelay);
    explode();
    blast();
    startRoutine(&ExplosiveObject::DetectDestroyed);
}

// One pick-up, chosen at random among the holder's children, is left lying where the barrel stood.
void ExplosiveObject::dropPickup() {
    eng::GameObject* holder = PickupsObjects.get();
    if (!holder || holder->children().empty()) {
        return;
    }
    const auto& choices = holder->children();
    const int pick = world().random().range(0, static_cast<int>(choices.size()));
    choices[static_cast<std::size_t>(pick)]->setActive(true);
    holder->transform().setParent(nullptr);
}

void ExplosiveObject::explode() {
    if (WeaponEffectsComponent) {
        WeaponEffectsComponent->ExplosionEffect(transform().position());
    }
    if (auto* mesh = getComponent<eng::MeshRenderer>()) {
        mesh->setEnabled(false);
    }
    if (aSource) {
        props::playAtRandomPitch(*aSource, kLowPitchShare);
    }
    audioPlayed = true; // without a source there is no sound to wait for
}

eng::Routine ExplosiveObject::DetectDestroyed() {
    while (!audioPlayed || (aSource && aSource->isPlaying())) {
        co_await eng::waitSeconds(kSoundCheckPeriod);
    }
    finish();
}

void ExplosiveObject::finish() {
    if (objectPoolIndex != 0) {
        ResetExplosiveObject();
        WeaponObjectPool* pool = world().findObjectOfType<WeaponObjectPool>();
        ENG_FAIL_IF(!pool, "ExplosiveObject on '{}': no object pool to go back to (entry {})", name(),
                    objectPoolIndex);
        pool->RecyclePooledObj(objectPoolIndex, gameObject());
        return;
    }
    props::releaseDebris(gameObject());
    world().destroy(gameObject());
}

// Back to intact for its next turn out of the pool: also what the detonation took away (its collider, its
// tyres, its pick-up holder), or a recycled barrel could never be hit again.
void ExplosiveObject::ResetExplosiveObject() {
    hitPoints = initialHitPoints;
    detonated = false;
    audioPlayed = false;
    if (auto* mesh = getComponent<eng::MeshRenderer>()) {
        mesh->setEnabled(true);
    }
    if (auto* own = getComponent<eng::Collider>()) {
        own->setEnabled(true);
    }
    if (Tyres) {
        Tyres->setActive(true);
    }
    eng::GameObject* holder = PickupsObjects.get();
    if (!holder || !pickupsHome_) {
        return;
    }
    holder->transform().setParent(&pickupsHome_->transform(), false);
    holder->transform().setLocalPosition(pickupsLocalPos_);
    holder->transform().setLocalRotation(pickupsLocalRot_);
    for (eng::GameObject* pickup : holder->children()) {
        pickup->setActive(false);
    }
}

// Every collider in reach that the barrel can see takes the falloff damage, and a loose body is thrown.
void ExplosiveObject::blast() {
    ExplosionBlast b;
    b.centre = transform().position();
    b.radius = radius;
    b.damage = explosionDamage;
    b.force = blastForce;
    b.blastMask = blastMask;
    b.source = &gameObject();
    b.attacker = &gameObject();
    b.apply(world()); // the own collider went off when the detonation started
}
