// The room NPCs: one template per kind of worker, and the spawner's HUD slots.
#include "flow/LayersAndTags.h"
#include "hideseek/FleeAISpawner.h"
#include "hideseek/RagdollDeath.h"
#include "hideseek/RoomFleeDamageReceiver.h"
#include "hideseek/RoomWorkNPC_AI.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/OffscreenMarker.h"
#include "platform/ui/Image.h"
#include "scenes/HideSeekActors.h"
#include "scenes/SceneKit.h"

#include <array>
#include <string>

namespace scenes {

namespace {

// One row of the NPC table. A row becomes a template in roomNpcTemplates, and buildNpc turns it
// into an object: `name` prefixes the object's name and its panic and death clips, `face` goes to
// the AI as its icon's sprite name, and `moveSpeed` sets both the agent and the AI.
struct NpcKind {
    const char* name;
    const char* face; // the HUD sprite
    float moveSpeed;
};

constexpr std::array<NpcKind, 3> kKinds = {{
    {"Worker", "Worker Face", 2.6f},
    {"Porter", "Porter Face", 2.4f},
    {"Cook", "Cook Face", 2.8f},
}};

constexpr float kBodyRadius = 0.35f;
constexpr float kBodyHeight = 2.f; // up to the player's eye, so a level look meets the body

// Built on the first call and then shared by all room NPCs, so a change to the graph reaches each
// kind. It has no parameters or transitions, unlike the seeker's, so a change of state has to be
// asked for by state name from code.
eng::AnimatorControllerPtr npcController() {
    static const eng::AnimatorControllerPtr controller = [] {
        auto c = std::make_shared<eng::AnimatorController>("Room NPC");
        c->addLayer("Base Layer");
        c->addState("Idle", 1.f, true);
        c->addState("Walk", 1.f, true);
        c->addState("Run", 0.7f, true);
        c->addState("Work", 2.f, true);
        return c;
    }();
    return controller;
}

eng::AudioSource& source(eng::World& w, eng::GameObject& npc, const std::string& name, bool loop) {
    auto& s = place(w, &npc, name).addComponent<eng::AudioSource>();
    s.setPlayOnAwake(false);
    s.setLoop(loop);
    s.setSpatialBlend(1.f);
    return s;
}

// Numbers the names from 1: "Worker", 3 panic clips gives "Worker Panic 1" to "Worker Panic 3",
// all of the same length in seconds. A count of zero gives an empty list.
std::vector<eng::AudioClip> clips(const std::string& name, int count, float length) {
    std::vector<eng::AudioClip> out;
    for (int i = 1; i <= count; ++i) {
        out.emplace_back(name + " " + std::to_string(i), length);
    }
    return out;
}

// A ragdoll part: kinematic while alive, a hit collider on the NPC layer all along.
template <class Shape>
Shape& part(eng::World& w, eng::GameObject& parent, const std::string& name, glm::vec3 at) {
    eng::GameObject& obj = place(w, &parent, name, at);
    obj.setLayer(layers::NpcBody);
    auto& body = obj.addComponent<eng::Rigidbody>();
    body.mass = 10.f;
    return obj.addComponent<Shape>();
}

// Hips span 0.8 to 1.1 m, the spine 1.1 to 1.5 and the head 1.53 to 1.77, so the parts stay inside
// the 2 m main capsule. Keep that in mind when resizing either.
void buildRagdoll(eng::World& w, eng::GameObject& npc) {
    part<eng::BoxCollider>(w, npc, "Hips", {0.f, 0.95f, 0.f}).size = {0.4f, 0.3f, 0.25f};
    part<eng::BoxCollider>(w, npc, "Spine", {0.f, 1.3f, 0.f}).size = {0.45f, 0.4f, 0.25f};
    part<eng::SphereCollider>(w, npc, "Head", {0.f, 1.65f, 0.f}).radius = 0.12f;
}

void buildSounds(eng::World& w, eng::GameObject& npc, RoomWorkNPC_AI& ai, const std::string& kind) {
    ai.panicSource = &source(w, npc, "Panic Audio", false);
    ai.panicClips = clips(kind + " Panic", 3, 1.2f);
    ai.voiceSource = &source(w, npc, "Voice Audio", false);
    ai.deathClips = clips(kind + " Death", 2, 1.f);
    // The only looping source: steps last as long as the movement does, while panic and voice
    // clips play once. The footstep clips carry no kind name, so the kinds share them.
    ai.moveAudioSource = &source(w, npc, "Move Audio", true);
    ai.panicMoveClips = clips("Footsteps Run", 2, 0.8f);
}

eng::GameObject& buildNpc(eng::World& w, const NpcKind& kind) {
    eng::GameObject& npc = w.createObject(std::string(kind.name) + " NPC");
    npc.setLayer(layers::NpcBody);
    auto& agent = npc.addComponent<eng::NavAgent>();
    agent.speed = kind.moveSpeed;
    auto& ai = npc.addComponent<RoomWorkNPC_AI>();
    // Unfrozen: the gate holds the NPC before play; the spawner's release begins it with its room and work.
    ai.startFrozen = false;
    ai.aiIcon = kind.face;
    // The same value as the agent's speed above; change both together.
    ai.moveSpeed = kind.moveSpeed;
    npc.addComponent<RoomFleeDamageReceiver>();
    auto& capsule = npc.addComponent<eng::CapsuleCollider>();
    capsule.radius = kBodyRadius;
    capsule.height = kBodyHeight;
    // Centred at half its height, the capsule runs from 0 to 2 m, which puts the object's origin
    // at the feet.
    capsule.center = {0.f, kBodyHeight * 0.5f, 0.f};
    auto& ragdoll = npc.addComponent<RagdollDeath>();
    ragdoll.mainCollider = &capsule;
    ai.indicator = &npc.addComponent<eng::OffscreenMarker>();

    eng::GameObject& model = place(w, &npc, "Model");
    auto& animator = model.addComponent<eng::Animator>();
    animator.setController(npcController());
    ai.animator = &animator;
    buildRagdoll(w, npc);
    buildSounds(w, npc, ai, kind.name);
    return npc;
}

} // namespace

std::vector<eng::Template> roomNpcTemplates() {
    std::vector<eng::Template> out;
    for (const NpcKind& kind : kKinds) {
        // Captures the row by value and builds nothing yet: each call of the template makes a new
        // NPC in the world it is given.
        out.emplace_back([kind](eng::World& w) -> eng::GameObject& { return buildNpc(w, kind); });
    }
    return out;
}

// Call once per spawner: the templates are replaced, but the icon slots are appended.
void setUpFleeSpawner(eng::World& w, FleeAISpawner& spawner, eng::GameObject& hud) {
    spawner.fleePrefabs = roomNpcTemplates();
    eng::GameObject& panel = place(w, &hud, "NPC Icons");
    for (int i = 0; i < kRoomNpcSlots; ++i) {
        eng::Image& icon = image(w, panel, "NPC Icon " + std::to_string(i + 1));
        // A child of its icon, so hiding the icon hides the cross too.
        eng::Image& cross = image(w, icon.gameObject(), "Cross", "NpcCross");
        cross.gameObject().setActive(false);
        spawner.npcIcons.push_back({&icon, &cross, {}});
    }
}

} // namespace scenes
