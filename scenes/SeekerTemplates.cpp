// The AI seeker: one template per chapter, the seeker each environment holds and the spawn manager's list.
#include "flow/LayersAndTags.h"
#include "hideseek/EnemyFreeze.h"
#include "hideseek/SeekerNavMeshRoamer.h"
#include "hideseek/SeekerSpawnManager.h"
#include "hideseek/SimpleFieldOfView.h"
#include "hideseek/SimpleSeekerAI.h"
#include "platform/anim/Animator.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/CapsuleCollider.h"
#include "scenes/HideSeekActors.h"
#include "scenes/SceneKit.h"

#include <algorithm>
#include <array>
#include <string>

namespace scenes {

namespace {

struct SeekerKind {
    const char* name;
    float patrolSpeed;
    float chaseSpeed;
};

// Each chapter's seeker is a little quicker than the one before.
constexpr std::array<SeekerKind, kSeekerChapters> kSeekers = {{
    {"Butcher", 3.5f, 4.2f},
    {"Clown", 3.8f, 4.5f},
    {"Yeti", 4.1f, 4.8f},
}};

// At the height of the player's and the NPCs' body centres, so the cone reports a body, not a head that
// stands out of the blow's reach.
constexpr float kEyeHeight = 1.f;
constexpr float kBodyRadius = 0.4f;
constexpr float kBodyHeight = 2.f;

eng::AnimatorControllerPtr seekerController() {
    static const eng::AnimatorControllerPtr controller = [] {
        auto c = std::make_shared<eng::AnimatorController>("Seeker");
        c->addBool("IsWalking").addBool("IsRunning");
        c->addTrigger("Attack").addTrigger("LookAround").addTrigger("Victory").addTrigger("Lose");
        c->addTrigger("TakeDamage");
        c->addLayer("Base Layer");
        c->addState("Idle", 1.f, true);
        c->addState("Walk", 1.f, true);
        c->addState("Run", 0.7f, true);
        c->addState("Look Around", 2.f);
        c->addTransition("Idle", "Walk").whenBool("IsWalking", true);
        c->addTransition("Walk", "Idle").whenBool("IsWalking", false);
        c->addTransition("Walk", "Run").whenBool("IsRunning", true);
        c->addTransition("Run", "Walk").whenBool("IsRunning", false);
        c->addTransition("Idle", "Look Around").whenTrigger("LookAround");
        c->addTransition("Look Around", "Idle").afterExitTime(1.f);
        // The blow plays on the upper body while the legs keep running.
        c->addLayer("Body Top Layer", 0.f);
        c->addState("Empty", 1.f, true);
        c->addState("Attack", 1.f);
        c->addTransition("Empty", "Attack").whenTrigger("Attack");
        c->addTransition("Attack", "Empty").afterExitTime(1.f);
        return c;
    }();
    return controller;
}

eng::GameObject& buildSeeker(eng::World& w, const SeekerKind& kind) {
    eng::GameObject& seeker = w.createObject(std::string(kind.name) + " Seeker");
    seeker.setLayer(layers::Seeker);
    auto& agent = seeker.addComponent<eng::NavAgent>();
    agent.speed = kind.patrolSpeed;
    seeker.addComponent<SeekerNavMeshRoamer>();
    auto& brain = seeker.addComponent<SimpleSeekerAI>();
    brain.patrolSpeed = kind.patrolSpeed;
    brain.chaseSpeed = kind.chaseSpeed;

    auto& animator = place(w, &seeker, "Model").addComponent<eng::Animator>();
    animator.setController(seekerController());
    brain.animator = &animator;
    auto& eyes = place(w, &seeker, "Eyes", {0.f, kEyeHeight, 0.f}).addComponent<SimpleFieldOfView>();
    eyes.targetMask = (1 << layers::Player) | (1 << layers::NpcBody);
    eyes.obstacleMask = 1 << layers::Default;
    brain.fov = &eyes;

    // The body the taser's shot reaches, and the ice it shows while the seeker is frozen.
    auto& body = seeker.addComponent<eng::CapsuleCollider>();
    body.radius = kBodyRadius;
    body.height = kBodyHeight;
    body.center = {0.f, kBodyHeight * 0.5f, 0.f};
    eng::GameObject& ice = placeHidden(w, &seeker, "Ice Block", {0.f, kBodyHeight * 0.5f, 0.f});
    seeker.addComponent<EnemyFreeze>().iceBlock = &ice;
    return seeker;
}

} // namespace

eng::Template seekerTemplate(int chapter) {
    const SeekerKind kind = kSeekers[static_cast<std::size_t>(std::clamp(chapter, 0, kSeekerChapters - 1))];
    return [kind](eng::World& w) -> eng::GameObject& { return buildSeeker(w, kind); };
}

eng::GameObject& placeSeeker(eng::World& w, glm::vec3 at) {
    eng::GameObject& seeker = buildSeeker(w, kSeekers[0]);
    seeker.transform().setPosition(at);
    return seeker;
}

void setUpSeekerSpawnManager(SeekerSpawnManager& manager, eng::GameObject* spawnPoint) {
    manager.monsterSeekerSpawnPoint = spawnPoint;
    for (int chapter = 0; chapter < kSeekerChapters; ++chapter) {
        manager.seekerPrefabs.push_back(
            {kSeekers[static_cast<std::size_t>(chapter)].name, seekerTemplate(chapter)});
    }
}

} // namespace scenes
