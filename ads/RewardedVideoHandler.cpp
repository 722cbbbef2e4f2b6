/*
 * Drives the panels of a reward offer and wraps grants for later delivery. A confirmed offer runs
 * from offerWithConfirm() through the confirm button to a Load step, where openLoading() schedules
 * the matching Show step, which ends in closeLoading(). The steps travel as member pointers, so
 * the levels and guns offers share this path. setOverlay() puts the canvas in overlay mode when
 * the offer opens, and closeLoading() or CloseConfirm() switches it back.
 */
#include "ads/RewardedVideoHandler.h"

#include "flow/PrefKeys.h"
#include "platform/core/SceneRefs.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/log/Log.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "ui/ConfirmPanel.h"

namespace {

// The menu scene, where a handler starting up clears the unlock-any-level flag. It is this game's menu,
// "MainMenu": no scene is named "Menu", and a flag never cleared would hide the next-level button of every
// later level, for good, after one unlock.
constexpr std::string_view kMenuScene = "MainMenu";

const eng::StaticsReset kStaticsReset([] { RewardedVideoHandler::instance.reset(); });

} // namespace

void RewardedVideoHandler::bindMethods(eng::MethodTable<RewardedVideoHandler>& t) {
    ENG_BIND(t, ShowRewardedAdForLevels);
    ENG_BIND(t, ShowRewardedAdForGuns);
    ENG_BIND(t, LoadRewardedLevels);
    ENG_BIND(t, LoadRewardedGuns);
    ENG_BIND(t, LoadRewardedDoubleReward);
    ENG_BIND(t, ShowRewardedLevels);
    ENG_BIND(t, ShowRewardedGuns);
    ENG_BIND(t, ShowRewardedDouble);
    ENG_BIND(t, ShowRewardedRevival);
    ENG_BIND(t, LoadRewardedCoins);
    ENG_BIND(t, ShowRewardedCoins);
    ENG_BIND(t, CloseConfirm);
    ENG_BIND(t, ShowRewardedAdForRevival);
    ENG_BIND(t, LoadRewardedRevival);
    ENG_BIND(t, ShowRewardedAdForDoubleReward);
    ENG_BIND(t, ShowRewardedAdForUnlockAnyLevel);
    ENG_BIND(t, ShowRewardedAdForGunsAtStart);
    ENG_BIND(t, ShowRewardedAdForTryWeapon);
    ENG_BIND(t, ShowRewardedAdForMoreGames);
    ENG_BIND(t, ShowRewardedAdForRevivalCount);
    ENG_BIND(t, ShowRewardedAdForUnlockMap2);
    ENG_BIND(t, ShowRewardedAdForCoins);
    ENG_BIND(t, ShowResultLevels);
    ENG_BIND(t, ShowResultGuns);
    ENG_BIND(t, ShowRewardedAdForSkipLevel);
    bindGrantMethods(t);
}

// ---------------------------------------------------------------- life cycle

void RewardedVideoHandler::awake() {
    if (!instance) {
        instance = this;
    }
}

void RewardedVideoHandler::start() {
    if (world().activeSceneName() == kMenuScene) {
        store().setInt(keys::AnyLevel, 0);
    }
}

// ---------------------------------------------------------------- offers

void RewardedVideoHandler::offerWithConfirm(Step loadStep) {
    // Offline, the notice takes the offer's place: no panel is opened and the confirm button keeps
    // the listener it had.
    if (showNoConnectionNotice()) {
        return;
    }
    setOverlay(true);
    setActiveIfSet(confirmPanel, true);
    hookConfirm(loadStep);
}

void RewardedVideoHandler::CloseConfirm() {
    // The confirm button's listener stays hooked here; the next offer's hookConfirm() replaces it.
    setOverlay(false);
    setActiveIfSet(confirmPanel, false);
}

// The revive cannot wait for the player: the confirm panel goes straight on to the loading panel, which
// stays until the revive hides it.
void RewardedVideoHandler::ShowRewardedAdForRevival() {
    if (showNoConnectionNotice()) {
        return;
    }
    setOverlay(true);
    setActiveIfSet(confirmPanel, true);
    LoadRewardedRevival();
}

// Unlike openLoading(), this schedules no closing step, so the end is left to hideLoadingPanel()
// or ShowRewardedRevival(); of the two, only the latter also returns the canvas to camera space.
void RewardedVideoHandler::LoadRewardedRevival() {
    setActiveIfSet(confirmPanel, false);
    setActiveIfSet(Loadingpanel, true);
}

void RewardedVideoHandler::ShowRewardedAdForDoubleReward() {
    if (showNoConnectionNotice()) {
        return;
    }
    setOverlay(true);
    ShowRewardedDouble();
}

// ---------------------------------------------------------------- shared steps

bool RewardedVideoHandler::showNoConnectionNotice() {
    if (world().system<eng::Device>().online()) {
        return false;
    }
    createNotice(NoInternetConnectionPrefab);
    return true;
}

std::function<void()> RewardedVideoHandler::rewardFor(Step grant) {
    // The callback captures a Ref rather than this, so a reward that comes late finds null instead
    // of calling into a destroyed handler.
    return [self = eng::Ref<RewardedVideoHandler>(this), grant] {
        RewardedVideoHandler* handler = self.get();
        ENG_FAIL_IF(!handler, "RewardedVideoHandler: a reward came after its offer's scene was left; "
                              "nothing is granted");
        (handler->*grant)();
    };
}

void RewardedVideoHandler::setOverlay(bool overlay) {
    // MainCanvas may be unset or carry no Canvas; the render mode is then left alone and the rest
    // of the offer goes on.
    eng::Canvas* canvas = MainCanvas ? MainCanvas->getComponent<eng::Canvas>() : nullptr;
    if (!canvas) {
        return;
    }
    canvas->renderMode =
        overlay ? eng::CanvasRenderMode::ScreenSpaceOverlay : eng::CanvasRenderMode::ScreenSpaceCamera;
}

void RewardedVideoHandler::hookConfirm(Step loadStep) {
    const ConfirmPanel* panel = confirmPanel ? confirmPanel->getComponent<ConfirmPanel>() : nullptr;
    ENG_FAIL_IF(!panel || !panel->showBtn,
                "RewardedVideoHandler '{}': the confirm panel or its button is not set; the offer cannot "
                "go on",
                name());
    // The old listener goes first: after a levels offer and then a guns offer on the same button,
    // one click would otherwise run both LoadRewardedLevels() and LoadRewardedGuns(). A button
    // that is gone yields null and needs no removal.
    if (eng::Button* old = hookedButton_.get()) {
        old->onClick.removeListener(hookedListener_);
    }
    // The button and its listener's number are kept as a pair, because the next offer needs both
    // to remove the listener.
    hookedButton_ = panel->showBtn;
    hookedListener_ =
        panel->showBtn->onClick.addListener([self = eng::Ref<RewardedVideoHandler>(this), loadStep] {
            if (RewardedVideoHandler* handler = self.get()) {
                (handler->*loadStep)();
            }
        });
}

void RewardedVideoHandler::openLoading(Step closeStep) {
    setActiveIfSet(confirmPanel, false);
    setActiveIfSet(Loadingpanel, true);
    // The delay is what keeps the loading panel up: LoadRewardedGuns() passes ShowRewardedGuns(),
    // which runs 7 seconds later and hides the panel through closeLoading().
    invoke(closeStep, kLoadingSeconds);
}

void RewardedVideoHandler::closeLoading() {
    setActiveIfSet(Loadingpanel, false);
    setOverlay(false);
}

void RewardedVideoHandler::createNotice(const eng::Template& notice) {
    // Notice templates are optional; an unset one creates nothing.
    if (notice) {
        world().instantiate(notice);
    }
}

eng::KeyValueStore& RewardedVideoHandler::store() const {
    return world().store();
}
