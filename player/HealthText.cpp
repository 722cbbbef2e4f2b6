#include "player/HealthText.h"

#include "platform/core/GameObject.h"
#include "platform/math/NumberFormat.h"
#include "platform/ui/Text.h"

// The number is formatted again only when it changes or something else wrote the label.
void HealthText::lateUpdate() {
    auto* label = getComponent<eng::Text>();
    if (!label) {
        return;
    }
    if (written_ && healthGui == shownHealth_ && label->text == shownText_) {
        return;
    }
    written_ = true;
    shownHealth_ = healthGui;
    shownText_ = eng::format::number(healthGui, "F0");
    label->text = shownText_;
}
