/*
 * Moves the player through the menu by switching panel objects on and off. The usual path is
 * OnClickPlay, a role choice, then OnSelectLevel; the role and level go into the key-value store,
 * which is how the choice outlives the menu. start handles the one-time coin gift and the return
 * from a won level before it prepares the shop panel. The shop methods set the same panels, and
 * isfirstTime remembers whether the shop or main menu has been opened through them.
 */
#include "ui/MainMenuFlow.h"

#include "ads/Ads_Manager.h"
#include "flow/PrefKeys.h"
#include "platform/core/SceneRefs.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/log/Log.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "ui/CoinKeyUIManager.h"

namespace {

const eng::StaticsReset kStaticsReset([] { MainMenuFlow::instance.reset(); });

} // namespace

void MainMenuFlow::bindMethods(eng::MethodTable<MainMenuFlow>& t) {
    ENG_BIND(t, OnClickPlay);
    ENG_BIND(t, OnSelectHide);
    ENG_BIND(t, OnSelectSeek);
    ENG_BIND(t, OnSelectLevel);
    ENG_BIND(t, BeginGame);
    ENG_BIND(t, LoadingPanelShow);
    ENG_BIND(t, OpenShop);
    ENG_BIND(t, CloseShop);
    ENG_BIND(t, GoBackToMainMenuFromShop);
    ENG_BIND(t, IfNotFirstTime);
    ENG_BIND(t, LoadingPanelShowWithAfterDellayOff);
    ENG_BIND(t, ExitGame);
    ENG_BIND(t, RateUs);
    ENG_BIND(t, MoreGames);
    ENG_BIND(t, PlayClickSound);
    ENG_BIND(t, Play2ndClickSound);
}

void MainMenuFlow::awake() {
    // The first live menu keeps the instance; a later one leaves it alone and still works through
    // its own methods.
    if (!instance) {
        instance = this;
    }
}

void MainMenuFlow::start() {
    eng::Device& device = world().system<eng::Device>();
    device.setCursorVisible(true);
    device.setCursorLock(eng::CursorLockMode::None);
    eng::KeyValueStore& store = world().store();
    if (store.getInt(keys::FirstTimeCoins, 0) == 0) {
        grantFirstRunCoins();
    }
    // Set by ui::recordLevelWon. It is cleared once used, so the next start without a win leaves
    // the panels as the scene has them.
    if (store.getInt(keys::ModePanel, 0) == 1) {
        setActiveIfSet(mainMenuPanel, false);
        setActiveIfSet(modePanel, true);
        setActiveIfSet(levelPanel, false);
        setActiveIfSet(exitGamePanel, false);
        store.setInt(keys::ModePanel, 0);
    }
    LoadingPanelShowWithAfterDellayOff();
}

// The gift is marked given only once a wallet has taken it, so a menu without one keeps it for a later start.
void MainMenuFlow::grantFirstRunCoins() {
    CoinKeyUIManager* wallet = CoinKeyUIManager::instance.get();
    if (!wallet) {
        eng::logWarning(
            "MainMenuFlow: no wallet display in the menu; the first-run coins wait for a later start");
        return;
    }
    world().store().setInt(keys::FirstTimeCoins, 1);
    wallet->AddCoins(kFirstRunCoins);
}

// Shows the shop panel without its back button. start calls this last, so the save also covers the
// coin and mode panel flags written before it.
void MainMenuFlow::LoadingPanelShowWithAfterDellayOff() {
    setActiveIfSet(shopPanel, true);
    if (shopBackBtn) {
        shopBackBtn->gameObject().setActive(false);
    }
    world().store().setInt(keys::FirstObjectShown, 1);
    world().store().save();
}

void MainMenuFlow::OnClickPlay() {
    setActiveIfSet(mainMenuPanel, false);
    setActiveIfSet(modePanel, true);
}

// The role is stored before levelPanel shows, because LevelButtonLocker looks up the saved role as
// it is enabled and would otherwise open levels for the previous choice.
void MainMenuFlow::selectRole(int role) {
    world().store().setInt(keys::PrefRole, role);
    setActiveIfSet(modePanel, false);
    setActiveIfSet(levelPanel, true);
}

// Hide is stored as role 0, seek as role 1.
void MainMenuFlow::OnSelectHide() {
    selectRole(0);
}
void MainMenuFlow::OnSelectSeek() {
    selectRole(1);
}

// Overwrites the same key that ui::recordLevelWon later raises by one: choosing 3 and winning
// leaves 4.
void MainMenuFlow::OnSelectLevel(int levelIndex) {
    world().store().setInt(keys::Level, levelIndex);
    if (Ads_Manager::instance) {
        Ads_Manager::instance->FourthMenuAd();
    }
    LoadingPanelShow();
}

void MainMenuFlow::BeginGame() {
    setActiveIfSet(GameplayloadingPanel, true);
}
void MainMenuFlow::LoadingPanelShow() {
    setActiveIfSet(GameplayloadingPanel, true);
}

void MainMenuFlow::OpenShop() {
    setActiveIfSet(mainMenuPanel, false);
    setActiveIfSet(modePanel, false);
    setActiveIfSet(levelPanel, false);
    setActiveIfSet(exitGamePanel, false);
    setActiveIfSet(shop3dView, true);
    setActiveIfSet(shopPanel, true);
    // After this, IfNotFirstTime shows the shop panel rather than the main menu.
    isfirstTime = true;
}

void MainMenuFlow::GoBackToMainMenuFromShop() {
    setActiveIfSet(mainMenuPanel, true);
    setActiveIfSet(modePanel, false);
    setActiveIfSet(levelPanel, false);
    setActiveIfSet(exitGamePanel, false);
    setActiveIfSet(shop3dView, false);
    setActiveIfSet(shopPanel, false);
}

// Ends on the mode panel, not the main menu. The order matters: going back shows the main menu and
// hides the mode panel, and OnClickPlay then swaps the two.
void MainMenuFlow::CloseShop() {
    GoBackToMainMenuFromShop();
    OnClickPlay();
}

// The first call shows the main menu and sets the flag; later calls show the shop panel.
void MainMenuFlow::IfNotFirstTime() {
    if (isfirstTime) {
        setActiveIfSet(shopPanel, true);
        return;
    }
    setActiveIfSet(mainMenuPanel, true);
    isfirstTime = true;
}

void MainMenuFlow::ExitGame() {
    world().system<eng::Device>().quit();
}

void MainMenuFlow::RateUs() {
    eng::Device& device = world().system<eng::Device>();
    device.openURL("https://play.google.com/store/apps/details?id=" + device.applicationId());
}

void MainMenuFlow::MoreGames() {
    world().system<eng::Device>().openURL(moreGamesLink);
}

void MainMenuFlow::PlayClickSound() {
    playClick(clickSound);
}
void MainMenuFlow::Play2ndClickSound() {
    playClick(click2ndSound);
}

// Full volume whatever the source's own; a silent source stays silent rather than divide by zero.
void MainMenuFlow::playClick(const eng::AudioClip& clip) {
    // A click that comes while the source is still playing is dropped, not queued or layered.
    if (!clip || !clickAudioSource || clickAudioSource->isPlaying()) {
        return;
    }
    // A missing setting falls back to on, so clicks sound until the music setting is changed.
    if (world().store().getString(keys::Music, keys::MusicOn) != keys::MusicOn) {
        return;
    }
    const float volume = clickAudioSource->volume();
    // The scale cancels the source's volume: at 0.25 it is 4, and 0.25 * 4 gives 1.
    clickAudioSource->playOneShot(clip, volume > 0.f ? 1.f / volume : 1.f);
}
