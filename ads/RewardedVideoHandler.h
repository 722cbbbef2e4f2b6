#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneRefs.h"
#include "platform/core/Template.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace eng {
class Button;
class KeyValueStore;
class Text;
} // namespace eng

class GameStat;
class InputControl;

// The reward offers of a level or the menu: a confirm panel, a loading panel that stays up for 7 seconds,
// and the grants. It asks for no ad itself: the scene binds each offer step and grant (all parameterless) to
// its buttons and to the reward of the ad it asks for, and decides which grant follows which offer.
class RewardedVideoHandler : public eng::Component {
    ENG_CLASS(RewardedVideoHandler, eng::Component)
public:
    using Step = void (RewardedVideoHandler::*)();

    static constexpr float kLoadingSeconds = 7.f;
    static constexpr int kCoinsReward = 50;
    static constexpr int kRevivalTokens = 2;

    // The handler in use: taken by a handler created while it is empty or its handler is gone; never cleared.
    static inline eng::Ref<RewardedVideoHandler> instance;

    // Notices, created as copies when set.
    eng::Template RewardPrefab; // after the weapon, revive-token and map grants
    eng::Template DoubleRewardPrefab;
    eng::Template FiftyCoinsReward;
    eng::Template UnlockAnyLevelRewardPrefab;
    eng::Template SkipLevelRewardPrefab;
    eng::Template NoInternetConnectionPrefab;

    eng::Ref<eng::Text> TotalText; // shows the doubled level score
    eng::Ref<InputControl> InputScr;
    eng::Ref<eng::GameObject> UpgradeGunReward;
    eng::Ref<eng::GameObject> confirmPanel;    // carries a ConfirmPanel
    eng::Ref<eng::GameObject> rewarded_Panels; // not used by the code
    eng::Ref<eng::GameObject> Loadingpanel;
    eng::Ref<eng::GameObject> MainCanvas; // screen overlay while an offer is up, camera space afterwards

    void awake() override;
    void start() override;
    void writeState(eng::StateWriter& out) const override; // in RewardedVideoHandlerState.cpp

    // --- offers
    void ShowRewardedAdForLevels() { offerWithConfirm(&RewardedVideoHandler::LoadRewardedLevels); }
    void ShowRewardedAdForGuns() { offerWithConfirm(&RewardedVideoHandler::LoadRewardedGuns); }
    void LoadRewardedLevels() { openLoading(&RewardedVideoHandler::ShowRewardedLevels); }
    void LoadRewardedGuns() { openLoading(&RewardedVideoHandler::ShowRewardedGuns); }
    void LoadRewardedDoubleReward() { openLoading(&RewardedVideoHandler::ShowRewardedDouble); }
    void ShowRewardedLevels() { closeLoading(); }
    void ShowRewardedGuns() { closeLoading(); }
    void ShowRewardedDouble() { closeLoading(); }
    void ShowRewardedRevival() { closeLoading(); }
    void LoadRewardedCoins() { invoke(&RewardedVideoHandler::ShowRewardedCoins, 0.f); }
    void ShowRewardedCoins() { setOverlay(false); }
    void CloseConfirm();
    void ShowRewardedAdForRevival();
    void LoadRewardedRevival();
    void ShowRewardedAdForDoubleReward();
    // These four have nothing to show online; offline they say why nothing comes.
    void ShowRewardedAdForUnlockAnyLevel() { showNoConnectionNotice(); }
    void ShowRewardedAdForGunsAtStart() { showNoConnectionNotice(); }
    void ShowRewardedAdForTryWeapon() { showNoConnectionNotice(); }
    void ShowRewardedAdForMoreGames() { showNoConnectionNotice(); }
    void ShowRewardedAdForRevivalCount() { HandleShowResultRevivalCount(); }
    void ShowRewardedAdForUnlockMap2() { HandleShowResultMap2(); }
    void ShowRewardedAdForCoins() {}
    void ShowResultLevels() {}
    void ShowResultGuns() {}
    void ShowRewardedAdForSkipLevel() {}

    // --- grants (RewardedVideoHandlerGrants.cpp)
    void ShowResultCoins();
    void ShowResultUnlockAnyLevel();
    void HandleShowResultGuns();
    void HandleShowResultTryWeapon();
    void HandleShowResultRevival();
    void HandleShowResultRevivalCount();
    void HandleShowResultMap2();
    void HandleShowResultDoubleReward();
    void HandleShowResultSkipLevel();
    void UpgradeWeapon();
    void GetMedKitsAndGrenades();
    void ResetTime();
    void Restart();
    void ResetTimeAndGrenade();

    // Creates the no-connection notice when the device is offline; returns whether it is.
    bool showNoConnectionNotice();
    // Hides the loading panel (the revive does, once it has brought the player back).
    void hideLoadingPanel() { setActiveIfSet(Loadingpanel, false); }
    // A reward callback for the ad the scene asks for: runs `grant` only while this handler lives, since the
    // ad manager keeps its callback after the scene that gave it is gone.
    std::function<void()> rewardFor(Step grant);

    static void bindMethods(eng::MethodTable<RewardedVideoHandler>& t);
    static void bindGrantMethods(eng::MethodTable<RewardedVideoHandler>& t);

private:
    void setOverlay(bool overlay);
    void offerWithConfirm(Step loadStep);
    void hookConfirm(Step loadStep);
    void openLoading(Step closeStep);
    void closeLoading();
    void createNotice(const eng::Template& notice);
    void granted(std::string_view grant);
    // The level flow manager on "Scripts", which some grants need; logs when it is missing.
    GameStat* levelFlow(std::string_view grant) const;
    void leaveWith(std::string_view request, std::string_view grant);
    eng::KeyValueStore& store() const;

    // The confirm button's one listener: each offer replaces the one before, so a click loads once.
    eng::Ref<eng::Button> hookedButton_;
    std::size_t hookedListener_ = 0;
    std::string lastGrant_;
};
