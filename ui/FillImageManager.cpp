/*
 * Drives one shared fill meter that calls back when full. StartFill stores the callback and starts
 * fillRoutine, which grows the fill each frame, hides the meter and then calls back. CancelFill
 * ends the run early and drops the callback. The isFilling flag, the routine handle and the
 * callback belong to one run and are cleared together at its end.
 */
#include "ui/FillImageManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Image.h"

namespace {

const eng::StaticsReset kStaticsReset([] { FillImageManager::instance.reset(); });

void showImage(const eng::Ref<eng::Image>& image, bool shown) {
    if (image) {
        image->gameObject().setActive(shown);
    }
}

} // namespace

void FillImageManager::awake() {
    // A meter of a scene that is going away does not count: the new level's meter takes over.
    FillImageManager* current = instance.get();
    if (current && current != this && !current->gameObject().destroying()) {
        eng::logWarningF("FillImageManager: a second meter on '{}' removes itself", name());
        world().destroy(gameObject());
        return;
    }
    instance = this;
    setFill(0.f);
    showMeter(false);
    showImage(adIcon, false);
}

bool FillImageManager::filling() const {
    // The flag alone could stay set if the routine stopped before its last steps, so the handle is
    // asked too.
    return isFilling && isRoutineRunning(fill_);
}

void FillImageManager::StartFill(std::function<void()> onComplete, bool showAdIcon) {
    if (filling()) {
        return;
    }
    showMeter(true);
    showImage(adIcon, showAdIcon);
    onCompleteCallback = std::move(onComplete);
    fill_ = startRoutine(fillRoutine(), "FillRoutine");
    if (!fill_) {
        // The routine could not start (the meter's object is hidden): nothing would ever finish it.
        isFilling = false;
        showMeter(false);
        onCompleteCallback = nullptr;
    }
}

void FillImageManager::CancelFill() {
    if (!isFilling) {
        return;
    }
    stopRoutine(fill_);
    setFill(0.f);
    showMeter(false);
    isFilling = false;
    forget();
}

eng::Routine FillImageManager::fillRoutine() {
    isFilling = true;
    setFill(0.f);
    float elapsed = 0.f;
    // Read once, so changing fillDuration during a fill affects the next one only. With 1.5 and
    // frames of 0.5 s the fill goes 0.33, 0.67, 1; a duration of 0 or less skips the loop.
    const float duration = fillDuration;
    while (elapsed < duration) {
        elapsed += world().time().deltaTime();
        setFill(duration > 0.f ? eng::math::clamp01(elapsed / duration) : 1.f);
        co_await eng::nextFrame();
    }
    setFill(1.f);
    co_await eng::waitSeconds(kFullHold);
    showMeter(false);
    isFilling = false;
    // Forgotten before the call, so the callback may start a new fill.
    std::function<void()> done = std::move(onCompleteCallback);
    // A moved-from std::function has an unspecified value, so the member is emptied explicitly
    // here.
    forget();
    if (done) {
        done();
    }
}

void FillImageManager::setFill(float amount) {
    if (fillImage) {
        fillImage->setFillAmount(amount);
    }
}

void FillImageManager::showMeter(bool shown) {
    showImage(fillImage, shown);
    showImage(fillImageParent, shown);
}

void FillImageManager::forget() {
    fill_ = {};
    onCompleteCallback = nullptr;
}
