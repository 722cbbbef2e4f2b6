/*
 * Enabling the panel restarts its countdown and disabling it stops the ticks.
 */
#include "ui/ConfirmPanel.h"

#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

#include <string>

void ConfirmPanel::bindMethods(eng::MethodTable<ConfirmPanel>& table) {
    ENG_BIND(table, ReduceTime);
}

void ConfirmPanel::onEnable() {
    t = kSeconds;
    showTime();
    invokeRepeating(&ConfirmPanel::ReduceTime, kFirstTick, kTickPeriod);
}

void ConfirmPanel::onDisable() {
    cancelInvoke(&ConfirmPanel::ReduceTime);
}

void ConfirmPanel::ReduceTime() {
    // From 5, the ticks at 0.2 to 4.2 seconds show 4 down to 0; the sixth, at 5.2, is the first to
    // click.
    if (t <= 0) {
        if (showBtn) {
            showBtn->onClick.invoke();
        }
        return;
    }
    --t;
    showTime();
}

void ConfirmPanel::showTime() {
    if (timer) {
        timer->text = std::to_string(t);
    }
}
