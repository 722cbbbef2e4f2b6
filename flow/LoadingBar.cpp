/*
 * Keeps a fill level and mirrors it to an image and a percent label, either of which may be unset.
 */
#include "flow/LoadingBar.h"

#include "platform/math/NumberFormat.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <cmath>

void LoadingBar::reset(const eng::Ref<eng::Image>& bar, const eng::Ref<eng::Text>& text) {
    fill_ = 0.f;
    // Differs from the 0 that show computes next, so the label is written even after an earlier
    // run.
    shownPercent_ = -1;
    show(bar, text);
}

float LoadingBar::advance(float amount, const eng::Ref<eng::Image>& bar, const eng::Ref<eng::Text>& text) {
    if (fill_ < 1.f) {
        fill_ = std::fmin(1.f, fill_ + amount);
        show(bar, text);
    }
    return fill_;
}

void LoadingBar::show(const eng::Ref<eng::Image>& bar, const eng::Ref<eng::Text>& text) {
    if (bar) {
        bar->setFillAmount(fill_);
    }
    // Whole percent, half away from zero (the "F0" format).
    const long long percent = std::llround(static_cast<double>(fill_) * 100.0);
    // A fill of 0.125 gives 12.5 and shows "13%".
    if (!text || percent == shownPercent_) {
        return;
    }
    shownPercent_ = percent;
    text->text = eng::format::integer(percent) + "%";
}
