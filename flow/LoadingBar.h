#pragma once

#include "platform/core/Ref.h"

namespace eng {
class Image;
class Text;
} // namespace eng

// The fill of a timed loading bar and its percentage text ("0%" to "100%", whole numbers as "F0" rounds
// them); the text is rewritten only when its number changes, not every frame.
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
