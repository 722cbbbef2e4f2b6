#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <vector>

class AI;

// The live shooter NPCs of a scene: brains join when enabled and leave when they die or are disabled.
class NPCRegistry : public eng::Component {
    ENG_CLASS(NPCRegistry, eng::Component)

    std::vector<eng::Ref<AI>> Npcs;

    void Register(AI& npc);
    void Unregister(AI& npc);
};
