#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <string>

namespace eng {
class Text;
}

// The HUD's ammunition label (and its shadow copy): the weapon in hand writes the magazine and the reserve
// every frame, and the label shows "30/150", or the reserve alone for a weapon that fires from it directly.
class AmmoText : public eng::Component {
    ENG_CLASS(AmmoText, eng::Component)
public:
    int ammoGui = 0;            // rounds in the magazine
    int ammoGui2 = 0;           // reserve
    bool showMags = true;       // the weapon reloads from a magazine
    eng::Ref<eng::Text> uiText; // found on the own object when not set

    // "magazine/reserve", the way the HUD writes ammunition.
    static std::string label(int magazine, int reserve);
    std::string shownText() const;

    void start() override;
    void lateUpdate() override;
};
