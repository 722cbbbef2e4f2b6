/*
 * Runs two independent tweens, an endless image sequence and a single bar fill, for as long as the
 * component is enabled. The starting alphas are set once on awake, while both tweens are rebuilt
 * on each enable and killed on disable.
 */
#include "ui/RelaxingImageFader.h"

#include "platform/core/World.h"
#include "platform/time/TweenSystem.h"
#include "platform/ui/Image.h"

void RelaxingImageFader::awake() {
    for (std::size_t i = 0; i < images.size(); ++i) {
        if (images[i]) {
            images[i]->setAlpha(i == 0 ? maxAlpha : minAlpha);
        }
    }
    // A bar that is already full stays full; a partly filled one starts again from empty.
    if (progressFill && progressFill->fillAmount() < 1.0f) {
        progressFill->setFillAmount(0.0f);
    }
}

void RelaxingImageFader::onEnable() {
    buildSlideshow();
    startBar();
}

void RelaxingImageFader::onDisable() {
    sequence.kill();
    progressTween.kill();
}

eng::Tween RelaxingImageFader::fadeTo(const eng::Ref<eng::Image>& image, float alpha) {
    auto& tw = world().system<eng::TweenSystem>();
    // The lambdas hold their own copy of the Ref, since the parameter refers to an element of
    // images that may move or go before the tween ends. They test it on each call because the
    // image can be destroyed meanwhile.
    return tw
        .fade([image] { return image ? image->color : glm::vec4(0.0f); },
              [image](glm::vec4 c) {
                  if (image) {
                      image->color = c;
                  }
              },
              alpha, fadeDuration)
        .setEase(fadeEase);
}

void RelaxingImageFader::buildSlideshow() {
    sequence.kill();
    if (images.empty()) {
        return;
    }
    sequence = world().system<eng::TweenSystem>().sequence();
    const std::size_t n = images.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The modulo pairs the last image with the first, so the loop restarts without a jump.
        const eng::Ref<eng::Image>& next = images[(i + 1) % n];
        sequence.append(fadeTo(images[i], maxAlpha));
        sequence.appendInterval(displayDuration);
        sequence.append(fadeTo(images[i], minAlpha));
        // Joined, not appended, so the next image rises while this one falls. Its own opening fade
        // then finds it at maxAlpha: with the default times it stays full for 1.2 + 1.5 = 2.7
        // seconds before fading.
        sequence.join(fadeTo(next, maxAlpha));
    }
    sequence.setLoops(-1).setUpdate(useUnscaledTime).setOwner(this);
}

void RelaxingImageFader::startBar() {
    progressTween.kill();
    if (!progressFill) {
        return;
    }
    eng::Ref<eng::Image> bar = progressFill;
    progressTween = world()
                        .system<eng::TweenSystem>()
                        .fill([bar] { return bar ? bar->fillAmount() : 1.0f; },
                              [bar](float f) {
                                  if (bar) {
                                      bar->setFillAmount(f);
                                  }
                              },
                              1.0f, progressFillTime)
                        .setEase(progressEase)
                        .setUpdate(useUnscaledTime)
                        .setOwner(this);
}
