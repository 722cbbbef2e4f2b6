#pragma once

#include "flow/PlayerRole.h"
#include "hideseek/RoomWorkNPC_AI.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/physics/Collider.h"

#include <glm/gtc/quaternion.hpp>

#include <vector>

// The room NPC spawner of a level scene: creates the level's room NPCs for the role when the level root
// asks, hands each its room, work points, player and HUD slot, counts the living, and in the Monster role
// calls the win when the last one dies. It gives no hunter: an NPC flees from a seeker only when its scene
// object or template names one.
class FleeAISpawner : public eng::Component {
    ENG_CLASS(FleeAISpawner, eng::Component)

    std::vector<eng::Template> fleePrefabs; // picked at random per NPC
    int monsterCount = 5;
    int humanCount = 4;
    std::vector<eng::Ref<eng::GameObject>> spawnPoints; // used in turn
    eng::Ref<eng::Collider> roomVolume;                 // set by the level root; each NPC gets the context's
    std::vector<eng::Ref<eng::GameObject>> workPoints;  // replaced by the task interaction points
    std::vector<eng::Ref<eng::GameObject>> _spawned;
    int _lastPrefabIndex = -1;
    int _aliveCount = 0;
    std::vector<NpcIcon> npcIcons; // slot i goes to the i-th NPC created

    void SpawnForRole(PlayerRole role, eng::GameObject* player);
    void Clear();
    void writeState(eng::StateWriter& out) const override;

private:
    void takeTaskInteractionPoints();
    void spawnOne(int i, eng::GameObject* player);
    glm::vec3 freePlaceNear(glm::vec3 point, glm::quat turn) const;
    void release(RoomWorkNPC_AI& ai, int i, eng::GameObject* player);
    void HandleFleeDead(RoomWorkNPC_AI* ai);
    bool savedRoleIsMonster() const;
    void callWin();
};
