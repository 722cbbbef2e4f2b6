// The player: the body with its controllers and role bodies, the weapon root, the main camera and the
// environments' view cameras.
#include "flow/LayersAndTags.h"
#include "flow/Player.h"
#include "hideseek/MonsterTransformManager.h"
#include "hideseek/TaserGun.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "player/CamAndWeapAnims.h"
#include "player/CameraControl.h"
#include "player/FPSPlayer.h"
#include "player/FPSRigidBodyWalker.h"
#include "player/InputControl.h"
#include "player/Ironsights.h"
#include "player/OruObjectPool.h"
#include "player/PlayerWeapons.h"
#include "player/SmoothMouseLook.h"
#include "player/WeaponPivot.h"
#include "scenes/Characters.h"
#include "scenes/EnvironmentScenes.h"
#include "scenes/GameplayParts.h"
#include "scenes/GameplayScene.h"
#include "scenes/SceneKit.h"

#include <array>
#include <memory>

namespace scenes {

namespace {

constexpr float kCapsuleRadius = 0.4f;
// bodyModel hangs each model one unit down, half of this height, to put its feet at the capsule's
// lower end. Change the two together.
constexpr float kCapsuleHeight = 2.f;
constexpr float kViewCameraHeight = 18.f;

// The animator every role body carries: the role manager drives "IsMoving" and "IsIdle" every frame and
// fires "Attack"; the attack plays on the "Attack hand" layer, which an animation event can switch off.
eng::AnimatorControllerPtr bodyController() {
    // The lambda runs on the first call only. Later calls return the same pointer, so all role
    // bodies share one controller and an edit to it reaches every one of them.
    static const eng::AnimatorControllerPtr controller = [] {
        auto c = std::make_shared<eng::AnimatorController>("Player Body");
        c->addBool("IsMoving").addBool("IsIdle", true).addTrigger("Attack");
        // addState and addTransition name no layer, so the call order groups them: the states that
        // follow belong to the layer added last.
        c->addLayer("Base Layer");
        c->addState("Idle", 1.f, true);
        c->addState("Run", 0.8f, true);
        // This transition and the next test one bool for opposite values, so exactly one of them
        // is open at a time and the body can't flicker between the two states.
        c->addTransition("Idle", "Run").whenBool("IsMoving", true);
        c->addTransition("Run", "Idle").whenBool("IsMoving", false);
        c->addLayer("Attack hand");
        c->addState("Empty", 1.f, true);
        c->addState("Attack", 0.6f);
        c->addTransition("Empty", "Attack").whenTrigger("Attack");
        // The way back needs no parameter: it waits for the attack state to play out, then the
        // layer rests in "Empty" until the next trigger.
        c->addTransition("Attack", "Empty").afterExitTime(1.f);
        return c;
    }();
    return controller;
}

eng::GameObject& bodyModel(eng::World& w, eng::GameObject& parent, const std::string& name) {
    eng::GameObject& model = place(w, &parent, name, {0.f, -1.f, 0.f});
    model.setLayer(layers::Player);
    model.addComponent<eng::Animator>().setController(bodyController());
    return model;
}

// Stand-alone copies shown while the intro camera plays; hidden until then.
eng::GameObject& cutsceneBody(eng::World& w, eng::GameObject& parent, const std::string& name) {
    return placeHidden(w, &parent, name + " Cutscene");
}

// Used as a template: buildBodies stores the function itself in keyPrefab without calling it, so
// building the player creates no sparkle. Each later call makes a fresh object.
eng::GameObject& keySparkle(eng::World& w) {
    eng::GameObject& obj = w.createObject("Key Sparkle");
    obj.addComponent<eng::ParticleSystem>();
    return obj;
}

void buildBodies(eng::World& w, eng::GameObject& player, MonsterTransformManager& roles) {
    // Has no parent, unlike the two role groups below, so the cutscene bodies stay where they are
    // when the player moves.
    eng::GameObject& cutscenes = place(w, nullptr, "Cutscene Bodies", {0.f, 0.f, 3.f});
    eng::GameObject& monsters = place(w, &player, "Monster Bodies");
    roles.monsterParent = &monsters;
    for (const auto& [name, price] : kMonsterCharacters) {
        MonsterData m;
        m.monsterName = name;
        m.monsterModel = &bodyModel(w, monsters, name);
        m.attackAudioClip = eng::AudioClip(std::string(name) + " Attack", 0.8f);
        m.cutsceneBody = &cutsceneBody(w, cutscenes, name);
        // The list gets a copy, so every field has to be filled in before this line. Entries keep
        // the order of kMonsterCharacters.
        roles.monsterList.push_back(m);
    }
    eng::GameObject& humans = place(w, &player, "Human Bodies");
    for (const auto& [name, price] : kHumanCharacters) {
        HumanData h;
        h.humanName = name;
        eng::GameObject& model = bodyModel(w, humans, name);
        h.humanModel = &model;
        // A child of the model, so it moves with that body. The model sits at y -1 and the key at
        // y 1 within it, which puts the key level with the player's origin.
        h.humanKeyModel = &placeHidden(w, &model, "Key", {0.3f, 1.f, 0.4f});
        h.roleIcon = std::string(name) + " Icon";
        h.cutsceneBody = &cutsceneBody(w, cutscenes, name);
        roles.humanList.push_back(h);
    }
    roles.humanCutsceneBody = &cutsceneBody(w, cutscenes, "Human");

    auto& attack = place(w, &player, "Attack Audio").addComponent<eng::AudioSource>();
    attack.setPlayOnAwake(false);
    roles.attackAudioSource = &attack;
    roles.defaultAttackAudioClip = eng::AudioClip("Monster Attack", 0.8f);
    roles.keyPrefab = keySparkle;
}

// Makes the physical body and its controllers. buildPlayer adds FPSPlayer and the role manager
// afterwards, so those two find the rigidbody, capsule and input already on the object.
eng::GameObject& buildBody(eng::World& w) {
    eng::GameObject& player = place(w, nullptr, "FPS Player", kFallbackSpawn);
    player.setTag(tags::Player);
    player.setLayer(layers::Player);
    player.addComponent<eng::Rigidbody>();
    auto& capsule = player.addComponent<eng::CapsuleCollider>();
    capsule.radius = kCapsuleRadius;
    capsule.height = kCapsuleHeight;
    player.addComponent<InputControl>();
    player.addComponent<FPSRigidBodyWalker>();
    player.addComponent<Ironsights>();
    // The leading :: picks the class at global scope, which is a different thing from the layer
    // and tag constants of the same name.
    player.addComponent<::Player>();
    return player;
}

// The weapon root; the weapons themselves come with the weapon work. The first-person hands ride on it.
eng::GameObject& buildWeapons(eng::World& w, MonsterTransformManager& roles) {
    // A root object, not a child of the player. It starts at the same spawn point as the body and
    // the main camera, and the camera control gets references to both.
    eng::GameObject& weapons = place(w, nullptr, "FPS Weapons", kFallbackSpawn);
    weapons.setLayer(layers::Player);
    weapons.addComponent<PlayerWeapons>();
    weapons.addComponent<WeaponPivot>();
    roles.humanHandsRoot = &place(w, &weapons, "Human Hands");
    return weapons;
}

// One overview camera per environment, shown while its environment is loaded.
void buildViewCameras(eng::World& w, CameraControl& cam) {
    eng::GameObject& group = place(w, nullptr, "View Cameras");
    // Pointers to the camera control's fields, so the loop can fill them by index. Their order
    // must match environmentLayouts(), which needs at least three entries; a fourth environment
    // needs a slot here too.
    std::array<eng::Ref<eng::GameObject>*, 3> slots = {
        &cam.OutDoor_City_ViewCamera, &cam.Tenvik_Env_ViewCamera, &cam.School_Env_ViewCamera};
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const EnvironmentLayout& env = environmentLayouts()[i];
        // Above the floor's near edge, looking at the origin. A floor with floorSize.y of 40 gives
        // (0, 18, -20), so the camera looks down at a slant.
        const glm::vec3 at{0.f, kViewCameraHeight, -env.floorSize.y * 0.5f};
        eng::Camera& view = camera(w, &group, env.title + " View Camera", at);
        view.transform().lookAt(glm::vec3(0.f));
        // Starts off, so that the overview doesn't draw over the player's view; the slot set next
        // is how the camera control reaches it.
        view.gameObject().setActive(false);
        *slots[i] = &view.gameObject();
    }
}

CameraControl& buildMainCamera(eng::World& w, eng::GameObject& player, eng::GameObject& weapons) {
    eng::GameObject& obj = place(w, nullptr, "Main Camera", kFallbackSpawn);
    obj.setTag("MainCamera");
    obj.addComponent<eng::Camera>();
    obj.addComponent<eng::AudioListener>();
    auto& cam = obj.addComponent<CameraControl>();
    obj.addComponent<SmoothMouseLook>();
    obj.addComponent<CamAndWeapAnims>();
    cam.playerObj = &player;
    cam.weaponObj = &weapons;

    eng::Camera& weaponView = camera(w, &obj, "Weapon Camera");
    weaponView.depth = 1.f;
    // Clearing depth but not colour keeps the main camera's picture and lets the weapon draw over
    // it, so a nearby wall can't cut into the gun.
    weaponView.clearFlags = eng::Camera::ClearFlags::Depth;
    // The mask has one bit per layer: layer 8 would give 256. An object under the weapon root has
    // to be on the Player layer itself to show up in this camera.
    weaponView.cullingMask = 1u << layers::Player;
    cam.WeaponCamera = &weaponView.gameObject();
    buildViewCameras(w, cam);
    return cam;
}

// Built once and shared, like bodyController. "Shoot" names both the trigger and the state it
// leads to, and the state falls back to "Idle" by itself when it ends.
eng::AnimatorControllerPtr taserController() {
    static const eng::AnimatorControllerPtr controller = [] {
        auto c = std::make_shared<eng::AnimatorController>("Taser");
        c->addTrigger("Shoot");
        c->addLayer("Base Layer");
        c->addState("Idle", 1.f, true);
        c->addState("Shoot", 0.3f);
        c->addTransition("Idle", "Shoot").whenTrigger("Shoot");
        c->addTransition("Shoot", "Idle").afterExitTime(1.f);
        return c;
    }();
    return controller;
}

} // namespace

// Needs a rig from buildPlayer, since it reads rig.camera without a check, and a player canvas to
// hold the button and gauge.
void buildTaser(eng::World& w, const PlayerRig& rig, eng::GameObject& hud) {
    eng::GameObject& view = rig.camera->gameObject();
    // In the camera's space: a little right, below and ahead of the eye, so the taser follows the
    // view without code of its own.
    eng::GameObject& obj = place(w, &view, "Taser", {0.25f, -0.2f, 0.5f});
    obj.setLayer(layers::Player);
    auto& taser = obj.addComponent<TaserGun>();
    // Finds the main camera on the view object itself, not the weapon camera, which sits on a
    // child.
    taser.playerCamera = view.getComponent<eng::Camera>();
    auto& source = obj.addComponent<eng::AudioSource>();
    source.setPlayOnAwake(false);
    taser.audioSource = &source;
    taser.shootClip = eng::AudioClip("Taser Shot", 0.4f);
    auto& model = place(w, &obj, "Taser Model").addComponent<eng::Animator>();
    model.gameObject().setLayer(layers::Player);
    model.setController(taserController());
    taser.animator = &model;
    // Has no parent, so the spark can stay at a hit point while the camera turns away.
    taser.hitParticle = &placeHidden(w, nullptr, "Taser Hit").addComponent<eng::ParticleSystem>();

    eng::Button& fire = button(w, hud, "Taser Button");
    // The method is bound by its name as text, so the compiler won't catch a mismatch if the
    // method is renamed.
    fire.onClick.bind(taser, "Shoot");
    taser.powerSlider = &place(w, &hud, "Taser Power").addComponent<eng::Slider>();
}

// The order matters: the role manager must exist before buildBodies and buildWeapons write to it,
// and the camera needs both the player and the weapon root. The rig holds plain pointers and owns
// none of the objects.
PlayerRig buildPlayer(eng::World& w) {
    PlayerRig rig;
    eng::GameObject& player = buildBody(w);
    rig.player = &player;
    rig.body = &player.addComponent<FPSPlayer>();
    rig.roles = &player.addComponent<MonsterTransformManager>();
    buildBodies(w, player, *rig.roles);
    eng::GameObject& weapons = buildWeapons(w, *rig.roles);
    rig.weapons = &weapons;
    rig.camera = &buildMainCamera(w, player, weapons);
    // Gets no entries here. addPoolEntry hands out indices in call order, so the first builder to
    // add one gets 0 and the next 1; reordering those builders shifts the indices.
    rig.pool = &place(w, nullptr, "Object Pool").addComponent<OruObjectPool>();
    // These links come last because both ends must exist. The body points to the weapons and
    // camera, and the camera points back to the body.
    rig.body->PlayerWeaponsComponent = weapons.getComponent<PlayerWeapons>();
    rig.body->CameraControlComponent = rig.camera;
    // The third-person view follows the body: the weapon light goes with it.
    rig.camera->PlayerCharacterComponent = rig.body;
    return rig;
}

} // namespace scenes
