/*
 * Cycles sprites through mainImage beneath an overlay whose alpha covers each swap. onEnable
 * brings the index into range, shows that slide and restarts BlendLoop, which then advances the
 * index once per cycle. The index lives in the component, so a new loop carries on from the last
 * completed slide.
 */
#include "ui/ImageBlender.h"

#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Image.h"

void ImageBlender::bindMethods(eng::MethodTable<ImageBlender>& t) {
    ENG_BIND(t, BlendLoop);
}

void ImageBlender::onEnable() {
    if (images.empty()) {
        return;
    }
    const int n = static_cast<int>(images.size());
    if (currentImageIndex < 0 || currentImageIndex >= n) {
        eng::logWarningF("ImageBlender on '{}': slide {} is out of range; starting at 0", name(),
                         currentImageIndex);
        currentImageIndex = 0;
    }
    show(currentImageIndex);
    // A disable without a hide keeps the old loop running: one loop at a time.
    stopRoutine(&ImageBlender::BlendLoop);
    startRoutine(&ImageBlender::BlendLoop);
}

void ImageBlender::show(int index) {
    if (mainImage) {
        mainImage->sprite = images[static_cast<std::size_t>(index)];
    }
}

eng::Routine ImageBlender::BlendLoop() {
    while (!images.empty()) {
        const int n = static_cast<int>(images.size());
        // A blendTime of 0 or less skips both fades, so the division never sees zero.
        for (float elapsed = 0.0f; elapsed < blendTime; elapsed += world().time().deltaTime()) {
            setOverlayAlpha(elapsed / blendTime);
            co_await eng::nextFrame();
        }
        setOverlayAlpha(1.0f);
        // Swapped while the overlay is at full alpha. The index itself moves after the fade-out,
        // so a restart in between shows the previous slide again. With 3 slides, index 2 wraps to
        // 0.
        show((currentImageIndex + 1) % n);
        for (float elapsed = 0.0f; elapsed < blendTime; elapsed += world().time().deltaTime()) {
            setOverlayAlpha(1.0f - elapsed / blendTime);
            co_await eng::nextFrame();
        }
        setOverlayAlpha(0.0f);
        currentImageIndex = (currentImageIndex + 1) % n;
        co_await eng::waitRealSeconds(blendTime);
    }
}

void ImageBlender::setOverlayAlpha(float a) {
    if (overlayImage) {
        overlayImage->setAlpha(eng::math::clamp01(a));
    }
}
