/*
 * Reports the impact effects' counters and last choices as named values, without changing any of
 * them. The count of marks on screen is worked out afresh from the object pool on each call, while
 * the other values are what the last impacts left in the fields.
 */
#include "platform/core/StateWriter.h"
#include "player/OruObjectPool.h"
#include "player/WeaponEffects.h"

#include <algorithm>

// The marks on screen: the active objects of every pool entry a mark list names.
int WeaponEffects::shownMarks() const {
    const OruObjectPool* pool = OruObjectPool::instance.get();
    if (!pool) {
        return 0;
    }
    std::vector<int> entries;
    for (const std::vector<int>* ids :
         {&dirtMarksID, &metalMarksID, &woodMarksID, &glassMarksID, &stoneMarksID, &dirtMarksMeleeID,
          &metalMarksMeleeID, &woodMarksMeleeID}) {
        entries.insert(entries.end(), ids->begin(), ids->end());
    }
    // Two surfaces may name the same pool entry, and its objects must count once. Equal numbers
    // have to be adjacent for unique to drop them, hence the sort: {4, 2, 4} becomes {2, 4}.
    std::sort(entries.begin(), entries.end());
    entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
    int shown = 0;
    for (int e : entries) {
        // The lists are scene data, so an entry is checked against the registry before it is used
        // as an index.
        if (e <= 0 || e >= static_cast<int>(pool->objRegistry.size())) {
            continue;
        }
        for (const eng::Ref<eng::GameObject>& obj :
             pool->objRegistry[static_cast<std::size_t>(e)].pooledObjs) {
            shown += obj && obj->activeSelf() ? 1 : 0;
        }
    }
    return shown;
}

void WeaponEffects::writeState(eng::StateWriter& out) const {
    out.write("marksMade", marksMade);
    out.write("shownMarks", shownMarks());
    out.write("markObjID", markObjID);
    const eng::GameObject* mark = lastMark.get();
    out.write("lastMarkShown", mark && mark->activeSelf());
    // placeMark parents the pooled holder to the surface it hit, so the parent's name tells what
    // carries the mark.
    const eng::GameObject* on = mark && mark->parent() ? mark->parent() : nullptr;
    out.write("lastMarkOn", on ? on->name() : std::string());
    out.write("lastSurface", lastSurface);
    out.write("hitSound", hitSound.name());
    out.write("hitVolumeAmt", hitVolumeAmt);
    out.write("explosionsShown", explosionsShown);
}
