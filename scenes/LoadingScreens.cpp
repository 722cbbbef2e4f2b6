/*
 * Builds a loading screen from a background, a horizontal fill bar and a percentage label, then
 * attaches the component that drives them and passes it both widgets with the scene to load.
 */
#include "scenes/LoadingScreens.h"

#include "flow/FakeLoadingScene.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/SceneKit.h"

namespace scenes {

FakeLoadingScene& loadingScreen(eng::World& w, eng::GameObject& parent, const std::string& name,
                                const std::string& sceneName, bool isSplash, bool isLevel, bool hidden) {
    eng::GameObject& screen = hidden ? placeHidden(w, &parent, name) : place(w, &parent, name);
    image(w, screen, "Background", "LoadingBackground");
    eng::Image& bar = image(w, screen, "Fill Bar", "LoadingBar");
    bar.type = eng::ImageType::Filled;
    bar.fillMethod = eng::FillMethod::Horizontal;
    // Starts empty so that the bar agrees with the label's initial "0%".
    bar.setFillAmount(0.f);
    eng::Text& text = label(w, screen, "Loading Text", "0%");
    // Added last so that it finds its bar and text when the screen shows.
    FakeLoadingScene& loading = screen.addComponent<FakeLoadingScene>();
    // These fields are set after addComponent returns, so the component's constructor cannot rely
    // on them.
    loading.filBar = &bar;
    loading.LoadingText = &text;
    loading.sceneName = sceneName;
    loading.isSplash = isSplash;
    loading.isLevel = isLevel;
    return loading;
}

} // namespace scenes
