#include "player/AmmoText.h"

#include "platform/core/GameObject.h"
#include "platform/math/NumberFormat.h"
#include "platform/ui/Text.h"

std::string AmmoText::label(int magazine, int reserve) {
    return eng::format::integer(magazine) + "/" + eng::format::integer(reserve);
}

std::string AmmoText::shownText() const {
    return showMags ? label(ammoGui, ammoGui2) : eng::format::integer(ammoGui2);
}

void AmmoText::start() {
    if (!uiText) {
        uiText = getComponent<eng::Text>();
    }
}

// After the weapons' every-frame step, so the label shows this frame's count.
void AmmoText::lateUpdate() {
    if (uiText) {
        uiText->text = shownText();
    }
}
