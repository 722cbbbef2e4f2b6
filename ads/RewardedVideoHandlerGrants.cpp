// The grants the scene runs once an offer's ad has paid: coins, revive tokens, flags, the trial and upgraded
// weapons, the doubled level reward, the revive and the ways out of the level.
#include "ads/RewardedVideoHandler.h"

#include "flow/GameStat.h"
#include "flow/PrefKeys.h"
#include "flow/ReviveScript.h"
#include "platform/core/SceneRefs.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Text.h"
#include "player/InputControl.h"

#include <limits>
#include <string>

namespace {

constexpr const char* kLevelScripts = "Scripts";
constexpr const char* kPlayer = "FPS Player";

} // namespace

// Only the grants go into the table; leaveWith, levelFlow and granted are called from C++ alone. A
// new grant needs its own line here to be bound.
void RewardedVideoHandler::bindGrantMethods(eng::MethodTable<RewardedVideoHandler>& t) {
    ENG_BIND(t, ShowResultCoins);
    ENG_BIND(t, ShowResultUnlockAnyLevel);
    ENG_BIND(t, HandleShowResultGuns);
    ENG_BIND(t, HandleShowResultTryWeapon);
    ENG_BIND(t, HandleShowResultRevival);
    ENG_BIND(t, HandleShowResultRevivalCount);
    ENG_BIND(t, HandleShowResultMap2);
    ENG_BIND(t, HandleShowResultDoubleReward);
    ENG_BIND(t, HandleShowResultSkipLevel);
    ENG_BIND(t, UpgradeWeapon);
    ENG_BIND(t, GetMedKitsAndGrenades);
    ENG_BIND(t, ResetTime);
    ENG_BIND(t, Restart);
    ENG_BIND(t, ResetTimeAndGrenade);
}

// ---------------------------------------------------------------- saved grants

void RewardedVideoHandler::ShowResultCoins() {
    // Adds to the saved coin balance, so coins already there are kept; the unlock flags below are
    // set to 1 instead, and repeating them changes nothing.
    store().add(keys::ScoreCoins, kCoinsReward);
    createNotice(FiftyCoinsReward);
    granted("ShowResultCoins");
}

void RewardedVideoHandler::ShowResultUnlockAnyLevel() {
    createNotice(UnlockAnyLevelRewardPrefab);
    store().setInt(keys::AnyLevel, 1);
    granted("ShowResultUnlockAnyLevel");
}

void RewardedVideoHandler::HandleShowResultRevivalCount() {
    store().add(keys::RevivalCount, kRevivalTokens);
    createNotice(RewardPrefab);
    granted("HandleShowResultRevivalCount");
}

void RewardedVideoHandler::HandleShowResultMap2() {
    store().setInt(keys::Map2Unlocked, 1);
    createNotice(RewardPrefab);
    granted("HandleShowResultMap2");
}

void RewardedVideoHandler::HandleShowResultDoubleReward() {
    GameStat* level = GameStat::instance.get();
    // Checked before anything changes: without a level the score, the text, the store and the last
    // grant all stay as they were.
    ENG_FAIL_IF(!level,
                "RewardedVideoHandler '{}': HandleShowResultDoubleReward needs a level flow manager; "
                "nothing is doubled",
                name());
    // Kept apart because Score is overwritten next, while the store is still to receive the
    // undoubled amount.
    const int oldScore = level->Score;
    // A score past half the int range stops at its top rather than wrapping.
    level->Score =
        oldScore > std::numeric_limits<int>::max() / 2 ? std::numeric_limits<int>::max() : oldScore * 2;
    if (TotalText) {
        TotalText->text = std::to_string(level->Score);
    }
    // Only the extra half is paid here: a Score of 120 becomes 240 on the level and in TotalText,
    // and the store gains 120. When the doubled score is capped, the store still gains the full
    // old score.
    store().add(keys::ScoreCoins, oldScore);
    createNotice(DoubleRewardPrefab);
    granted("HandleShowResultDoubleReward");
}

void RewardedVideoHandler::HandleShowResultSkipLevel() {
    // Without the prefab the method ends before granted, so the last grant stays the earlier one.
    // Otherwise it shows the notice and records the grant; it touches neither the level nor the
    // store itself.
    ENG_FAIL_IF(!SkipLevelRewardPrefab,
                "RewardedVideoHandler '{}': SkipLevelRewardPrefab is not set; no skip-level notice", name());
    createNotice(SkipLevelRewardPrefab);
    granted("HandleShowResultSkipLevel");
}

// ---------------------------------------------------------------- weapons

void RewardedVideoHandler::HandleShowResultGuns() {
    // levelFlow has already logged a missing level, so a plain return is enough here and in the
    // other callers.
    GameStat* level = levelFlow("HandleShowResultGuns");
    if (!level) {
        return;
    }
    level->OnTryItNow();
    createNotice(RewardPrefab);
    granted("HandleShowResultGuns");
}

void RewardedVideoHandler::HandleShowResultTryWeapon() {
    // Both strings are static members of GameStat, so they are set without looking up a level and
    // do not depend on this object staying alive. This grant therefore goes through even where no
    // GameStat is found.
    GameStat::CheckString = "TryWeapon";
    GameStat::CheckString2 = "TryWeapon";
    setActiveIfSet(UpgradeGunReward, true);
    granted("HandleShowResultTryWeapon");
}

void RewardedVideoHandler::UpgradeWeapon() {
    leaveWith("UpgradeWeapon", "UpgradeWeapon");
}

void RewardedVideoHandler::GetMedKitsAndGrenades() {
    leaveWith("GetMedKitsAndGrenades", "GetMedKitsAndGrenades");
}

// The request is only carried when the level can be left with it.
void RewardedVideoHandler::leaveWith(std::string_view request, std::string_view grant) {
    GameStat* level = levelFlow(grant);
    if (!level) {
        return;
    }
    // Set before Restart so that the request is already in place when the level restarts; the
    // early return above keeps a request from being left behind when there is no level to restart.
    GameStat::CheckString = request;
    level->Restart();
    // Writes to this object after Restart has returned, so Restart must not destroy the handler on
    // the spot.
    granted(grant);
}

// ---------------------------------------------------------------- revive, health and time

void RewardedVideoHandler::HandleShowResultRevival() {
    // Looked up on the handler's own object, not by name in the world as the level and the player
    // are.
    ReviveScript* revive = getComponent<ReviveScript>();
    ENG_FAIL_IF(!revive,
                "RewardedVideoHandler '{}': HandleShowResultRevival needs a ReviveScript on its own "
                "object; no revive",
                name());
    revive->ReviveButtonWork();
    granted("HandleShowResultRevival");
}

void RewardedVideoHandler::ResetTime() {
    // Time runs at normal speed again before the level is looked up, so a missing GameStat costs
    // the health and the record but does not leave the game paused.
    world().time().setTimeScale(1.f);
    GameStat* level = levelFlow("ResetTime");
    if (!level) {
        return;
    }
    level->GiveHealth();
    granted("ResetTime");
}

void RewardedVideoHandler::Restart() {
    GameStat* level = levelFlow("Restart");
    if (!level) {
        return;
    }
    // Unlike leaveWith, this sets no request: CheckString keeps whatever value it had.
    level->RetryOnTryWeapon();
    granted("Restart");
}

void RewardedVideoHandler::ResetTimeAndGrenade() {
    eng::GameObject* player = world().find(kPlayer);
    // Looked up afresh on each call and overwritten even with null, so InputScr does not keep
    // pointing at an earlier player. As in ResetTime, the time scale is restored before the check
    // can end the method.
    InputScr = player ? player->getComponent<InputControl>() : nullptr;
    world().time().setTimeScale(1.f);
    ENG_FAIL_IF(!InputScr,
                "RewardedVideoHandler '{}': ResetTimeAndGrenade finds no InputControl on \"{}\"; the grenade "
                "is not held",
                name(), kPlayer);
    InputScr->grenadeHold = true;
    granted("ResetTimeAndGrenade");
}

// ---------------------------------------------------------------- helpers

GameStat* RewardedVideoHandler::levelFlow(std::string_view grant) const {
    // Finds the level by object name on every call, where HandleShowResultDoubleReward goes
    // through GameStat::instance. Returns null when either the object or its GameStat is missing,
    // after logging which grant was skipped, so callers must test the result.
    eng::GameObject* scripts = world().find(kLevelScripts);
    GameStat* level = scripts ? scripts->getComponent<GameStat>() : nullptr;
    ENG_FAIL_IF_V(!level, nullptr, "RewardedVideoHandler '{}': {} needs the GameStat on \"{}\"; skipped",
                  name(), grant, kLevelScripts);
    return level;
}

void RewardedVideoHandler::granted(std::string_view grant) {
    // Each grant calls this as its last step, so one that stopped early leaves the previous name.
    // Only the latest name is held, and writeState reports it as lastGrant.
    lastGrant_ = grant;
}
