/*
 * Keeps a fixed set of copies for each registry entry, so spawning reuses objects instead of
 * creating them. Start fills the entries with inactive copies parented to the pool; spawning
 * places and activates the next one in turn, and recycling hides it under the pool again. Callers
 * name an entry by its registry index, which is range-checked.
 */
#include "player/OruObjectPool.h"

#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "player/CameraControl.h"
#include "player/FPSRigidBodyWalker.h"

#include <algorithm>

namespace {

// The instance link is static and outlives any one pool object, so it is cleared through this
// hook.
const eng::StaticsReset kStaticsReset([] { OruObjectPool::instance.reset(); });

} // namespace

void OruObjectPool::awake() {
    instance = this;
    myTransform = &gameObject();
}

void OruObjectPool::start() {
    if (CameraControl* cam = world().findObjectOfType<CameraControl>(); cam && cam->playerObj) {
        if (auto* walker = cam->playerObj->getComponent<FPSRigidBodyWalker>()) {
            FPSWalkerCapsule = walker->capsule.get();
        }
    }
    // Filling comes after the capsule lookup, since fill needs the capsule to set up the ignored
    // collisions.
    for (MultiDimensionalPool& pool : objRegistry) {
        fill(pool);
    }
}

void OruObjectPool::fill(MultiDimensionalPool& pool) {
    ENG_FAIL_IF(!pool.obj, "OruObjectPool: an entry of \"{}\" has no object to copy",
                gameObject().name().c_str());
    const eng::Transform& at = transform();
    for (int i = 0; i < pool.poolSize; ++i) {
        eng::GameObject& copy = world().instantiate(pool.obj, at.position(), at.rotation());
        if (pool.ignorePlayerCollision && FPSWalkerCapsule) {
            // Inactive children are included so that colliders switched on later ignore the player
            // too.
            for (eng::Collider* c : copy.getComponentsInChildren<eng::Collider>(eng::Include::Inactive)) {
                world().system<eng::Physics>().ignoreCollision(*c, *FPSWalkerCapsule);
            }
        }
        copy.setActive(false);
        copy.transform().setParent(&transform());
        pool.pooledObjs.emplace_back(&copy);
    }
}

MultiDimensionalPool* OruObjectPool::entry(int objRegIndex) {
    ENG_FAIL_IF_V(objRegIndex < 0 || objRegIndex >= static_cast<int>(objRegistry.size()), nullptr,
                  "OruObjectPool: no entry {} (the pool holds {})", objRegIndex, objRegistry.size());
    return &objRegistry[static_cast<std::size_t>(objRegIndex)];
}

eng::GameObject* OruObjectPool::SpawnPooledObj(int objRegIndex, glm::vec3 spawnPosition,
                                               glm::quat spawnRotation) {
    MultiDimensionalPool* pool = entry(objRegIndex);
    if (!pool) {
        return nullptr;
    }
    ENG_FAIL_IF_V(pool->pooledObjs.empty(), nullptr, "OruObjectPool: entry {} holds no objects", objRegIndex);
    // The turn wraps round: with 3 copies and nextActive 2, slot 2 is used and nextActive becomes
    // 0. Whether the copy is still in use isn't checked, so the one handed out longest ago is
    // simply moved.
    const std::size_t slot = static_cast<std::size_t>(pool->nextActive) % pool->pooledObjs.size();
    // Advanced before the check for a destroyed copy, so a dead slot costs one failed spawn and
    // the next call moves on.
    pool->nextActive = static_cast<int>((slot + 1) % pool->pooledObjs.size());
    eng::GameObject* obj = pool->pooledObjs[slot].get();
    // A copy dies with an object it was attached to (a removed body): hand out nothing rather than a dead
    // one.
    ENG_FAIL_IF_V(!obj, nullptr, "OruObjectPool: object {} of entry {} was destroyed", slot, objRegIndex);
    // Placed while still inactive if it was hidden, so it doesn't become active at its old
    // position.
    obj->transform().setPositionAndRotation(spawnPosition, spawnRotation);
    obj->setActive(true);
    return obj;
}

eng::GameObject* OruObjectPool::RecyclePooledObj(int objRegIndex, eng::GameObject& obj) {
    MultiDimensionalPool* pool = entry(objRegIndex);
    if (!pool) {
        return nullptr;
    }
    const auto held = std::find_if(pool->pooledObjs.begin(), pool->pooledObjs.end(),
                                   [&obj](const eng::Ref<eng::GameObject>& r) { return r.get() == &obj; });
    ENG_FAIL_IF_V(held == pool->pooledObjs.end(), nullptr, "OruObjectPool: entry {} does not hold \"{}\"",
                  objRegIndex, obj.name().c_str());
    // The turn order is left alone: a recycled copy waits until its slot comes round again.
    obj.transform().setParent(&transform());
    obj.setActive(false);
    return &obj;
}
