/*
 * Gives props their shared helpers: freeing what hangs on an object about to be destroyed, finding
 * the player's impact effects and playing a sound at a varied pitch. For the first job
 * releaseDebris hands pooled children back to OruObjectPool, then has releaseProjectiles drop the
 * arrows as loose bodies.
 */
#include "props/PropKit.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/math/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "player/ArrowObject.h"
#include "player/CameraControl.h"
#include "player/FPSPlayer.h"
#include "player/OruObjectPool.h"

#include <algorithm>

namespace props {

namespace {

// The pool entry that holds `obj`, or -1.
int poolEntryOf(const OruObjectPool& pool, const eng::GameObject& obj) {
    for (std::size_t i = 0; i < pool.objRegistry.size(); ++i) {
        const auto& held = pool.objRegistry[i].pooledObjs;
        if (std::any_of(held.begin(), held.end(), [&obj](const auto& r) { return r.get() == &obj; })) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void returnMark(OruObjectPool& pool, eng::GameObject& holder, int entry) {
    if (!holder.children().empty()) {
        holder.children().front()->setActive(false);
    }
    pool.RecyclePooledObj(entry, holder);
}

// Children are walked from the back: each one let go leaves the list.
void returnMarks(eng::GameObject& prop) {
    OruObjectPool* pool = OruObjectPool::instance.get();
    if (!pool) {
        return;
    }
    const auto& kids = prop.children();
    for (std::size_t i = kids.size(); i-- > 0;) {
        eng::GameObject& kid = *kids[i];
        // Arrows are passed over here even if the pool holds them, because releaseProjectiles lets
        // them fall instead. Entry 0 is a valid one, so only -1 means not pooled.
        const int entry = kid.getComponent<WeaponArrowProjectile>() ? -1 : poolEntryOf(*pool, kid);
        if (entry >= 0) {
            returnMark(*pool, kid, entry);
        }
    }
}

void letGo(eng::GameObject& arrow) {
    arrow.transform().setParent(nullptr);
    if (auto* body = arrow.getComponent<eng::Rigidbody>()) {
        body->isKinematic = false;
    }
    if (auto* col = arrow.getComponent<eng::Collider>()) {
        col->setTrigger(false);
    }
    arrow.setTag("Usable");
    if (auto* flying = arrow.getComponent<ArrowObject>()) {
        flying->falling = true;
    }
}

} // namespace

// Searches the whole tree below the object but does not go into an arrow's own children. The list
// is live and shrinks as arrows detach: with three children, dropping index 2 leaves 1 and 0 in
// place.
void releaseProjectiles(eng::GameObject& obj) {
    const auto& kids = obj.children();
    for (std::size_t i = kids.size(); i-- > 0;) {
        eng::GameObject& kid = *kids[i];
        if (kid.getComponent<WeaponArrowProjectile>()) {
            letGo(kid);
        } else {
            releaseProjectiles(kid);
        }
    }
}

// The weapon object's effects win over the player object's; the result is null when neither has
// them, so callers must test it.
WeaponImpactEffects* playerWeaponEffects(eng::World& w) {
    CameraControl* cam = FPSPlayer::findMainCameraControl(w);
    if (!cam) {
        return nullptr;
    }
    if (cam->weaponObj) {
        if (auto* fx = cam->weaponObj->getComponent<WeaponImpactEffects>()) {
            return fx;
        }
    }
    return cam->playerObj ? cam->playerObj->getComponent<WeaponImpactEffects>() : nullptr;
}

void playAtRandomPitch(eng::AudioSource& source, float lowShare) {
    eng::World& w = source.world();
    const float scale = w.time().timeScale();
    // Pitch follows the time scale, so slow motion deepens the sound: a share of 0.75 at half
    // speed gives 0.375 to 0.5.
    source.setPitch(w.random().range(lowShare * scale, scale));
    source.play();
}

void releaseDebris(eng::GameObject& prop) {
    // Marks are looked for among direct children only, arrows at greater depth too.
    returnMarks(prop);
    releaseProjectiles(prop);
}

} // namespace props
