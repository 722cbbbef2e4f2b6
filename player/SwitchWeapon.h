#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class GameStat;

namespace eng {
class Text;
}

// The buttons of the in-level weapon shop: each hands the player its weapon and closes the shop.
class SwitchWeapon : public eng::Component {
    ENG_CLASS(SwitchWeapon, eng::Component)
public:
    eng::Ref<GameStat> StatScr;
    eng::Ref<eng::Text> LevelNumberText; // optional
    eng::Ref<eng::Text> LevelNumberText2;

    void ChangeWeapon(int num);

    void start() override;

    static void bindMethods(eng::MethodTable<SwitchWeapon>& t);
};
