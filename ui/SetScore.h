#pragma once

#include "platform/core/Component.h"

// On a text label: shows the saved score.
class SetScore : public eng::Component {
    ENG_CLASS(SetScore, eng::Component)

    void onEnable() override { refresh(); }
    void update() override { refresh(); }

private:
    void refresh();

    int shown_ = -1;
    bool written_ = false;
};
