/*
 * Builds a small world for room NPC tests: a walkable floor, a trigger box as the room, and two
 * bare objects for the player and the hunter. The constructor registers the build as a scene and
 * loads it, so the shared pointers are filled before a test body starts. A test then takes a
 * hidden NPC from npc(), changes its fields, and calls show() to bring it to life. Sounds are
 * checked through plays(), which counts by clip name, and positions through insideRoom().
 */
#pragma once

#include "hideseek/RagdollDeath.h"
#include "hideseek/RoomFleeDamageReceiver.h"
#include "hideseek/RoomWorkNPC_AI.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"
#include "platform/math/Random.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/store/KeyValueStore.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace hideseek_test {

// A 30 x 30 m floor (top at y = 0) with a 12 x 12 m room volume at its centre, a player and a hunter far
// away, and room NPCs made on request. No level flow manager: the NPCs' gate stays open.
class CrowdTest : public testing_support::WorldTest {
protected:
    static constexpr float kRoomHalf = 6.f;

    CrowdTest() {
        // As a registered scene the room can be loaded again by name; buildRoom then runs anew and
        // points `room`, `player` and `hunter` at the new objects.
        world.registerScene("Crowd Room", [this](eng::World& w) { buildRoom(w); });
        world.loadSceneNow("Crowd Room");
    }

    void buildRoom(eng::World& w) {
        eng::GameObject& floor = w.createObject("Floor");
        // The box is 1 m high, so a centre at -0.5 puts its top at y = 0.
        floor.transform().setPosition({0.f, -0.5f, 0.f});
        auto& box = floor.addComponent<eng::BoxCollider>();
        box.size = {30.f, 1.f, 30.f};
        box.navArea = eng::NavArea::Walkable;
        eng::GameObject& roomObj = w.createObject("Room Volume");
        roomObj.setLayer(2);
        // With a height of 3 m and its centre at 1.5 the volume reaches from the floor to y = 3.
        // As a trigger it marks the space without blocking bodies.
        roomObj.transform().setPosition({0.f, 1.5f, 0.f});
        room = &roomObj.addComponent<eng::BoxCollider>();
        room->size = {2 * kRoomHalf, 3.f, 2 * kRoomHalf};
        room->isTrigger = true;
        player = &w.createObject("Player");
        // The floor ends 15 m from the centre, so player and hunter both start off it; a test that
        // needs one of them near must move it.
        player->transform().setPosition({100.f, 0.f, 100.f});
        hunter = &w.createObject("Hunter");
        hunter->transform().setPosition({-100.f, 0.f, -100.f});
    }

    eng::KeyValueStore& store() { return world.store(); }
    eng::Random& random() { return world.random(); }
    std::size_t plays(const std::string& clip) { return world.system<eng::AudioSystem>().countOf(clip); }

    // An NPC at `at`, built hidden so a test can set its fields; show() runs its creation step.
    RoomWorkNPC_AI& npc(glm::vec3 at = {0.f, 0.f, 0.f}) {
        // The NPC is returned still hidden. Fields changed after show() come too late for its
        // creation step.
        eng::GameObject& obj = world.createObject("NPC");
        obj.setActive(false);
        obj.transform().setPosition(at);
        obj.addComponent<eng::NavAgent>();
        auto& ai = obj.addComponent<RoomWorkNPC_AI>();
        ai.startFrozen = false;
        ai.roomVolume = room;
        ai.player = player;
        ai.hunter = hunter;
        auto& anim = obj.addComponent<eng::Animator>();
        auto c = std::make_shared<eng::AnimatorController>("NPC");
        for (const char* s : {"Idle", "Walk", "Run", "Work"}) {
            c->addState(s, 1.f, true);
        }
        anim.setController(c);
        ai.panicSource = &source(obj, "Panic");
        // Each clip has its own name because plays() tells sounds apart by name alone.
        ai.panicClips = {eng::AudioClip("Panic A", 1.f), eng::AudioClip("Panic B", 1.f)};
        ai.moveAudioSource = &source(obj, "Move");
        ai.panicMoveClips = {eng::AudioClip("Steps", 0.5f)};
        ai.voiceSource = &source(obj, "Voice");
        ai.deathClips = {eng::AudioClip("Death A", 1.f), eng::AudioClip("Death B", 1.f)};
        return ai;
    }
    // The source sits on a child of the NPC and does not play on awake, so showing the NPC adds
    // nothing to the sound counts by itself.
    eng::AudioSource& source(eng::GameObject& obj, const std::string& name) {
        auto& s = world.createObject(name, &obj).addComponent<eng::AudioSource>();
        s.setPlayOnAwake(false);
        return s;
    }
    void show(RoomWorkNPC_AI& ai) { ai.gameObject().setActive(true); }
    std::vector<eng::Ref<eng::GameObject>> workPoints(std::initializer_list<glm::vec3> at) {
        std::vector<eng::Ref<eng::GameObject>> out;
        for (glm::vec3 p : at) {
            eng::GameObject& o = world.createObject("Work Point");
            o.transform().setPosition(p);
            out.emplace_back(&o);
        }
        return out;
    }
    // Height is ignored and the room's centre is taken as the origin. The extra millimetre absorbs
    // rounding at the wall: x = 6.0005 is inside, x = 6.01 is not.
    bool insideRoom(glm::vec3 p) const {
        return std::abs(p.x) <= kRoomHalf + 1e-3f && std::abs(p.z) <= kRoomHalf + 1e-3f;
    }

    eng::BoxCollider* room = nullptr;
    eng::GameObject* player = nullptr;
    eng::GameObject* hunter = nullptr;
};

} // namespace hideseek_test
