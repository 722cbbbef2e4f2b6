#include "platform/time/Time.h"

namespace eng {

void Time::beginFrame(float realDelta) {
    ++frameCount_;
    unscaledDeltaTime_ = realDelta;
    unscaledTime_ += realDelta;
    deltaTime_ = realDelta * timeScale_;
    time_ += deltaTime_;
    if (!dspStalled_) {
        dspTime_ += realDelta;
    }
}

void Time::beginFixedStep(double fixedTime) {
    fixedTime_ = fixedTime;
    inFixedStep_ = true;
}

std::chrono::system_clock::time_point Time::utcNow() const {
    return utcClock_ ? utcClock_() : std::chrono::system_clock::now();
}

std::chrono::system_clock::time_point Time::localNow() const {
    return utcNow() + localOffset_;
}

} // namespace eng
