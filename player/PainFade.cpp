/*
 * Fades the flash inside a routine that works out the image's alpha from the elapsed time once per
 * frame.
 */
#include "player/PainFade.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"

#include <algorithm>

eng::Routine PainFade::FadeIn(glm::vec4 color, float seconds) {
    eng::Ref<eng::Image> image = getComponent<eng::Image>();
    if (!image) {
        co_return;
    }
    image->color = color;
    float elapsed = 0.f;
    while (elapsed < seconds) {
        co_await eng::nextFrame();
        if (!image) {
            co_return;
        }
        elapsed += world().time().deltaTime();
        // Starting at alpha 0.8, 0.5 of 2 seconds gives 0.6; the clamp keeps a long last frame
        // from going negative.
        image->setAlpha(color.a * (1.f - std::min(1.f, elapsed / seconds)));
    }
    image->setAlpha(0.f);
    gameObject().setActive(false);
}
