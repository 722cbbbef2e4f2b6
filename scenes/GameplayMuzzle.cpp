// What every gun shows when it fires: the "Muzzle Flash" with its renderer, flash particles and light, the
// muzzle and barrel smoke, the shell ejection points and the tracer settings. The knife, the grenade and the
// flamethrower have none.
#include "platform/core/World.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "player/PlayerWeapons.h"
#include "player/WeaponBehavior.h"
#include "scenes/GameplayParts.h"
#include "scenes/SceneKit.h"

#include <string>

namespace scenes {

namespace {

constexpr const char* kTint = "_TintColor";
constexpr glm::vec3 kMuzzle{0.f, 0.02f, 0.6f}; // in front of the barrel, in the weapon's space
constexpr glm::vec3 kShellEject{0.05f, 0.05f, 0.25f};
constexpr glm::vec3 kShellEjectZoom{0.02f, 0.06f, 0.25f}; // the sights pull the gun to the middle
constexpr glm::vec3 kShellEjectTP{0.25f, 0.4f, 0.5f};     // the body's gun hand, in the player's space
constexpr glm::vec3 kMuzzleTP{0.25f, 0.45f, 0.9f};        // the body's gun muzzle, in the player's space
constexpr glm::vec3 kSmokeOffset{0.1f, -0.08f, 0.45f};    // camera right, up, weapon forward
constexpr glm::vec3 kTracerOffset{0.1f, -0.08f, 0.2f};
constexpr float kTracerDist = 1.f;
constexpr float kTracerSwimDist = 0.5f;
constexpr float kMuzzleLightRange = 4.f;
constexpr float kMuzzleSmokePuff = 3.f; // particles per shot
constexpr float kBarrelSmokeRate = 1.f; // particles per frame while it smokes
constexpr int kAutomaticSmokeShots = 6; // automatic guns smoke after a run; single shots after every shot
constexpr float kShotgunShellScale = 1.5f;

// Weapons that fire bullets; the crossbow, which launches a bolt from the pool (given its entry before these
// effects are built), has no flash, smoke or tracer.
bool isGun(const WeaponBehavior& w) {
    return !w.unarmed && w.meleeSwingDelay == 0.f && !w.isGrenade && !w.isFlamer &&
           w.projectilePoolIndex == 0;
}

eng::MaterialPtr tintMaterial(const std::string& name, glm::vec4 tint) {
    eng::MaterialPtr m = eng::Material::create(name, "Particles/Additive");
    m->setColor(kTint, tint);
    return m;
}

// A system that emits only when the weapon asks: its rate is what one request emits.
eng::ParticleSystem& smokeSystem(eng::World& w, eng::GameObject& parent, const char* name, float rate) {
    eng::GameObject& obj = place(w, &parent, name);
    auto& system = obj.addComponent<eng::ParticleSystem>();
    system.main.playOnAwake = false;
    system.main.loop = false;
    system.main.startLifetime = 1.5f;
    system.main.startSpeed = 0.3f;
    system.emission.rateOverTime = rate;
    obj.addComponent<eng::ParticleSystemRenderer>().setSharedMaterial(
        tintMaterial(std::string(name) + " Material", glm::vec4(1.f)));
    return system;
}

// A flash mesh, clear until a shot tints it, with its hidden burst of sparks.
eng::MeshRenderer& flashMesh(eng::World& w, eng::GameObject& parent, const std::string& name, glm::vec3 at,
                             eng::Ref<eng::GameObject>& sparksOut) {
    eng::GameObject& flash = place(w, &parent, name, at);
    auto& renderer = flash.addComponent<eng::MeshRenderer>();
    renderer.setSharedMaterial(tintMaterial(name + " Material", glm::vec4(1.f, 1.f, 1.f, 0.f)));
    eng::GameObject& sparks = placeHidden(w, &flash, "Muzzle Particles");
    auto& system = sparks.addComponent<eng::ParticleSystem>();
    system.main.loop = false;
    system.main.duration = 0.1f;
    system.main.startLifetime = 0.1f;
    sparksOut = &sparks;
    return renderer;
}

void buildFlash(eng::World& w, WeaponBehavior& gun) {
    eng::GameObject& flash =
        flashMesh(w, gun.gameObject(), "Muzzle Flash", kMuzzle, gun.MuzzleParticle).gameObject();
    gun.muzzleFlash = &flash;

    eng::GameObject& lightObj = place(w, &flash, "Muzzle Light");
    auto& light = lightObj.addComponent<eng::Light>();
    light.type = eng::Light::Type::Point;
    light.range = kMuzzleLightRange;
    light.color = {1.f, 0.85f, 0.6f, 1.f};
    gun.muzzleLightObj = &lightObj;
}

// The flash the body's gun shows in third person, at the gun hand's muzzle.
void buildThirdPersonFlash(eng::World& w, WeaponBehavior& gun, eng::GameObject& thirdPerson) {
    gun.TPmuzzleRenderer =
        &flashMesh(w, thirdPerson, gun.name() + " Muzzle Flash", kMuzzleTP, gun.MuzzleParticleTP);
}

void buildShellPoints(eng::World& w, WeaponBehavior& gun, eng::GameObject& thirdPerson, bool shotgun) {
    gun.shellEjectPosition = &place(w, &gun.gameObject(), "Shell Eject", kShellEject);
    gun.shellEjectPositionZoom = &place(w, &gun.gameObject(), "Shell Eject Zoom", kShellEjectZoom);
    gun.shellEjectPositionTP = &place(w, &thirdPerson, gun.name() + " Shell Eject", kShellEjectTP);
    if (shotgun) {
        gun.shellScale = glm::vec3(kShotgunShellScale);
    }
}

void buildGunEffects(eng::World& w, WeaponBehavior& gun, eng::GameObject& thirdPerson) {
    buildFlash(w, gun);
    buildThirdPersonFlash(w, gun, thirdPerson);
    gun.muzzleSmokeParticles = &smokeSystem(w, gun.gameObject(), "Muzzle Smoke", kMuzzleSmokePuff);
    gun.muzzleSmokeOffset = kSmokeOffset;
    gun.barrelSmokeParticles = &smokeSystem(w, gun.gameObject(), "Barrel Smoke", kBarrelSmokeRate);
    gun.barrelSmokeOffset = kSmokeOffset;
    gun.barrelSmokeShots = gun.semiAuto ? 0 : kAutomaticSmokeShots;
    gun.tracerOffset = kTracerOffset;
    gun.tracerDist = kTracerDist;
    gun.tracerSwimDist = kTracerSwimDist;
    buildShellPoints(w, gun, thirdPerson, gun.projectileCount > 1);
}

} // namespace

void buildMuzzleEffects(eng::World& w, const PlayerRig& rig) {
    const PlayerWeapons* inventory = rig.weapons ? rig.weapons->getComponent<PlayerWeapons>() : nullptr;
    if (!inventory || !rig.player) {
        return;
    }
    eng::GameObject& thirdPerson = place(w, rig.player, "Third Person Weapon Points");
    for (const eng::Ref<eng::GameObject>& obj : inventory->weaponOrder) {
        WeaponBehavior* gun = obj ? obj->getComponent<WeaponBehavior>() : nullptr;
        if (gun && isGun(*gun)) {
            buildGunEffects(w, *gun, thirdPerson);
        }
    }
}

} // namespace scenes
