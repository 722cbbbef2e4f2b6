#pragma once

#include "flow/PlayerRole.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/physics/Collider.h"

#include <vector>

// The room NPC spawner. For now it only takes the room data; spawning the crowd comes with the hide-mode
// work.
class FleeAISpawner : public eng::Component {
    ENG_CLASS(FleeAISpawner, eng::Component)

    eng::Ref<eng::Collider> roomVolume;
    std::vector<eng::Ref<eng::GameObject>> workPoints;
    std::vector<eng::Ref<eng::GameObject>> spawnPoints;

    void SpawnForRole(PlayerRole role, eng::GameObject* player) {
        (void)role;
        (void)player;
    }
};
