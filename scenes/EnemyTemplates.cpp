#include "scenes/EnemyTemplates.h"

#include "flow/LayersAndTags.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/DamageIndicator.h"
#include "platform/render/ParticleSystem.h"
#include "scenes/EnvironmentScenes.h"
#include "scenes/SceneKit.h"
#include "shooter/AI.h"
#include "shooter/AIManager.h"
#include "shooter/AlertEnemy.h"
#include "shooter/CharacterDamage.h"
#include "shooter/DestroyAfterSomeTime2.h"
#include "shooter/LocationDamage.h"
#include "shooter/NPCAttack.h"

#include <array>

namespace scenes {

namespace {

// Sight and shots stop on the environment, the player, the player's body parts and other NPCs.
constexpr int kSearchMask =
    (1 << layers::Default) | (1 << layers::Player) | (1 << layers::NpcBody) | (1 << layers::PlayerBody);
constexpr float kEyeHeight = 1.7f; // the head's centre: the sight ray starts inside it, which rays pass
constexpr float kHeadMultiplier = 2.5f;
constexpr float kLegMultiplier = 0.6f;
// A burned body stays this long (its burn animation), then goes.
constexpr float kBurnedBodyTime = 5.f;
constexpr float kBurnFireRate = 40.f;
// The ragdoll's parts, heaviest at the chest so a hit part drags the body rather than flies off.
constexpr float kChestMass = 3.f;
constexpr float kLegsMass = 2.f;
constexpr float kHeadMass = 0.5f;

// One controller is built on the first call and shared by all enemies, so a change to its states
// reaches every one of them. Death can be entered from Idle or from Burn, and no transition leads
// out of it.
eng::AnimatorControllerPtr enemyController() {
    static const eng::AnimatorControllerPtr controller = [] {
        auto c = std::make_shared<eng::AnimatorController>("Enemy Soldier");
        c->addInt("AnimState").addBool("Death").addBool("Death2").addBool("Burn");
        c->addLayer("Base Layer");
        c->addState("Idle", 1.f, true);
        c->addState("Death", 1.2f);
        c->addState("Burn", 1.f, true);
        c->addTransition("Idle", "Death").whenBool("Death", true);
        c->addTransition("Idle", "Burn").whenBool("Burn", true);
        c->addTransition("Burn", "Death").whenBool("Death", true); // a burned fighter falls
        return c;
    }();
    return controller;
}

template <class Shape>
Shape& bodyPart(eng::World& w, eng::GameObject& root, AI& brain, const std::string& name, glm::vec3 at,
                float multiplier) {
    eng::GameObject& part = place(w, &root, name, at);
    part.setLayer(layers::NpcBody);
    part.setTag(tags::Flesh);
    auto& body = part.addComponent<eng::Rigidbody>();
    body.isKinematic = true;
    auto& shape = part.addComponent<Shape>();
    auto& location = part.addComponent<LocationDamage>();
    location.AIComponent = &brain;
    location.damageMultiplier = multiplier;
    return shape;
}

// The flames shown on a burned enemy and the removal of its body, both off until the flame ray burns it.
void buildBurn(eng::World& w, eng::GameObject& root, AI& brain) {
    brain.BurnFire = &placeHidden(w, &root, "Burn Fire", {0.f, 1.f, 0.f});
    brain.BurnFire->addComponent<eng::ParticleSystem>().emission.rateOverTime = kBurnFireRate;
    auto& removal = root.addComponent<DestroyAfterSomeTime2>();
    removal.TimeToDestroy = kBurnedBodyTime;
    removal.setEnabled(false);
}

// The body parts as a ragdoll hung on the chest: the head on a neck joint, the legs on a hip hinge whose
// pivot sits behind the chest's centre, so a dead body folds forward over the legs, tips over and lies.
// Kinematic while the NPC lives, the joints hold nothing until the death makes the parts physical.
void joinRagdoll(eng::GameObject& root) {
    eng::GameObject& chest = root.transform().find("Chest")->gameObject();
    auto* chestBody = chest.getComponent<eng::Rigidbody>();
    chestBody->mass = kChestMass;
    eng::GameObject& head = root.transform().find("Head")->gameObject();
    head.getComponent<eng::Rigidbody>()->mass = kHeadMass;
    auto& neck = head.addComponent<eng::ConeTwistJoint>();
    neck.connectedBody = chestBody;
    neck.pivot = {0.f, -0.15f, 0.f};
    neck.axis = {0.f, 1.f, 0.f};
    neck.swingSpan1 = neck.swingSpan2 = 40.f;
    neck.twistSpan = 30.f;
    eng::GameObject& legs = root.transform().find("Legs")->gameObject();
    legs.getComponent<eng::Rigidbody>()->mass = kLegsMass;
    auto& hip = legs.addComponent<eng::HingeJoint>();
    hip.connectedBody = chestBody;
    hip.pivot = {0.f, 0.45f, -0.1f};
    hip.axis = {1.f, 0.f, 0.f};
    hip.minAngle = -110.f;
    hip.maxAngle = 110.f;
}

// Sets the values all shooter enemies share; the damage comes from the look and is set by
// buildShooterEnemy. The flash is a child of the gun, so hiding the gun hides it too.
void buildGun(eng::World& w, eng::GameObject& root, NPCAttack& gun) {
    eng::GameObject& held = place(w, &root, "Gun", {0.2f, 1.3f, 0.4f});
    gun.muzzleFlash = &placeHidden(w, &held, "Muzzle Flash", {0.f, 0.f, 0.5f});
    gun.firesnd = eng::AudioClip("Enemy Rifle Fire", 0.3f);
    gun.burstShots = 3;
    gun.randomShots = 2;
    gun.fireRate = 0.15f;
    gun.inaccuracy = 0.5f;
    gun.TimeToOnCrouchState = 4.f;
    gun.TimeToOnStandState = 2.f;
}

} // namespace

// The values follow the field order of EnemyLook: name, hit points, damage, shoot range, burst
// pause. The Brute thus has 160 hit points, does 2 damage, shoots from up to 15 and pauses for 3.
const std::vector<EnemyLook>& monsterEnemyLooks() {
    static const std::vector<EnemyLook> looks = {
        {"Raider", 100.f, 1.5f, 20.f, 2.5f},
        {"Brute", 160.f, 2.f, 15.f, 3.f},
    };
    return looks;
}

const std::vector<EnemyLook>& humanEnemyLooks() {
    static const std::vector<EnemyLook> looks = {
        {"Guard", 100.f, 1.5f, 20.f, 2.5f},
        {"Marksman", 80.f, 2.f, 30.f, 3.f},
    };
    return looks;
}

eng::GameObject& buildShooterEnemy(eng::World& w, const EnemyLook& look, eng::GameObject* parent,
                                   glm::vec3 local) {
    eng::GameObject& root = place(w, parent, look.name, local);
    root.addComponent<eng::NavAgent>().speed = 3.5f;
    auto& voice = root.addComponent<eng::AudioSource>();
    voice.setPlayOnAwake(false);
    root.addComponent<eng::Animator>().setController(enemyController());
    auto& brain = root.addComponent<AI>();
    brain.EnemyName = look.name;
    brain.searchMask = kSearchMask;
    brain.eyeHeight = kEyeHeight;
    brain.shootRange = look.shootRange;
    brain.burstPause = look.burstPause;
    brain.vocalFx = &voice;
    auto& gun = root.addComponent<NPCAttack>();
    gun.damage = look.damage;
    auto& health = root.addComponent<CharacterDamage>();
    health.isEnemy = true;
    health.hitPoints = look.hitPoints;
    health.dieSound = eng::AudioClip("Enemy Death", 1.2f);
    root.addComponent<AlertEnemy>().setEnabled(false);
    root.addComponent<eng::DamageIndicator>();
    bodyPart<eng::SphereCollider>(w, root, brain, "Head", {0.f, kEyeHeight, 0.f}, kHeadMultiplier).radius =
        0.15f;
    auto* head = root.transform().find("Head")->gameObject().getComponent<LocationDamage>();
    head->isHeadshot = true;
    head->headShot = eng::AudioClip("Head Shot Kill", 0.8f);
    bodyPart<eng::BoxCollider>(w, root, brain, "Chest", {0.f, 1.2f, 0.f}, 1.f).size = {0.5f, 0.6f, 0.3f};
    bodyPart<eng::BoxCollider>(w, root, brain, "Legs", {0.f, 0.45f, 0.f}, kLegMultiplier).size = {0.4f, 0.9f,
                                                                                                  0.3f};
    joinRagdoll(root);
    buildGun(w, root, gun);
    // Hidden when it dies: its body parts fall, the gun would stay in the air.
    health.gunObj = &root.transform().find("Gun")->gameObject();
    addEnemyLooks(w, root);
    buildBurn(w, root, brain);
    return root;
}

// The look is captured by value, so the template stays usable after the caller's look is gone.
// Each call builds a new enemy with no parent, at the default position.
eng::Template enemyTemplate(const EnemyLook& look) {
    return [look](eng::World& w) -> eng::GameObject& { return buildShooterEnemy(w, look); };
}

// Appends to the manager's pools and point lists without clearing them, so a second call on the
// same manager would double every entry.
void fillEnemyManager(eng::World& w, AIManager& ai) {
    for (const EnemyLook& look : monsterEnemyLooks()) {
        ai.monsterEnemiesObjects.push_back(enemyTemplate(look));
    }
    for (const EnemyLook& look : humanEnemyLooks()) {
        ai.humanEnemiesObjects.push_back(enemyTemplate(look));
    }
    ai.EnemiesObjects = ai.monsterEnemiesObjects;
    // In each yard, on the far side of the hider's spawn, clear of the rooms (all at z > 0).
    constexpr std::array<glm::vec2, 4> kOffsets = {{{-4.f, 10.f}, {4.f, 12.f}, {-8.f, 14.f}, {8.f, 9.f}}};
    // The lists below are matched to environmentLayouts() by index: reordering the layouts without
    // reordering these would put the points in the wrong yard.
    eng::GameObject& root = place(w, nullptr, "Enemy Points");
    std::array<std::vector<eng::Ref<eng::GameObject>>*, 3> lists = {&ai.EnemyPoints, &ai.EnemyPoints2ndEnv,
                                                                    &ai.EnemyPoints3rdEnv};
    for (std::size_t env = 0; env < lists.size(); ++env) {
        const EnvironmentPlan plan = planOf(environmentLayouts()[env]);
        eng::GameObject& group = place(w, &root, environmentLayouts()[env].title + " Enemy Points");
        for (std::size_t i = 0; i < kOffsets.size(); ++i) {
            // The offset's y is a depth, so it is added to z. Dockyard's hider spawns at x 6, z
            // -20, and the offset {-4, 10} gives a point at x 2, z -10.
            const glm::vec3 at{plan.hiderSpawn.x + kOffsets[i].x, 0.f, plan.hiderSpawn.z + kOffsets[i].y};
            lists[env]->emplace_back(&placeHidden(w, &group, "Enemy Point " + std::to_string(i + 1), at));
        }
    }
    // The loop creates the groups in layout order, so the first child is the first environment's
    // group.
    ai.RootObjectOfEnemyPoints = root.children().front();
}

} // namespace scenes
