// The reward offers' scene data. The handler asks for no ad: where an offer pays through a rewarded video,
// its button asks for the ad itself and the handler's grant is the ad's reward.
#include "scenes/RewardOffers.h"

#include "ads/RewardedVideoHandler.h"
#include "flow/GameStat.h"
#include "flow/ReviveScript.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "scenes/SceneKit.h"
#include "ui/ButtonSound.h"
#include "ui/ConfirmPanel.h"
#include "ui/MainMenuFlow.h"
#include "ui/RewardedAdSeam.h"

#include <string>

namespace scenes {

namespace {

using Step = RewardedVideoHandler::Step;

constexpr int kNoticeCanvasOrder = 20; // over every panel
constexpr float kNoticeSeconds = 2.f;

// A notice: its own canvas with one line, gone a little later.
eng::Template notice(std::string name, std::string text) {
    return [name = std::move(name), text = std::move(text)](eng::World& w) -> eng::GameObject& {
        eng::GameObject& root = canvas(w, name, kNoticeCanvasOrder).gameObject();
        label(w, root, "Text", text);
        w.destroy(root, kNoticeSeconds);
        return root;
    };
}

eng::Button& offerButton(eng::World& w, eng::GameObject& parent, const std::string& name,
                         RewardedVideoHandler& offers, const std::string& offer) {
    eng::Button& b = button(w, parent, name);
    b.gameObject().addComponent<ButtonSound>();
    b.onClick.bind(offers, offer);
    return b;
}

// An offer that pays through a rewarded video: the offer's panels, then the ad, whose reward is the grant.
void offerWithAd(eng::World& w, eng::GameObject& parent, const std::string& name,
                 RewardedVideoHandler& offers, const std::string& offer, Step grant) {
    eng::Button& b = offerButton(w, parent, name, offers, offer);
    b.onClick.addListener([&w, reward = offers.rewardFor(grant)] { ui::showRewardedVideo(w, reward); });
}

// What every handler has: the canvas it draws over, the confirm and loading panels and the notices.
RewardedVideoHandler& placeHandler(eng::World& w, eng::GameObject& host, eng::GameObject& ui) {
    auto& offers = host.addComponent<RewardedVideoHandler>();
    offers.MainCanvas = &ui;
    if (auto* c = ui.getComponent<eng::Canvas>()) {
        c->renderMode = eng::CanvasRenderMode::ScreenSpaceCamera; // overlay only while an offer is up
    }
    eng::GameObject& confirm = placeHidden(w, &ui, "Rewarded Confirm Panel");
    auto& panel = confirm.addComponent<ConfirmPanel>();
    panel.timer = &label(w, confirm, "Timer", std::to_string(ConfirmPanel::kSeconds));
    panel.showBtn = &button(w, confirm, "Show Button");
    offerButton(w, confirm, "Close Button", offers, "CloseConfirm");
    offers.confirmPanel = &confirm;
    eng::GameObject& loading = placeHidden(w, &ui, "Rewarded Loading Panel");
    label(w, loading, "Text", "Loading...");
    offers.Loadingpanel = &loading;
    offers.NoInternetConnectionPrefab = notice("No Internet Connection", "No Internet Connection");
    offers.RewardPrefab = notice("Reward Notice", "Reward Granted");
    offers.DoubleRewardPrefab = notice("Double Reward Notice", "Reward Doubled");
    offers.FiftyCoinsReward = notice("Fifty Coins Notice", "+50 Coins");
    offers.UnlockAnyLevelRewardPrefab = notice("Unlock Any Level Notice", "Any Level Unlocked");
    offers.SkipLevelRewardPrefab = notice("Skip Level Notice", "Level Skipped");
    return offers;
}

eng::GameObject* child(eng::GameObject& parent, std::string_view name) {
    eng::Transform* t = parent.transform().find(name);
    return t ? &t->gameObject() : nullptr;
}

// The revive offer's rewarded button also opens the handler's panels (its own listener asks for the ad and
// the revive hides the loading panel); the token offer tops the tokens up at once.
void reviveOffers(eng::World& w, RewardedVideoHandler& offers, ReviveScript& revive) {
    if (revive.RevivalRewardedButton) {
        if (auto* rewarded = revive.RevivalRewardedButton->getComponent<eng::Button>()) {
            rewarded->onClick.bind(offers, "ShowRewardedAdForRevival");
        }
    }
    if (revive.ReviveScreen) {
        offerButton(w, *revive.ReviveScreen, "Revival Tokens Offer Button", offers,
                    "ShowRewardedAdForRevivalCount");
    }
}

} // namespace

void buildLevelRewardOffers(eng::World& w, GameStat& gs) {
    eng::GameObject& ui = *gs.GamePlayCanvas;
    ReviveScript* revive = ui.getComponentInChildren<ReviveScript>(eng::Include::Inactive);
    eng::GameObject& host = revive ? revive->gameObject() : place(w, &ui, "Reward Offers");
    RewardedVideoHandler& offers = placeHandler(w, host, ui);
    offers.TotalText = gs.TotalRewardText;
    offers.UpgradeGunReward = &placeHidden(w, &ui, "Upgrade Gun Reward");
    if (revive) {
        reviveOffers(w, offers, *revive);
    }
    if (gs.winPanel) {
        offerWithAd(w, *gs.winPanel, "Double Reward Button", offers, "ShowRewardedAdForDoubleReward",
                    &RewardedVideoHandler::HandleShowResultDoubleReward);
    }
    if (gs.RewardedVideoGunPanel) {
        offerWithAd(w, *gs.RewardedVideoGunPanel, "Try Weapon Next Level Button", offers,
                    "ShowRewardedAdForTryWeapon", &RewardedVideoHandler::HandleShowResultTryWeapon);
    }
}

void buildMenuRewardOffers(eng::World& w, MainMenuFlow& flow, eng::GameObject& ui) {
    RewardedVideoHandler& offers = placeHandler(w, place(w, nullptr, "Reward Offers"), ui);
    if (flow.mainMenuPanel) {
        offerWithAd(w, *flow.mainMenuPanel, "Free Coins Button", offers, "ShowRewardedAdForCoins",
                    &RewardedVideoHandler::ShowResultCoins);
        eng::GameObject* moreGames = child(*flow.mainMenuPanel, "More Games Button");
        if (auto* b = moreGames ? moreGames->getComponent<eng::Button>() : nullptr) {
            b->onClick.bind(offers, "ShowRewardedAdForMoreGames");
        }
    }
    if (flow.levelPanel) {
        offerWithAd(w, *flow.levelPanel, "Unlock Any Level Button", offers, "ShowRewardedAdForUnlockAnyLevel",
                    &RewardedVideoHandler::ShowResultUnlockAnyLevel);
        offerButton(w, *flow.levelPanel, "Unlock Levels Button", offers, "ShowRewardedAdForLevels");
    }
    if (flow.modePanel) {
        offerButton(w, *flow.modePanel, "Unlock Map 2 Button", offers, "ShowRewardedAdForUnlockMap2");
    }
}

} // namespace scenes
