#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

// Switches on the enemy group of the level being played (one child of `parent` per level index).
class EnemySpwanerMegaScript : public eng::Component {
    ENG_CLASS(EnemySpwanerMegaScript, eng::Component)

    eng::Ref<eng::GameObject> parent;

    void start() override;
};

// Marks an enemy group; no behaviour of its own.
class EnemySpwaner : public eng::Component {
    ENG_CLASS(EnemySpwaner, eng::Component)
};
