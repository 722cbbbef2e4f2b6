// The props stand off the lines between the enemies and the spawn, so enemy fire at a player who stays there
// does not reach them: the barrel, the crate beside it and the apple 4 m to the left and 5 m ahead (the
// blast reaches the crate and the apple), the target ahead on the right, the shot-only crate and the mine
// behind.
#include "scenes/ShooterProps.h"

#include "flow/LayersAndTags.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "props/AppleFall.h"
#include "props/BreakableObject.h"
#include "props/ExplosiveObject.h"
#include "props/MineExplosion.h"
#include "props/TargetTrainingHealth.h"
#include "scenes/SceneKit.h"

#include <string>

namespace scenes {

namespace {

constexpr glm::vec3 kBarrel{-4.f, 0.6f, 5.f};
constexpr glm::vec3 kBarrelSize{0.8f, 1.2f, 0.8f};
constexpr glm::vec3 kCrateNearBarrel{-5.2f, 0.4f, 5.f}; // 1.2 m: the blast's 166 breaks its 150
constexpr glm::vec3 kApple{-3.f, 2.f, 5.f};
constexpr glm::vec3 kTarget{4.f, 0.9f, 4.f};
constexpr glm::vec3 kShotCrate{3.f, 0.4f, -3.f};
constexpr glm::vec3 kMine{-3.f, 0.05f, -4.f};
constexpr glm::vec3 kCrateSize{0.8f, 0.8f, 0.8f};

eng::AudioSource& quietSource(eng::GameObject& obj, const std::string& clip, float seconds) {
    auto& source = obj.addComponent<eng::AudioSource>();
    source.setPlayOnAwake(false);
    source.setClip(eng::AudioClip(clip, seconds));
    return source;
}

eng::GameObject& solidProp(eng::World& w, eng::GameObject& level, const std::string& name, glm::vec3 at,
                           glm::vec3 size, int layer) {
    eng::BoxCollider& box = solidBox(w, level, name, at, size, eng::NavArea::None);
    eng::GameObject& obj = box.gameObject();
    obj.setLayer(layer);
    obj.setTag("Wood");
    obj.addComponent<eng::MeshRenderer>();
    return obj;
}

// Splinters that only burst when it breaks, dying out in a second.
void crate(eng::World& w, eng::GameObject& level, const std::string& name, glm::vec3 at, int layer) {
    eng::GameObject& obj = solidProp(w, level, name, at, kCrateSize, layer);
    auto& splinters = obj.addComponent<eng::ParticleSystem>();
    splinters.main.playOnAwake = false;
    splinters.main.loop = false;
    splinters.main.startLifetime = 1.f;
    splinters.emission.rateOverTime = 24.f;
    quietSource(obj, "Crate Break", 0.8f);
    obj.addComponent<BreakableObject>();
}

void apple(eng::World& w, eng::GameObject& level, glm::vec3 at) {
    eng::GameObject& obj = place(w, &level, "Apple", at);
    obj.setLayer(layers::Default);
    obj.addComponent<eng::SphereCollider>().radius = 0.12f;
    obj.addComponent<eng::Rigidbody>().useGravity = false;
    obj.addComponent<eng::MeshRenderer>();
    quietSource(obj, "Apple Drop", 0.5f);
    obj.addComponent<AppleFall>();
}

void barrel(eng::World& w, eng::GameObject& level, glm::vec3 at) {
    eng::GameObject& obj = solidProp(w, level, "Explosive Barrel", at, kBarrelSize, layers::Default);
    obj.setTag("Metal");
    quietSource(obj, "Barrel Explosion", 2.5f);
    auto& barrel = obj.addComponent<ExplosiveObject>();
    barrel.blastMask = (1 << layers::Default) | (1 << layers::NpcBody);
    barrel.Tyres = &place(w, &obj, "Tyres", {0.f, -0.5f, 0.f});
    barrel.Tyres->addComponent<eng::MeshRenderer>();
    eng::GameObject& pickups = place(w, &obj, "Pickups", {0.f, -0.5f, 0.f});
    placeHidden(w, &pickups, "Ammo Box").addComponent<eng::MeshRenderer>();
    placeHidden(w, &pickups, "Health Pack").addComponent<eng::MeshRenderer>();
    barrel.PickupsObjects = &pickups;
}

void mine(eng::World& w, eng::GameObject& level, glm::vec3 at) {
    eng::GameObject& obj = solidProp(w, level, "Mine", at, {0.4f, 0.1f, 0.4f}, layers::Default);
    obj.setTag("Metal");
    quietSource(obj, "Mine Explosion", 2.f);
    auto& mine = obj.addComponent<MineExplosion>();
    mine.explosionFX = eng::AudioClip("Mine Explosion", 2.f);
    mine.beepFx = eng::AudioClip("Mine Beep", 0.2f);
    mine.blastMask = (1 << layers::Default) | (1 << layers::Player) | (1 << layers::NpcBody);
    mine.initPosMask = 1 << layers::Default;
    eng::GameObject& zone = place(w, &obj, "Mine Radius");
    zone.setLayer(eng::kIgnoreRaycastLayer); // shots pass it and reach the mine
    auto& sphere = zone.addComponent<eng::SphereCollider>();
    sphere.radius = 1.f;
    sphere.isTrigger = true;
    zone.addComponent<MineExplosion>().isRadiusCollider = true;
}

// Stands while its component is off; the level root is still hidden, so switching it off runs no step.
void target(eng::World& w, eng::GameObject& level, glm::vec3 at) {
    eng::GameObject& obj = solidProp(w, level, "Training Target", at, {1.f, 1.8f, 0.1f}, layers::Default);
    auto& health = obj.addComponent<TargetTrainingHealth>();
    health.Anim = &obj.addComponent<eng::Animator>();
    health.setEnabled(false);
}

} // namespace

void buildShooterProps(eng::World& w, eng::GameObject& level, glm::vec3 spawn) {
    eng::GameObject& range = place(w, &level, "Range Props", spawn);
    barrel(w, range, kBarrel);
    crate(w, range, "Crate", kCrateNearBarrel, layers::Default);
    apple(w, range, kApple);
    target(w, range, kTarget);
    crate(w, range, "Glass Crate", kShotCrate, layers::Breakable);
    mine(w, range, kMine);
}

} // namespace scenes
