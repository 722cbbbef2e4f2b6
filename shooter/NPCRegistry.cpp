/*
 * Joining skips a brain that is already listed, and leaving also clears out any references that
 * have gone null.
 */
#include "shooter/NPCRegistry.h"

#include "shooter/AI.h"

#include <algorithm>

void NPCRegistry::Register(AI& npc) {
    const eng::Ref<AI> ref(&npc);
    if (std::find(Npcs.begin(), Npcs.end(), ref) == Npcs.end()) {
        Npcs.push_back(ref);
    }
}

void NPCRegistry::Unregister(AI& npc) {
    const eng::Ref<AI> ref(&npc);
    std::erase_if(Npcs, [&](const eng::Ref<AI>& r) { return !r || r == ref; });
}
