#include "flow/TimeStopAtEnable.h"

#include "platform/core/World.h"

void TimeStopAtEnable::onEnable() {
    eng::Time& t = world().time();
    if (t.timeScale() > 0.f) {
        t.setTimeScale(0.f);
    }
}

// Back to 1, not to the scale found at enable: the panel ends any slow motion with it.
void TimeStopAtEnable::onDisable() {
    eng::Time& t = world().time();
    if (t.timeScale() < 1.f) {
        t.setTimeScale(1.f);
    }
}
