#pragma once

#include "platform/core/Ref.h"

namespace eng {
class Image;
class Text;
} // namespace eng

// The fill of a timed loading bar and its percentage text ("0%" to "100%"); the text is rewritten only when
// its whole number changes, so a frame costs no allocation.
class LoadingBar {
public:
    void reset(const eng::Ref<eng::Image>& bar, const eng::Ref<eng::Text>& text);
    // Adds `amount` while the bar is not full; returns the fill, which never passes 1.
    float advance(float amount, const eng::Ref<eng::Image>& bar, const eng::Ref<eng::Text>& text);
    float fill() const { return fill_; }

private:
    void show(const eng::Ref<eng::Image>& bar, const eng::Ref<eng::Text>& text);

    float fill_ = 0.f;
    long long shownPercent_ = -1;
};
