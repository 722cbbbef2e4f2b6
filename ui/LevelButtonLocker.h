#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <vector>

namespace eng {
class Button;
}

// One level's button and the lock drawn over it.
struct LevelItem {
    eng::Ref<eng::Button> button;
    eng::Ref<eng::GameObject> Lock;
};

// On the level panel: each time the panel shows, opens the chosen role's levels up to its saved progress and
// makes the next one playable (its lock still drawn); the rest stay grey and locked.
class LevelButtonLocker : public eng::Component {
    ENG_CLASS(LevelButtonLocker, eng::Component)

    static constexpr float kScrollAnimSeconds = 2.f;

    bool useSeekerAndHiderPref = false;
    std::vector<LevelItem> levelButtons;
    int hiderUnlockedlvls = 0;
    int seekerUnlockedlvls = 0;
    eng::Ref<eng::GameObject> ScrollAnim;

    void onEnable() override;
    void UnlockOnly2Levels();
    void StopScrollAnim();

    static void bindMethods(eng::MethodTable<LevelButtonLocker>& t);

private:
    int readProgress(std::string_view key) const;
    void applyLockState();
    void setScrollAnim(bool on);
};
