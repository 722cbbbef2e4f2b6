#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace eng {
class Button;
class Text;
} // namespace eng

// A confirm panel that counts 5 seconds down and then clicks its button for the player, again every second
// while it stays open.
class ConfirmPanel : public eng::Component {
    ENG_CLASS(ConfirmPanel, eng::Component)

    static constexpr int kSeconds = 5;
    static constexpr float kFirstTick = 0.2f;
    static constexpr float kTickPeriod = 1.f;

    int t = kSeconds;
    eng::Ref<eng::Text> timer;
    eng::Ref<eng::Button> showBtn;

    void onEnable() override;
    void onDisable() override;
    void ReduceTime();

    static void bindMethods(eng::MethodTable<ConfirmPanel>& t);

private:
    void showTime();
};
