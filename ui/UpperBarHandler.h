#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <vector>

class GameStat;

// The level's top bar: every one of its buttons leads back to the menu.
class UpperBarHandler : public eng::Component {
    ENG_CLASS(UpperBarHandler, eng::Component)

    eng::Ref<GameStat> StatScr;
    std::vector<eng::Ref<eng::GameObject>> TalentsButton;

    void RankingClick() { toMenu(); }
    void Home() { toMenu(); }
    void SettingsClick() { toMenu(); }
    void ShopClick() { toMenu(); }
    void WeaponClick() { toMenu(); }
    void TalentClick() { toMenu(); }

    static void bindMethods(eng::MethodTable<UpperBarHandler>& t);

private:
    void toMenu();
};
