/*
 * Wires three counters to store keys of their own. The frame and press counters sit on the player
 * and run by themselves on update, while the click counter sits on the play button and runs only
 * when the button calls it.
 */
#include "scenes/DemoScene.h"

#include "flow/LayersAndTags.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "scenes/DemoCounters.h"
#include "scenes/Scenes.h"

namespace scenes {

void buildDemoScene(eng::World& world) {
    eng::GameObject& camera = world.createObject("Main Camera");
    camera.setTag("MainCamera");
    camera.transform().setPosition({0.f, 1.6f, -5.f});

    eng::GameObject& player = world.createObject("Player");
    player.setTag(tags::Player);
    player.addComponent<FrameCounter>().storeKey = kDemoFramesKey;
    PressCounter& fire = player.addComponent<PressCounter>();
    fire.button = "Fire";
    fire.storeKey = kDemoPressesKey;

    eng::GameObject& canvas = world.createObject("Canvas");
    eng::GameObject& play = world.createObject("PlayButton", &canvas);
    ClickCounter& clicks = play.addComponent<ClickCounter>();
    clicks.storeKey = kDemoClicksKey;
    // The string must match the name that ClickCounter binds in bindMethods.
    play.addComponent<eng::Button>().onClick.bind(clicks, "Count");
}

} // namespace scenes
