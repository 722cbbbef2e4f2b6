#pragma once

#include "player/MultiDimensionalPool.h"
#include "player/WeaponBehavior.h"

#include <vector>

namespace eng {
class Collider;
}

// The level's pre-made objects: marks, sound emitters, shells, arrows and grenades. Every copy is made before
// the first frame; afterwards objects are only shown, moved and hidden, the oldest taken again when all are
// out.
class OruObjectPool : public WeaponObjectPool {
    ENG_CLASS(OruObjectPool, WeaponObjectPool)
public:
    static inline eng::Ref<OruObjectPool> instance; // the last one created

    std::vector<MultiDimensionalPool> objRegistry; // entry 0: the impact sound emitters
    eng::Ref<eng::GameObject> myTransform;
    eng::Ref<eng::Collider> FPSWalkerCapsule;

    eng::GameObject* SpawnPooledObj(int objRegIndex, glm::vec3 spawnPosition,
                                    glm::quat spawnRotation) override;
    eng::GameObject* RecyclePooledObj(int objRegIndex, eng::GameObject& obj) override;

    void awake() override;
    void start() override;

private:
    MultiDimensionalPool* entry(int objRegIndex);
    void fill(MultiDimensionalPool& pool);
};
