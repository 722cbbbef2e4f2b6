/*
 * Runs a mine from placement to removal. One class plays two parts, split by isRadiusCollider: the
 * mine itself settles on the ground, takes hits and explodes, while the copy on its child passes a
 * step up to it. Both ways in start Detonate and DetectDestroyed on the mine side by side; the
 * second waits for audioPlayed and the end of the sound before it removes the object.
 */
#include "props/MineExplosion.h"

#include "flow/LayersAndTags.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/math/Random.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderer.h"
#include "props/ExplosionBlast.h"
#include "props/PropKit.h"

#include <glm/gtx/quaternion.hpp>

namespace {
constexpr float kLowPitchShare = 0.75f;
constexpr double kSoundCheckPeriod = 0.5;
constexpr float kGroundRay = 2.f;
constexpr float kReachShare = 1.5f;
} // namespace

void MineExplosion::bindMethods(eng::MethodTable<MineExplosion>& t) {
    ENG_BIND(t, ApplyDamage);
    ENG_BIND(t, Detonate);
    ENG_BIND(t, DetectDestroyed);
}

void MineExplosion::start() {
    WeaponEffectsComponent = props::playerWeaponEffects(world());
    myTransform = &gameObject();
    // The radius copy stops here, or it would turn and move itself apart from its mine and roll
    // for its own removal.
    if (isRadiusCollider) {
        return;
    }
    if (auto* sphere = gameObject().getComponentInChildren<eng::SphereCollider>(eng::Include::Inactive)) {
        radius = sphere->radius;
    }
    alignToGround();
    // The roll decides whether this mine stays: with a chance of 0.25, a roll of 0.4 removes it.
    if (world().random().value() > randomSpawnChance) {
        world().destroy(gameObject());
    }
}

// Sits on the ground below it, its up axis along the ground's normal.
void MineExplosion::alignToGround() {
    eng::Transform& t = transform();
    if (!world().system<eng::Physics>().raycast(t.position(), -t.up(), kGroundRay, hit, initPosMask)) {
        return;
    }
    // The turn from the old up axis to the normal is applied on top of the present rotation, so
    // the mine tilts but keeps its heading.
    t.setRotation(glm::rotation(t.up(), hit.normal) * t.rotation());
    t.setPosition(hit.point);
}

void MineExplosion::ApplyDamage(float damage) {
    (void)damage; // any shot sets it off
    if (isRadiusCollider || detonated) {
        return;
    }
    detonated = true;
    // The radius copy tests its own detonated flag, not this one, so its sphere is switched off to
    // keep a later step from starting both routines again.
    if (auto* sphere = gameObject().getComponentInChildren<eng::SphereCollider>(eng::Include::Inactive)) {
        sphere->setEnabled(false);
    }
    startRoutine(&MineExplosion::Detonate);
    startRoutine(&MineExplosion::DetectDestroyed);
}

MineExplosion* MineExplosion::parentMine() const {
    const eng::GameObject* up = gameObject().parent();
    return up ? up->getComponent<MineExplosion>() : nullptr;
}

// The radius child: what steps in sets the mine off. A stepped-on mine is removed after its sound as a shot
// one is, or it would lie there spent for the rest of the level.
void MineExplosion::onTriggerEnter(eng::Collider& other) {
    if (!isRadiusCollider || detonated || other.isTrigger) {
        return;
    }
    const int layer = other.gameObject().layer();
    // The player and NPC bodies count by layer alone; anything else needs a rigid body, so fixed
    // scenery does not set the mine off.
    if (layer != layers::Player && layer != layers::NpcBody && !other.attachedRigidbody()) {
        return;
    }
    detonated = true;
    if (auto* own = getComponent<eng::Collider>()) {
        own->setEnabled(false);
    }
    MineExplosion* mine = parentMine();
    ENG_FAIL_IF(!mine, "MineExplosion on '{}': a radius collider with no mine above it", name());
    // Set before the routine starts, because Detonate reads it first to choose its order;
    // detonated makes ApplyDamage ignore a shot during the beep.
    mine->triggered = true;
    mine->detonated = true;
    mine->startRoutine(&MineExplosion::Detonate);
    mine->startRoutine(&MineExplosion::DetectDestroyed);
}

eng::Routine MineExplosion::Detonate() {
    // The delay falls in a different place for each cause. With 0.2 s, a stepped-on mine beeps,
    // then shows its explosion and does its damage together at 0.2; a shot one explodes at 0 and
    // does its damage at 0.2.
    if (triggered) {
        auto* source = getComponent<eng::AudioSource>();
        if (source && beepFx) {
            source->playOneShot(beepFx);
        }
        co_await eng::waitSeconds(damageDelay);
    }
    explode();
    if (!triggered) {
        co_await eng::waitSeconds(damageDelay);
    }
    blast();
}

void MineExplosion::explode() {
    if (WeaponEffectsComponent) {
        WeaponEffectsComponent->ExplosionEffect(transform().position());
    }
    if (auto* mesh = getComponent<eng::MeshRenderer>()) {
        mesh->setEnabled(false);
    }
    if (auto* source = getComponent<eng::AudioSource>()) {
        source->setClip(explosionFX);
        props::playAtRandomPitch(*source, kLowPitchShare);
    }
    audioPlayed = true; // without a source there is no sound to wait for
}

// Everything in reach with a clear line to the mine takes the full damage, the player too.
void MineExplosion::blast() {
    ExplosionBlast b;
    b.centre = transform().position();
    b.radius = radius;
    // A radius of 2 gives a search radius of 3.
    b.searchRadius = kReachShare * radius;
    b.damage = explosionDamage;
    b.falloff = false;
    b.force = blastForce;
    b.blastMask = blastMask;
    b.sightMask = blastMask;
    b.hurtPlayer = true;
    b.hurtHitBoxes = false;
    b.source = &gameObject();
    b.sightTarget = getComponent<eng::BoxCollider>();
    // The box is handed over as the sight target, so it stays enabled until apply has returned.
    if (b.apply(world()) > 0) {
        if (auto* box = getComponent<eng::BoxCollider>()) {
            box->setEnabled(false);
        }
    }
}

eng::Routine MineExplosion::DetectDestroyed() {
    const eng::Ref<eng::AudioSource> source = getComponent<eng::AudioSource>();
    // audioPlayed holds the loop through the beep and its delay, when the explosion sound has not
    // started yet.
    while (!audioPlayed || (source && source->isPlaying())) {
        co_await eng::waitSeconds(kSoundCheckPeriod);
    }
    props::releaseDebris(gameObject());
    world().destroy(gameObject());
}
