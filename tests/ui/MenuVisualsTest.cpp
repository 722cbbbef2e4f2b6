/*
 * Runs three UI components (a slide fader with a progress bar, a sprite blender and a texture
 * scroller) in a simulated world and checks what they write to images and materials. The
 * components are put together on inactive objects, their references and settings are filled in,
 * and only then is the object made active, which starts them. After that the tests move time on
 * with world.step and read back opacities, fill, sprites or offsets. Steps within one test add up,
 * so an expected value depends on the sum of the steps before it.
 */
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Image.h"
#include "tests/support/TestWorld.h"
#include "ui/ImageBlender.h"
#include "ui/RelaxingImageFader.h"
#include "ui/ScrollTexture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class RelaxingImageFaderTest : public testing_support::WorldTest {
protected:
    RelaxingImageFaderTest() : root(world.createObject("Slides")) {
        // The root goes inactive before the fader is added, so the fader's start waits for a
        // test's setActive(true), when its slides and bar are already set.
        root.setActive(false);
        for (int i = 0; i < 3; ++i) {
            auto& img = world.createObject("Slide" + std::to_string(i), &root).addComponent<eng::Image>();
            // 0.5 is neither shown nor hidden, so the 1, 0, 0 read after the first activation must
            // have been written by the fader.
            img.setAlpha(0.5f);
            slides.push_back(&img);
        }
        bar = &world.createObject("Bar", &root).addComponent<eng::Image>();
        fader = &root.addComponent<RelaxingImageFader>();
        for (eng::Image* s : slides) {
            fader->images.push_back(s);
        }
        fader->progressFill = bar;
    }

    float alpha(int i) const { return slides[static_cast<std::size_t>(i)]->alpha(); }

    eng::GameObject& root;
    std::vector<eng::Image*> slides;
    eng::Image* bar = nullptr;
    RelaxingImageFader* fader = nullptr;
};

TEST_F(RelaxingImageFaderTest, CrossFadesInOrderAndComesBackToTheFirstSlide) {
    // A partly filled bar shows that activation puts the fill back to 0.
    bar->setFillAmount(0.4f);
    root.setActive(true);
    EXPECT_FLOAT_EQ(alpha(0), 1.0f);
    EXPECT_FLOAT_EQ(alpha(1), 0.0f);
    EXPECT_FLOAT_EQ(alpha(2), 0.0f);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.0f);

    // The first step ends inside the hold of slide 0. The next two bring the total to 3.28 s, in
    // the cross-fade, and to 3.93 s, just past the first period. The bar fills over 7 s on its own
    // clock, hence 3.28 / 7, about 0.47.
    world.step(2.68);
    EXPECT_FLOAT_EQ(alpha(0), 1.0f);
    EXPECT_FLOAT_EQ(alpha(1), 0.0f);
    world.step(0.6); // halfway through the cross-fade
    EXPECT_GT(alpha(1), 0.3f);
    EXPECT_LT(alpha(0), 0.7f);
    EXPECT_NEAR(bar->fillAmount(), 3.28f / 7.0f, 0.01f);
    world.step(0.65); // 3.93 s
    EXPECT_FLOAT_EQ(alpha(1), 1.0f);
    EXPECT_FLOAT_EQ(alpha(0), 0.0f);

    // This brings the total to 11.72 s, just past 3 x 3.9 = 11.7, where the third cross-fade has
    // led from slide 2 back to slide 0. The bar has been full since 7 s and does not start over
    // with the slides.
    world.step(11.72 - 3.93); // three periods of 3.9 s
    EXPECT_FLOAT_EQ(alpha(0), 1.0f);
    EXPECT_FLOAT_EQ(alpha(1), 0.0f);
    EXPECT_FLOAT_EQ(alpha(2), 0.0f);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1.0f);
}

TEST_F(RelaxingImageFaderTest, AReEnableStartsAgainFromTheFirstSlideWithTheOpacitiesKept) {
    root.setActive(true);
    world.step(5.0); // slide 1 shown
    root.setActive(false);
    // Unlike the first activation, this one does not write 1, 0, 0: slide 1 stays visible and
    // slide 0 has to fade in.
    root.setActive(true);
    EXPECT_FLOAT_EQ(alpha(0), 0.0f);
    EXPECT_FLOAT_EQ(alpha(1), 1.0f);
    world.step(1.25); // slide 0 fades back in; slide 1 waits for the cross-fade
    EXPECT_FLOAT_EQ(alpha(0), 1.0f);
    EXPECT_FLOAT_EQ(alpha(1), 1.0f);
    // 1.25 + 2.7 = 3.95 s since the second activation, past one 3.9 s period, so slide 0 has faded
    // out again.
    world.step(2.7);
    EXPECT_FLOAT_EQ(alpha(0), 0.0f);
}

TEST_F(RelaxingImageFaderTest, AFullBarStaysFullAndTweensEndWhenDisabled) {
    // A bar that is already full is left alone, whereas one at 0.4 is reset. Had the 7 s fill
    // started over, the bar would read about 0.14 after one second.
    bar->setFillAmount(1.0f);
    root.setActive(true);
    world.step(1.0);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1.0f);
    root.setActive(false);
    EXPECT_FALSE(fader->sequence.isActive());
    EXPECT_FALSE(fader->progressTween.isActive());
}

TEST_F(RelaxingImageFaderTest, RealTimeKeepsRunningAtTimeScaleZero) {
    fader->useUnscaledTime = true;
    root.setActive(true);
    world.time().setTimeScale(0.0f);
    // At 3.5 s of real time the first cross-fade is under way and the bar stands near 3.5 / 7 =
    // 0.5. On game time both would still be at their start, as the time scale is 0.
    world.step(3.5);
    EXPECT_GT(alpha(1), 0.0f);
    EXPECT_GT(bar->fillAmount(), 0.4f);
}

class ImageBlenderTest : public testing_support::WorldTest {
protected:
    ImageBlenderTest() : root(world.createObject("Blend")) {
        root.setActive(false);
        main = &world.createObject("Main", &root).addComponent<eng::Image>();
        overlay = &world.createObject("Overlay", &root).addComponent<eng::Image>();
        overlay->setAlpha(0.0f);
        blender = &root.addComponent<ImageBlender>();
        blender->mainImage = main;
        blender->overlayImage = overlay;
    }

    eng::GameObject& root;
    eng::Image* main = nullptr;
    eng::Image* overlay = nullptr;
    ImageBlender* blender = nullptr;
};

// A cycle is 3 s of fading in, 3 s of fading out and 3 s of rest. The steps read it at 1.5 s (half
// in), 3.1 s (just past full), 6.1 s (resting) and 10.6 s (about halfway into the second fade-in).
TEST_F(ImageBlenderTest, OneSpriteStillFadesTheOverlayInAndOutEveryCycle) {
    blender->images = {"beach"};
    root.setActive(true);
    EXPECT_EQ(main->sprite, "beach");
    world.step(1.5);
    EXPECT_NEAR(overlay->alpha(), 0.5f, 0.02f);
    world.step(1.6); // faded in, now fading out
    EXPECT_GT(overlay->alpha(), 0.9f);
    world.step(3.0);
    EXPECT_FLOAT_EQ(overlay->alpha(), 0.0f);
    world.step(3.0 + 1.5); // rest, then the next cycle half in
    EXPECT_NEAR(overlay->alpha(), 0.5f, 0.03f);
    EXPECT_EQ(main->sprite, "beach");
    EXPECT_EQ(blender->currentImageIndex, 0);
}

// The sprite changes when the overlay is full at 3 s, between the readings at 2.9 and 3.1 s. The
// index follows only once the overlay has faded out at 6 s. The second change comes at 9 + 3 = 12
// s, just before the last reading at 12.1 s.
TEST_F(ImageBlenderTest, TheNextSlideIsChangedUnderTheFullOverlay) {
    blender->images = {"a", "b", "c"};
    root.setActive(true);
    world.step(2.9);
    EXPECT_EQ(main->sprite, "a");
    world.step(0.2);
    EXPECT_EQ(main->sprite, "b");
    EXPECT_EQ(blender->currentImageIndex, 0);
    world.step(3.0);
    EXPECT_EQ(blender->currentImageIndex, 1);
    world.step(6.0);
    EXPECT_EQ(main->sprite, "c");
}

// The fades run on game time, the rest between cycles on real time: a pause during the rest does not
// hold it, so the next cycle starts as soon as time runs again.
TEST_F(ImageBlenderTest, TheRestBetweenCyclesRunsOnRealTime) {
    blender->images = {"a", "b"};
    root.setActive(true);
    world.step(6.1);
    ASSERT_FLOAT_EQ(overlay->alpha(), 0.0f) << "faded in and out, resting";
    world.time().setTimeScale(0.0f);
    // The rest has run for 0.1 s, so these 3 s of real time carry it past its end while the fade
    // that follows stands still.
    world.step(3.0);
    EXPECT_FLOAT_EQ(overlay->alpha(), 0.0f) << "the next fade waits for game time";
    world.time().setTimeScale(1.0f);
    // 0.6 s of a 3 s fade gives 0.2. Had the rest waited for game time, the overlay would still be
    // at 0.
    world.step(0.6);
    EXPECT_NEAR(overlay->alpha(), 0.2f, 0.03f);
}

// With an empty image list the overlay is never touched. A running cycle would have it at about
// 0.67 after 4 s.
TEST_F(ImageBlenderTest, NoSpritesNoLoop) {
    root.setActive(true);
    world.step(4.0);
    EXPECT_FLOAT_EQ(overlay->alpha(), 0.0f);
}

class ScrollTextureTest : public testing_support::WorldTest {
protected:
    eng::MaterialPtr shared = eng::Material::create("Water");
};

TEST_F(ScrollTextureTest, OffsetsFollowGameTimeOnTheOwnMaterial) {
    struct Case {
        float xm, ym, xs, ys;
    };
    for (const Case& c : {Case{0.0f, 0.0f, 0.0f, 0.0f}, Case{0.1f, -0.2f, 0.3f, 0.4f}}) {
        auto& obj = world.createObject("Surface");
        obj.setActive(false);
        auto& r = obj.addComponent<eng::MeshRenderer>();
        r.setSharedMaterial(shared);
        auto& s = obj.addComponent<ScrollTexture>();
        s.ScrollXMain = c.xm;
        s.ScrollYMain = c.ym;
        s.ScrollXSecondary = c.xs;
        s.ScrollYSecondary = c.ys;
        obj.setActive(true);
        world.step(2.0);
        // The offset is speed times the world's time, not the time since the object became active:
        // the second case runs in a world already 2 s older.
        const float t = static_cast<float>(world.time().time());
        const eng::MaterialPtr own = r.material();
        EXPECT_NEAR(own->mainTextureOffset().x, t * c.xm, 1e-5f);
        EXPECT_NEAR(own->mainTextureOffset().y, t * c.ym, 1e-5f);
        EXPECT_NEAR(own->textureOffset("_DetailAlbedoMap").x, t * c.xs, 1e-5f);
        EXPECT_NEAR(own->textureOffset("_DetailAlbedoMap").y, t * c.ys, 1e-5f);
        // The scroller must write to the renderer's own material. Offsets written to the shared
        // one would move other surfaces that use it too.
        EXPECT_EQ(shared->mainTextureOffset(), glm::vec2(0.0f));
        world.destroy(obj);
    }
}

} // namespace
