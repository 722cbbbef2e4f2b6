/*
 * Shows `healthGui` without decimals, in lateUpdate so values set during update appear that frame.
 */
#include "combat/HealthText.h"

#include "platform/core/GameObject.h"
#include "platform/math/NumberFormat.h"
#include "platform/ui/Text.h"

void HealthText::lateUpdate() {
    if (auto* label = getComponent<eng::Text>()) {
        label->text = eng::format::number(healthGui, "F0");
    }
}
