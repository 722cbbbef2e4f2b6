#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <string>
#include <vector>

namespace eng {
class Image;
}

// A slideshow that fades an overlay in over the current slide, changes the slide beneath it, fades the
// overlay out again and rests.
class ImageBlender : public eng::Component {
    ENG_CLASS(ImageBlender, eng::Component)

    eng::Ref<eng::Image> mainImage;
    eng::Ref<eng::Image> overlayImage; // its picture is set in the scene
    std::vector<std::string> images;   // sprites
    float blendTime = 3.0f;
    int currentImageIndex = 0;

    void onEnable() override;

    static void bindMethods(eng::MethodTable<ImageBlender>& t);

private:
    eng::Routine BlendLoop();
    void setOverlayAlpha(float a);
    void show(int index);
};
