#include "platform/ui/Image.h"

#include "platform/log/Log.h"
#include "platform/math/Mathf.h"

#include <cmath>

namespace eng {

void Image::setFillAmount(float f) {
    // A NaN would stick forever in the per-frame fills that move towards a target.
    if (std::isnan(f)) {
        logWarningF("Image '{}': fill amount NaN taken as 0", name());
        f = 0.0f;
    }
    fillAmount_ = math::clamp01(f);
}

} // namespace eng
