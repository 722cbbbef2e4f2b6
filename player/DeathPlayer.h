#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <vector>

// The death view: when its object is shown it shows the dead body of the character the player wore, and in
// the Human role starts the fail road.
class DeathPlayer : public eng::Component {
    ENG_CLASS(DeathPlayer, eng::Component)
public:
    std::vector<eng::Ref<eng::GameObject>> humanBodys;      // one dead body per human character index
    std::vector<eng::Ref<eng::GameObject>> deathCharacters; // one dead body per monster character index

    void onEnable() override;

private:
    void showMonsterBody();
    void showHumanBody();
    void runFailRoad();
};
