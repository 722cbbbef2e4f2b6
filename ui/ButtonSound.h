#pragma once

#include "platform/core/Component.h"

// Makes its button play the click sound of the current scene's manager (the level's or the menu's). Each
// manager's listener is added once per button, however often the button is shown again.
class ButtonSound : public eng::Component {
    ENG_CLASS(ButtonSound, eng::Component)

    void onEnable() override;

private:
    bool levelClickAdded_ = false;
    bool menuClickAdded_ = false;
};
