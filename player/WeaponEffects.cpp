// The impact of a hit: the surface's particles and sound, the blood of flesh hits, and the tracers and
// explosion particles.
#include "player/WeaponEffects.h"

#include "flow/LayersAndTags.h"
#include "platform/core/SceneRefs.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"
#include "platform/math/Random.h"
#include "platform/physics/Collider.h"
#include "platform/time/TweenSystem.h"
#include "player/CameraControl.h"
#include "player/FPSPlayer.h"
#include "player/PlayAudioAtPos.h"
#include "player/PlayerWeapons.h"

#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <span>

namespace {

// Shows and sounds what shots do to the world. A hit's collider tag selects a surface rule, which
// supplies the particle object, the sound list and whether particles are thrown along the surface
// normal; tracers and explosions take their own paths. The effect objects are reused, moved to the
// new place and told to emit, not created for each shot. Steering particles goes through one
// shared buffer, activeParticles, which start sizes and which is filled, changed and written back
// within a single call. rotateParticle must be set before anything is emitted for a hit.
constexpr float kFullVolume = 1.f;
constexpr float kPelletVolume = 0.2f;
constexpr float kAutomaticVolume = 0.8f;
constexpr float kSoundBlend = 1.f;
constexpr float kSoundPitch = 1.f;
constexpr float kSoundMinDistance = 3.f;
constexpr float kSoundMaxDistance = 500.f;
constexpr float kBloodTurnTime = 1.f;
constexpr float kSlowShare = 0.5f; // share of particles thrown slower than the start speed

// What a hit on one surface shows and plays. Entries whose tag has its own step (flesh) say so.
struct SurfaceRule {
    std::string_view tag;
    // Pointers to members keep the table constant: the object and the sound lists are looked up in
    // the WeaponEffects instance at the moment of the hit.
    eng::Ref<eng::GameObject> WeaponEffects::*impact;
    // Whether new particles get a velocity along the hit normal. ImpactEffects replaces this value
    // for objects tagged Flesh.
    bool rotate;
    std::vector<eng::AudioClip> WeaponEffects::*shotSounds;
    std::vector<eng::AudioClip> WeaponEffects::*meleeSounds;
};

using W = WeaponEffects;

// The tags differ from each other, so the order of the rows does not matter. Glass and water name
// one list twice because they sound the same for shots and melee.
constexpr SurfaceRule kSurfaces[] = {
    {"Wood", &W::woodImpact, true, &W::woodImpactSounds, &W::woodImpactSoundsMelee},
    {"Metal", &W::metalImpact, true, &W::metalImpactSounds, &W::metalImpactSoundsMelee},
    {"Dirt", &W::dirtImpact, true, &W::defaultImpactSounds, &W::defaultImpactSoundsMelee},
    {"Stone", &W::stoneImpact, true, &W::stoneImpactSounds, &W::stoneImpactSoundsMelee},
    {"Glass", &W::glassImpact, false, &W::glassImpactSounds, &W::glassImpactSounds},
    {"Water", &W::waterImpact, false, &W::waterImpactSounds, &W::waterImpactSounds},
    {"HitBox", &W::fleshImpact, false, &W::fleshImpactSounds, &W::fleshImpactSoundsMelee},
    {"Paratrooper", &W::fleshImpact, false, &W::fleshImpactSounds, &W::fleshImpactSoundsMelee},
    {"Flesh", &W::fleshImpact, false, &W::fleshImpactSounds, &W::fleshImpactSoundsMelee},
};
// Any other tag.
constexpr SurfaceRule kOtherSurface = {"", &W::metalImpact, false, &W::defaultImpactSounds,
                                       &W::defaultImpactSoundsMelee};

const SurfaceRule& surfaceOf(std::string_view tag) {
    for (const SurfaceRule& rule : kSurfaces) {
        if (rule.tag == tag) {
            return rule;
        }
    }
    return kOtherSurface;
}

} // namespace

void WeaponEffects::bindMethods(eng::MethodTable<WeaponEffects>& t) {
    ENG_BIND(t, BloodOff);
}

void WeaponEffects::start() {
    activeParticles.assign(kParticleBuffer, eng::Particle{});
    findLinks();
}

void WeaponEffects::findLinks() {
    weaponObj = &gameObject();
    PlayerWeaponsComponent = gameObject().getComponentInChildren<PlayerWeapons>(eng::Include::Inactive);
    cameraControl_ = FPSPlayer::findMainCameraControl(world());
    // Without a camera control or its player object the walker link is left as it was, so its
    // users must test it.
    if (CameraControl* cam = cameraControl_.get(); cam && cam->playerObj) {
        FPSWalkerComponent = cam->playerObj->getComponent<FPSRigidBodyWalker>();
    }
}

float WeaponEffects::impactVolume(bool npcAttack, const WeaponBehavior* weapon) {
    if (npcAttack) {
        return kFullVolume;
    }
    if (!weapon) {
        return kAutomaticVolume;
    }
    // A semi-automatic weapon is loud only with exactly one projectile. One that fires 8 pellets
    // falls through to 0.2 per hit, since each hit plays its own sound; an automatic with one
    // projectile gets 0.8.
    if (weapon->meleeActive || (weapon->semiAuto && weapon->projectileCount == 1)) {
        return kFullVolume;
    }
    return weapon->projectileCount >= 2 ? kPelletVolume : kAutomaticVolume;
}

void WeaponEffects::ImpactEffects(eng::Collider& hitcol, glm::vec3 hitPoint, bool NpcAttack, bool meleeAttack,
                                  glm::vec3 rayNormal) {
    // Read anew at each hit, because the current weapon can change. A null weapon is allowed:
    // impactVolume then answers 0.8 for a hit that is not an NPC's.
    WeaponBehaviorComponent =
        PlayerWeaponsComponent ? PlayerWeaponsComponent->CurrentWeaponBehaviorComponent : nullptr;
    const eng::GameObject& hitObj = hitcol.gameObject();
    const SurfaceRule& rule = surfaceOf(hitObj.tag());
    rotateParticle = rule.rotate;
    lastSurface = rule.tag;
    if (hitObj.compareTag(tags::Flesh)) {
        // Must come before showBlood, whose children are emitted under this flag. The same value
        // then holds for the flesh impact object further down.
        rotateParticle = hitObj.getComponent<HeavyWeaponScript>() != nullptr;
        showBlood(hitPoint, rayNormal);
    }
    pickSound(this->*(meleeAttack ? rule.meleeSounds : rule.shotSounds));
    impactObj = this->*rule.impact;
    // A surface without an impact object shows no particles, but the sound below still plays.
    if (eng::GameObject* obj = impactObj.get()) {
        obj->setActive(true);
        obj->transform().setPosition(hitPoint);
        emitChildren(*obj, rayNormal);
    }
    hitVolumeAmt = impactVolume(NpcAttack, WeaponBehaviorComponent.get());
    PlayAudioAtPos::PlayClipAt(hitSound, hitPoint, hitVolumeAmt, kSoundBlend, kSoundPitch, kSoundMinDistance,
                               kSoundMaxDistance);
}

// A list whose first clip is missing (or no clip at all) leaves the last impact's sound.
void WeaponEffects::pickSound(const std::vector<eng::AudioClip>& clips) {
    if (clips.empty() || !clips.front()) {
        return;
    }
    // The result is used directly as an index, so the upper bound must be excluded: 3 clips give
    // 0, 1 or 2.
    const int pick = world().random().range(0, static_cast<int>(clips.size()));
    hitSound = clips[static_cast<std::size_t>(pick)];
}

void WeaponEffects::showBlood(glm::vec3 hitPoint, glm::vec3 rayNormal) {
    eng::GameObject* blood = damageParticle.get();
    if (!blood) {
        return;
    }
    blood->setActive(true);
    eng::Transform& t = blood->transform();
    t.setPosition(hitPoint);
    const CameraControl* cam = cameraControl_.get();
    const glm::vec3 camForward = cam ? cam->transform().forward() : t.forward();
    // The target lies one unit from the hit, back against the camera's view, so the blood turns
    // towards the viewer. With the camera looking along +z and a hit at z = 10, it turns to z = 9.
    // Without a camera its own forward stands in.
    world().system<eng::TweenSystem>().lookAt(t, hitPoint - camForward, kBloodTurnTime, true);
    if (auto* ps = blood->getComponent<eng::ParticleSystem>()) {
        ps->play();
    }
    emitChildren(*blood, rayNormal);
}

void WeaponEffects::emitChildren(eng::GameObject& obj, glm::vec3 direction) {
    for (eng::GameObject* child : obj.children()) {
        if (auto* ps = child->getComponent<eng::ParticleSystem>()) {
            partSys = ps;
            EmitRotatedParticle(*ps, direction);
        }
    }
}

int WeaponEffects::emissionCount(const eng::ParticleSystem& ps) {
    // The rate per second serves as the number of particles for one burst: 11.6 gives 12. A
    // negative rate gives 0, which callers take as nothing to steer.
    return std::max(0, eng::math::roundToInt(ps.emission.rateOverTime));
}

void WeaponEffects::EmitRotatedParticle(eng::ParticleSystem& partSysToRotate, glm::vec3 direction) {
    const int emitted = emissionCount(partSysToRotate);
    partSysToRotate.emit(emitted);
    if (!rotateParticle || emitted == 0) {
        return;
    }
    // A system with more live particles than the buffer holds keeps its particles as emitted: writing back
    // a partial read would drop the rest.
    if (partSysToRotate.particleCount() > static_cast<int>(activeParticles.size())) {
        return;
    }
    numParticlesAlive = partSysToRotate.getParticles(activeParticles);
    const float speed = partSysToRotate.main.startSpeed;
    // The last entries are taken as the new ones: with 40 alive and 12 emitted, indices 28 to 39
    // are steered and older particles keep their course. If fewer are alive than were asked for,
    // the start is held at 0.
    for (int i = std::max(0, numParticlesAlive - emitted); i < numParticlesAlive; ++i) {
        activeParticles[static_cast<std::size_t>(i)].velocity = randomVelocity(direction, speed);
    }
    partSysToRotate.setParticles(
        std::span<const eng::Particle>(activeParticles.data(), static_cast<std::size_t>(numParticlesAlive)));
}

glm::vec3 WeaponEffects::randomVelocity(glm::vec3 direction, float startSpeed) {
    eng::Random& rnd = world().random();
    // With a start speed of 10, about half the particles get 1 to 10 and the rest 12.5 to 17.5.
    // The direction is not normalised here, so its length scales the result.
    if (rnd.value() > kSlowShare) {
        randvel = startSpeed * std::clamp(rnd.value(), 0.1f, 1.f);
    } else {
        randvel = startSpeed * (1.f + std::clamp(rnd.value(), 0.25f, 0.75f));
    }
    return direction * randvel;
}

bool WeaponEffects::thirdPerson() const {
    const CameraControl* cam = cameraControl_.get();
    return cam && cam->thirdPersonActive;
}

void WeaponEffects::BulletTracers(glm::vec3 direction, glm::vec3 position, float tracerDist,
                                  float tracerDistSwim, bool isPlayer) {
    // While the breath is held, bubbles replace the tracer; isPlayer is not consulted.
    if (FPSWalkerComponent && FPSWalkerComponent->holdingBreath) {
        eng::ParticleSystem* bubbles = bubbleParticles.get();
        if (!bubbles) {
            return;
        }
        eng::Transform& t = bubbles->transform();
        // Bubbles start behind the given position, whereas the tracer below starts ahead of it.
        t.setPosition(position - direction * tracerDistSwim);
        // Turns the system's +z axis onto the shot. glm::rotation expects unit vectors, hence the
        // normalising.
        t.setRotation(glm::rotation(glm::vec3(0.f, 0.f, 1.f), eng::math::safeNormalize(direction)));
        bubbles->emit(emissionCount(*bubbles));
        return;
    }
    // The player's own tracer is for first person only; in third person the player's shots use the
    // NPC one.
    tracerParticles = isPlayer && !thirdPerson() ? playerTracerParticles : npcTracerParticles;
    eng::ParticleSystem* tracer = tracerParticles.get();
    if (!tracer) {
        return;
    }
    tracer->transform().setPosition(position + direction * tracerDist);
    const int emitted = emissionCount(*tracer);
    tracer->emit(emitted);
    if (emitted == 0 || tracer->particleCount() > static_cast<int>(activeParticles.size())) {
        return;
    }
    numParticlesAlive = tracer->getParticles(activeParticles);
    if (numParticlesAlive == 0) {
        return; // the system is full
    }
    // Only the last particle in the buffer is aimed, however many were emitted.
    activeParticles[static_cast<std::size_t>(numParticlesAlive - 1)].velocity =
        direction * tracer->main.startSpeed;
    tracer->setParticles(
        std::span<const eng::Particle>(activeParticles.data(), static_cast<std::size_t>(numParticlesAlive)));
}

void WeaponEffects::ExplosionEffect(glm::vec3 position) {
    explosionObj = explosion;
    eng::GameObject* obj = explosionObj.get();
    if (!obj) {
        return;
    }
    obj->transform().setPosition(position);
    // Counts just the explosions that had an object to show.
    ++explosionsShown;
    for (eng::GameObject* child : obj->children()) {
        if (auto* ps = child->getComponent<eng::ParticleSystem>()) {
            ps->emit(emissionCount(*ps));
        }
    }
}

void WeaponEffects::BloodOff() {
    // Switches off the object of the latest impact, whatever its surface; damageParticle is not
    // touched.
    setActiveIfSet(impactObj, false);
}
