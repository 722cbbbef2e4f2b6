/*
 * Holds the slideshow's scene settings together with the handles of its two running tweens.
 */
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/time/Ease.h"
#include "platform/time/Tween.h"

#include <vector>

namespace eng {
class Image;
}

// A looping slideshow that cross-fades its images in array order, with a progress bar that fills once.
class RelaxingImageFader : public eng::Component {
    ENG_CLASS(RelaxingImageFader, eng::Component)

    std::vector<eng::Ref<eng::Image>> images;
    // In seconds, as are the other durations here.
    float fadeDuration = 1.2f;
    float displayDuration = 1.5f;
    float minAlpha = 0.0f;
    float maxAlpha = 1.0f;
    eng::Ease fadeEase = eng::Ease::InOutSine;
    // When true, both tweens ignore the game's time scale and keep moving while it is 0.
    bool useUnscaledTime = false;
    // May be empty, in which case no bar tween is made.
    eng::Ref<eng::Image> progressFill;
    float progressFillTime = 7.0f;
    eng::Ease progressEase = eng::Ease::Linear;

    // Kept so that a disable or a rebuild can kill what is still running.
    eng::Sequence sequence;
    eng::Tween progressTween;

    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    void buildSlideshow();
    void startBar();
    eng::Tween fadeTo(const eng::Ref<eng::Image>& image, float alpha);
};
