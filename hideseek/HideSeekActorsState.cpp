// What the runner's state file shows of the hide-mode actors.
#include "hideseek/FleeAISpawner.h"
#include "hideseek/RagdollDeath.h"
#include "hideseek/RoomFleeDamageReceiver.h"
#include "hideseek/RoomWorkNPC_AI.h"
#include "hideseek/SimpleSeekerAI.h"
#include "platform/core/StateWriter.h"

void RoomWorkNPC_AI::writeState(eng::StateWriter& out) const {
    out.write("state", toString(state));
    out.write("isDead", isDead);
    // An empty name means that no hunter is set.
    out.write("hunter", hunter ? hunter->name() : std::string());
}

void RoomFleeDamageReceiver::writeState(eng::StateWriter& out) const {
    out.write("health", health);
}

void RagdollDeath::writeState(eng::StateWriter& out) const {
    out.write("isDead", isDead);
}

void SimpleSeekerAI::writeState(eng::StateWriter& out) const {
    // Empty while the seeker has no target.
    out.write("target", _target ? _target->name() : std::string());
    out.write("holdsStill", holding_);
    out.write("isExternallyFrozen", isExternallyFrozen);
}

void FleeAISpawner::writeState(eng::StateWriter& out) const {
    int spawned = 0;
    for (const eng::Ref<eng::GameObject>& npc : _spawned) {
        // Counts the references that still hold an object, so it can differ from aliveCount: with
        // five NPCs made and one dead but its body still in the scene, this gives 5 and aliveCount
        // 4. An object without the NPC component is counted here only.
        spawned += npc ? 1 : 0;
    }
    out.write("spawned", spawned);
    out.write("aliveCount", _aliveCount);
}
