#pragma once

#include "platform/ui/Graphic.h"

#include <string>

namespace eng {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

// A picture on a canvas. The sprite is named, as pictures are scene data; the fill amount says how much of a
// filled image shows and always stays within 0..1.
class Image : public Graphic {
    ENG_CLASS(Image, Graphic)

    std::string sprite; // empty: no picture
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0; // the edge or corner the fill starts from, by the method's own numbering
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float f);

private:
    float fillAmount_ = 1.0f;
};

} // namespace eng
