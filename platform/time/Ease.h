#pragma once

#include <cstdint>

namespace eng {

// Easing curves of the tweens: each maps the linear progress 0..1 to the eased progress. Every curve starts
// at 0 and ends at 1; the Back and Elastic curves overshoot in between.
enum class Ease : std::uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// Eased progress for t (clamped to 0..1).
float evaluateEase(Ease ease, float t);

} // namespace eng
