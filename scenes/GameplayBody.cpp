// What the player's body on "FPS Player" reads: its sound sources and clips, the death view with a dead body
// per character, the health HUD, the crosshair and hit marker, the pain flash, the block sparks and the lean
// collider.
#include "flow/LayersAndTags.h"
#include "hideseek/MonsterTransformManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/AmmoText.h"
#include "player/CameraControl.h"
#include "player/DeathPlayer.h"
#include "player/FPSPlayer.h"
#include "player/FPSRigidBodyWalker.h"
#include "player/HealthText.h"
#include "player/InputControl.h"
#include "player/LeanColliderDamage.h"
#include "player/PainFade.h"
#include "scenes/GameplayParts.h"
#include "scenes/SceneKit.h"

#include <string>

namespace scenes {

namespace {

constexpr float kLeanRadius = 0.3f;
// Twice the radius, so the capsule has no straight middle and is in effect a ball 0.6 m across.
constexpr float kLeanHeight = 0.6f;
// Local to the player's object, whose origin is 1 m over the feet, so the ball's centre sits about
// 1.6 m above the floor.
constexpr glm::vec3 kLeanAt{0.f, 0.6f, 0.f}; // the head, where a lean pushes it past cover

void buildBodySounds(eng::World& w, FPSPlayer& body) {
    eng::GameObject& player = body.gameObject();
    body.otherfx = &quietSource(w, player, "Other FX");
    body.hitmarkfx = &quietSource(w, player, "Hit Mark FX");
    body.painLittle = eng::AudioClip("Pain Little", 0.4f);
    body.painBig = eng::AudioClip("Pain Big", 0.7f);
    body.painDrown = eng::AudioClip("Pain Drown", 0.7f);
    body.die = eng::AudioClip("Die", 1.5f);
    body.dieDrown = eng::AudioClip("Die Drown", 1.5f);
    body.hitMarker = eng::AudioClip("Hit Marker", 0.1f);
    body.enterBulletTimeFx = eng::AudioClip("Enter Bullet Time", 0.8f);
    body.exitBulletTimeFx = eng::AudioClip("Exit Bullet Time", 0.8f);
}

// A hidden dead body per character of the role list, in the list's order, so a body index picks the same
// character here as on the role manager.
template <class List, class NameOf>
void deadBodies(eng::World& w, eng::GameObject& parent, const List& list, NameOf nameOf,
                std::vector<eng::Ref<eng::GameObject>>& out) {
    // No entry is skipped, whatever its name: leaving one out would shift the index of each body
    // after it. The bodies are appended, so the indices match only if the output list starts
    // empty.
    for (const auto& entry : list) {
        out.emplace_back(&placeHidden(w, &parent, nameOf(entry) + " Dead"));
    }
}

// The role lists are read once, here, so they must be filled before this runs; a character added
// later gets no dead body. The view has no parent, which keeps it independent of whether the
// player's object is active.
void buildDeathView(eng::World& w, const PlayerRig& rig, eng::GameObject& hud) {
    eng::GameObject& view = placeHidden(w, nullptr, "Death Cutscene");
    auto& death = view.addComponent<DeathPlayer>();
    const MonsterTransformManager& roles = *rig.roles;
    deadBodies(
        w, view, roles.humanList, [](const HumanData& h) { return h.humanName; }, death.humanBodys);
    deadBodies(
        w, view, roles.monsterList, [](const MonsterData& m) { return m.monsterName; },
        death.deathCharacters);
    rig.body->deathCutscene = &view;
    rig.body->gameplayUi.emplace_back(&hud);
}

// Returns the component that drives the number, not the text it sits on, because the body's fields
// refer to that component.
HealthText& healthNumber(eng::World& w, eng::GameObject& hud, const std::string& name) {
    eng::Text& text = label(w, hud, name, "100");
    return text.gameObject().addComponent<HealthText>();
}

void buildHealthHud(eng::World& w, FPSPlayer& body, eng::GameObject& hud) {
    body.HealthText = &healthNumber(w, hud, "Health Text");
    body.HealthText2 = &healthNumber(w, hud, "Health Text Shadow");
    body.healthUiText = &label(w, hud, "Health Label", "HEALTH");
    body.TextOfHealth = &label(w, hud, "Health Percent", "100%");
    body.HealthImage = &image(w, hud, "Health Bar", "HealthBar").gameObject();
    eng::Text& target = label(w, hud, "HP Text");
    // The whole object is off and the body keeps the object, so it is shown by activating it.
    target.gameObject().setActive(false);
    body.HPText = &target.gameObject();
    body.crosshairUiImage = &image(w, hud, "Small Crosshair", "CrosshairSmall");
    eng::Image& marker = image(w, hud, "Hit Marker", "HitMarker");
    // Here only the image component is off while its object stays active; the body keeps the
    // image, so a hit shows it by enabling the component.
    marker.setEnabled(false);
    body.hitmarkerUiImage = &marker;
    body.ammoUiObj = &label(w, hud, "Ammo Text").gameObject().addComponent<AmmoText>().gameObject();
    body.ammoUiObjShadow =
        &label(w, hud, "Ammo Text Shadow").gameObject().addComponent<AmmoText>().gameObject();
    body.canvasObj = &hud;
}

void buildPainFlash(eng::World& w, FPSPlayer& body, eng::GameObject& hud) {
    eng::Image& flash = image(w, hud, "Pain Fade", "PainFade");
    // Alpha starts at zero, so the flash is invisible even if its object is activated before a
    // colour is set.
    flash.color = glm::vec4(0.f);
    body.painFadeComponent = &flash.gameObject().addComponent<PainFade>();
    body.painFadeObj = &flash.gameObject();
    flash.gameObject().setActive(false);
    // At alpha 0.45 the dark red covers a little under half of the view's own colour.
    body.PainColor = {0.7f, 0.f, 0.f, 0.45f};
}

void buildBlockAndLean(eng::World& w, FPSPlayer& body) {
    eng::GameObject& sparks = placeHidden(w, nullptr, "Block Particles");
    // With this off, activating the object is not meant to start the sparks by itself; they have
    // to be played.
    sparks.addComponent<eng::ParticleSystem>().main.playOnAwake = false;
    body.blockParticles = &sparks;
    body.blockParticlesPos = 0.6f;

    eng::GameObject& lean = place(w, &body.gameObject(), "Lean Collider", kLeanAt);
    lean.setLayer(layers::Player);
    auto& capsule = lean.addComponent<eng::CapsuleCollider>();
    capsule.radius = kLeanRadius;
    capsule.height = kLeanHeight;
    // A trigger only reports overlaps, so leaning into a wall does not push the player back.
    capsule.isTrigger = true;
    lean.addComponent<LeanColliderDamage>().FPSPlayerComponent = &body;
}

// Both components must already be on the player's object: the lookup happens once, and a missing
// one leaves a null in the body.
void linkBody(const PlayerRig& rig) {
    FPSPlayer& body = *rig.body;
    eng::GameObject& player = *rig.player;
    body.FPSWalkerComponent = player.getComponent<FPSRigidBodyWalker>();
    body.InputComponent = player.getComponent<InputControl>();
    body.mainCamTransform = &rig.camera->gameObject();
}

} // namespace

eng::AudioSource& quietSource(eng::World& w, eng::GameObject& parent, const std::string& name) {
    auto& source = place(w, &parent, name).addComponent<eng::AudioSource>();
    source.setPlayOnAwake(false);
    return source;
}

// The rig's body, roles, player and camera are used without a check, so all four must be set
// first. Call it once per rig: a second call would build another set of objects and list the HUD
// twice in the body's gameplay UI.
void buildBodyParts(eng::World& w, const PlayerRig& rig, eng::GameObject& hud) {
    FPSPlayer& body = *rig.body;
    buildBodySounds(w, body);
    buildDeathView(w, rig, hud);
    buildHealthHud(w, body, hud);
    buildPainFlash(w, body, hud);
    buildBlockAndLean(w, body);
    linkBody(rig);
}

} // namespace scenes
