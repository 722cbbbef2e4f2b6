/*
 * Assembles the main menu scene around one MainMenuFlow, which receives the button clicks by
 * method name and is given pointers to the panels as they are built. The flow and the wallet come
 * first because the later builders wire into them. The main panel must exist before the extras,
 * the settings and the reward offers, which add buttons to it or look up its children. Panels
 * other than the main one start hidden.
 */
#include "ads/AdsCall.h"
#include "flow/FakeLoadingScene.h"
#include "flow/GameStat.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "scenes/LoadingScreens.h"
#include "scenes/MenuParts.h"
#include "scenes/MenuShop.h"
#include "scenes/RewardOffers.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"
#include "scenes/SplashScene.h"
#include "ui/ButtonSound.h"
#include "ui/CoinKeyUIManager.h"
#include "ui/LevelButtonLocker.h"
#include "ui/MainMenuFlow.h"

#include <string>

namespace scenes {

namespace {

// A menu button: the flow's operation, and the click sound through the button's own hook.
eng::Button& menuButton(eng::World& w, eng::GameObject& parent, const std::string& name, MainMenuFlow& flow,
                        const std::string& method, eng::Arg arg = {}) {
    // The name serves both as the object's name and as its icon's sprite, so renaming a button
    // also changes which sprite it asks for. The method is a plain string that the compiler cannot
    // check against MainMenuFlow.
    eng::Button& b = button(w, parent, name);
    image(w, b.gameObject(), "Icon", name);
    b.gameObject().addComponent<ButtonSound>();
    b.onClick.bind(flow, method, std::move(arg));
    return b;
}

// Showing and hiding a panel is plain scene wiring.
void showsOnClick(eng::Button& b, eng::GameObject& panel, bool show) {
    // The listener holds a Ref and tests it on each click, so a panel that has since been
    // destroyed is skipped instead of dereferenced.
    b.onClick.addListener([target = eng::Ref<eng::GameObject>(&panel), show] {
        if (target) {
            target->setActive(show);
        }
    });
}

// The exit panel hangs under the canvas, not under the main panel, so hiding the main panel does
// not hide it as well. The main panel is returned for the builders that add to it.
eng::GameObject& buildMainPanel(eng::World& w, eng::GameObject& ui, MainMenuFlow& flow) {
    eng::GameObject& main = place(w, &ui, "Main Menu Panel");
    flow.mainMenuPanel = &main;
    menuButton(w, main, "Play Button", flow, "OnClickPlay");
    menuButton(w, main, "Shop Button", flow, "OpenShop");
    menuButton(w, main, "Rate Us Button", flow, "RateUs");
    menuButton(w, main, "More Games Button", flow, "MoreGames");
    eng::GameObject& exit = placeHidden(w, &ui, "Exit Game Panel");
    flow.exitGamePanel = &exit;
    menuButton(w, exit, "Yes Button", flow, "ExitGame");
    // This button carries two handlers: the bound flow method for the click sound, and a listener
    // that shows the panel. The No button below pairs them the same way to hide it.
    showsOnClick(menuButton(w, main, "Exit Button", flow, "Play2ndClickSound"), exit, true);
    showsOnClick(menuButton(w, exit, "No Button", flow, "Play2ndClickSound"), exit, false);
    return main;
}

void buildModePanel(eng::World& w, eng::GameObject& ui, MainMenuFlow& flow) {
    eng::GameObject& mode = placeHidden(w, &ui, "Mode Panel");
    flow.modePanel = &mode;
    menuButton(w, mode, "Hide Button", flow, "OnSelectHide");
    menuButton(w, mode, "Seek Button", flow, "OnSelectSeek");
    menuButton(w, mode, "Shop Button", flow, "OpenShop");
}

// One button per level index, in order, each with its lock drawn over it.
void buildLevelPanel(eng::World& w, eng::GameObject& ui, MainMenuFlow& flow) {
    eng::GameObject& panel = placeHidden(w, &ui, "Level Panel");
    flow.levelPanel = &panel;
    eng::GameObject& scroll = place(w, &panel, "Level Scroll");
    // The animator starts disabled, and the locker is handed the scroll object itself, not the
    // animator on it.
    scroll.addComponent<eng::Animator>().setEnabled(false);
    LevelButtonLocker& locker = panel.addComponent<LevelButtonLocker>();
    locker.ScrollAnim = &scroll;
    for (int i = 0; i < GameStat::kLevelCount; ++i) {
        // Names and numbers count from one, but the argument bound below is the zero-based index:
        // the first pass makes "Level 1" and passes 0 to OnSelectLevel.
        eng::Button& b = button(w, scroll, "Level " + std::to_string(i + 1));
        b.gameObject().addComponent<eng::Image>().sprite = "LevelButton";
        label(w, b.gameObject(), "Number", std::to_string(i + 1));
        eng::GameObject& lock = image(w, b.gameObject(), "Lock", "LevelLock").gameObject();
        b.gameObject().addComponent<ButtonSound>();
        b.onClick.bind(flow, "OnSelectLevel", i);
        // Pushed in loop order, so an entry's position in levelButtons equals the index its button
        // sends to the flow. Adding or reordering buttons elsewhere would break that match.
        locker.levelButtons.push_back({&b, &lock});
    }
}

// The shop is two separate hidden objects, a stage at the root of the scene and a panel on the
// canvas. Showing one does not show the other, so the flow gets a pointer to each.
void buildShop(eng::World& w, eng::GameObject& ui, MainMenuFlow& flow, CoinKeyUIManager& wallet) {
    eng::GameObject& stage = placeHidden(w, nullptr, "Shop 3D View");
    flow.shop3dView = &stage;
    eng::GameObject& shop = placeHidden(w, &ui, "Shop Panel");
    flow.shopPanel = &shop;
    flow.shopBackBtn = &menuButton(w, shop, "Back Button", flow, "GoBackToMainMenuFromShop");
    // The back button is hidden from the menu's start on, so the panel needs a way out of its own: shown at
    // the start or opened from a menu, it closes onto the main panel.
    menuButton(w, shop, "Close Button", flow, "GoBackToMainMenuFromShop");
    buildCharacterShop(w, shop, stage, wallet);
}

void buildSounds(eng::World& w, MainMenuFlow& flow) {
    // One source serves both click clips, and it must not play on awake or the menu would open
    // with its sound.
    auto& source = place(w, nullptr, "Click Source").addComponent<eng::AudioSource>();
    source.setPlayOnAwake(false);
    source.setVolume(0.6f);
    flow.clickAudioSource = &source;
    flow.clickSound = eng::AudioClip("Menu Click", 0.15f);
    flow.click2ndSound = eng::AudioClip("Menu Click 2", 0.2f);
}

} // namespace

void buildMainMenuScene(eng::World& w) {
    MainMenuFlow& flow = place(w, nullptr, "Menu Flow").addComponent<MainMenuFlow>();
    flow.moreGamesLink = "https://play.google.com/store/apps/developer?id=Quellary";
    auto& wallet = place(w, nullptr, "Wallet").addComponent<CoinKeyUIManager>();
    place(w, nullptr, "Ads Call").addComponent<AdsCall>();
    eng::GameObject& ui = canvas(w, "Menu Canvas", 0).gameObject();
    // The inner call runs first, since its result is an argument. The extras therefore find the
    // finished main panel, including the two buttons they look up by name.
    buildMenuExtras(w, ui, buildMainPanel(w, ui, flow));
    buildModePanel(w, ui, flow);
    buildLevelPanel(w, ui, flow);
    buildShop(w, ui, flow, wallet);
    // Order 10 against the menu canvas's 0 draws the loading screen over the menu panels.
    eng::GameObject& loading = canvas(w, "Loading Canvas", 10).gameObject();
    // The three flags are isSplash, isLevel and hidden, so this is a level loading screen that
    // waits to be shown.
    flow.GameplayloadingPanel =
        &loadingScreen(w, loading, "Gameplay Loading Panel", kGameplayScene, false, true, true).gameObject();
    buildSounds(w, flow);
    // Dereferences mainMenuPanel without a test, so it must stay after buildMainPanel, which sets
    // it.
    buildSettingsPanel(w, ui, *flow.mainMenuPanel);
    // Comes after the panels because it adds offer buttons to the main, level and mode panels
    // through the flow's pointers. A panel not yet set would be skipped and its offers left out
    // without an error.
    buildMenuRewardOffers(w, flow, ui);
}

} // namespace scenes
