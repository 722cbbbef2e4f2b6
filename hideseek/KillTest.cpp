#include "hideseek/KillTest.h"

#include "hideseek/RagdollDeath.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace {
constexpr float kTestForce = 7.f;
}

// Only the ragdoll: the NPC's own dead flag stays off, as its component is merely disabled by the death.
void KillTest::update() {
    if (!world().system<eng::Input>().getKeyDown("K")) {
        return;
    }
    if (RagdollDeath* ragdoll = getComponent<RagdollDeath>()) {
        ragdoll->Die(transform().forward(), kTestForce);
    }
}
