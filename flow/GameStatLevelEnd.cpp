// The end of a won level: the win entry, the result panel, the once-per-level payout, the role's progress
// and the ways out of the level.
#include "flow/GameStat.h"

#include "flow/PrefKeys.h"
#include "hideseek/MonsterTransformManager.h"
#include "hideseek/QuellarySingleton.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneRefs.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/math/Mathf.h"
#include "platform/render/RenderSettings.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shooter/EnemyCounter.h"
#include "ui/RewardGaugeController.h"

#include <algorithm>
#include <string>

namespace {

// The result panel's fixed progress: this game keeps no map progress, so it always reads one level done.
constexpr int kMapLevels = 20;
constexpr int kTotalLevels = 35;
constexpr const char* kMissionName = "WAREHOUSE";
// Both shares are parts of a full bar: one level of 35 is about 0.029 and one of 20 is 0.05. The
// counts are cast to float first, because 1 / 35 in whole numbers would be 0.
constexpr float kTotalProgress = 1.f / static_cast<float>(kTotalLevels);
constexpr float kMissionProgress = 1.f / static_cast<float>(kMapLevels);
constexpr float kBarEaseRate = 2.f; // share of the gap closed per second

constexpr const char* kMenuScene = "MainMenu";

void setText(const eng::Ref<eng::Text>& label, const std::string& text) {
    if (label) {
        label->text = text;
    }
}

void setFill(const eng::Ref<eng::Image>& bar, float amount) {
    if (bar) {
        bar->setFillAmount(amount);
    }
}

// Moves the fill by the share t of the gap that is left, so the bar slows as it nears the target.
// With t between 0 and 1 it can't pass the target: from 0 towards 0.05 with t at 0.5 it reads
// 0.025, then 0.0375.
void easeTowards(const eng::Ref<eng::Image>& bar, float target, float t) {
    if (bar) {
        bar->setFillAmount(bar->fillAmount() + (target - bar->fillAmount()) * t);
    }
}

} // namespace

void GameStat::bindLevelEndMethods(eng::MethodTable<GameStat>& t) {
    ENG_BIND(t, CelebrationFunction);
    ENG_BIND(t, CelebrationFunction2);
    ENG_BIND(t, MissionAccomplishedFunction);
    ENG_BIND(t, MissionAccomplishedFunction2);
    ENG_BIND(t, CompleteFunction);
    ENG_BIND(t, SetPercentage);
    ENG_BIND(t, SetBool);
    ENG_BIND(t, SetReward);
    ENG_BIND(t, ApplyFinalReward);
    ENG_BIND(t, IncreaseHideAndSeekLevelAccordingToRole);
    ENG_BIND(t, Next);
    ENG_BIND(t, Retry);
    ENG_BIND(t, Restart);
    ENG_BIND(t, SkipLevel);
    ENG_BIND(t, ShowHomeLoading);
    ENG_BIND(t, LoadMenuScene);
}

// The labels come in pairs, a count and then its worth, in the order kills, headshots, coins;
// headshots therefore use lines[2] and lines[3]. An unset label is skipped by setText, but its row
// still counts in the returned total.
int GameStat::writeRewardLines(const std::array<eng::Ref<eng::Text>, 6>& lines, int kills, int headshots,
                               int coins) {
    const int counts[] = {kills, headshots, coins};
    const int worth[] = {kKillReward, kHeadshotReward, kCoinReward};
    int total = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        setText(lines[2 * i], "x " + std::to_string(counts[i]));
        setText(lines[2 * i + 1], std::to_string(counts[i] * worth[i]));
        total += counts[i] * worth[i];
    }
    return total;
}

// ---------------------------------------------------------------- win entry and result panel

void GameStat::CelebrationFunction() {
    const std::string& scene = world().activeSceneName();
    // A shooter level has no celebration to ask for the reward: its win pays here, before the result panel
    // opens on the labels this fills.
    if (scene == kCoverFireScene) {
        SetReward();
        invoke(&GameStat::MissionAccomplishedFunction, kCoverFireResultDelay);
    } else if (scene == kSniperScene) {
        SetReward();
        invoke(&GameStat::MissionAccomplishedFunction, kSniperResultDelay);
    } else {
        // Nothing on this path pays or opens the result panel: CelebrationFunction2 only lowers
        // the music and hides both canvases, so the reward and the panel have to be asked for
        // separately.
        invoke(&GameStat::CelebrationFunction2, kCelebrationDelay);
        setCanvasEnabled(PlayerCanvas, false);
    }
}

void GameStat::CelebrationFunction2() {
    if (auto* music = getComponent<eng::AudioSource>()) {
        music->setVolume(0.5f);
    }
    setCanvasEnabled(PlayerCanvas, false);
    setCanvasEnabled(GamePlayCanvas, false);
}

void GameStat::MissionAccomplishedFunction() {
    setCanvasEnabled(PlayerCanvas, false);
    CompleteFunction();
}

void GameStat::MissionAccomplishedFunction2() {
    MissionAccomplishedFunction();
}

void GameStat::CompleteFunction() {
    // The labels are written before winPanel is switched on, so the panel opens with its texts in
    // place.
    SetPercentage();
    world().system<eng::RenderSettings>().fog = false;
    invoke(&GameStat::SetBool, kBarsDelay);
    setActiveIfSet(Fire1, false);
    setActiveIfSet(Fire2, false);
    // CelebrationFunction2 may have switched this canvas off, so it is switched on again for the
    // result.
    setCanvasEnabled(GamePlayCanvas, true);
    setActiveIfSet(winPanel, true);
    if (auto* counter = getComponent<EnemyCounter>()) {
        counter->setEnabled(false);
    }
    invoke(&GameStat::BannerCall, kBannerDelay);
}

// Writes "1/20", "1/35" and "5%" (100 / 20 in whole numbers). The pause bars are filled at once,
// while the result panel's two bars are left to easeResultBars.
void GameStat::SetPercentage() {
    const std::string levels = "1/" + std::to_string(kMapLevels);
    const std::string total = "1/" + std::to_string(kTotalLevels);
    const std::string percent = std::to_string(100 / kMapLevels) + "%";
    setText(VictoryProgress, levels);
    setText(CompleteMissionText, kMissionName);
    setText(CompletePanelTotalProgressText, total);
    setText(CompletePanelMissionPercentageText, percent);
    setText(PauseMissionText, kMissionName);
    setText(PauseTotalProgressText, total);
    setText(PauseMissionPercentageText, percent);
    setFill(PauseTotalProgressBar, kTotalProgress);
    setFill(PauseMissionPercentageBar, kMissionProgress);
}

void GameStat::update() {
    if (_percentageFlag) {
        easeResultBars();
    }
}

void GameStat::easeResultBars() {
    // Clamped so that a long frame can't push a bar past its target: a frame of 0.016 s closes
    // 0.032 of the gap, and one of 0.5 s or more lands exactly on it.
    const float t = eng::math::clamp01(kBarEaseRate * world().time().deltaTime());
    easeTowards(CompletePanelTotalProgressBar, kTotalProgress, t);
    easeTowards(CompletePanelMissionPercentageBar, kMissionProgress, t);
}

// ---------------------------------------------------------------- reward

void GameStat::SetReward() {
    // Fills the labels, then either pays at once or hands the base to the gauge. In the second
    // case nothing is stored until RewardConfirmed fires or TakeBaseReward is called.
    const EnemyCounter* counter = getComponent<EnemyCounter>();
    if (!counter) {
        eng::logWarningF("GameStat on '{}': no EnemyCounter beside it; the reward counts no kills", name());
    }
    // The level's enemy total, as the counter holds it, is what a won level pays for.
    const int kills = counter ? counter->TotalEnemies : 0;
    const int base = writeRewardLines({EnemiesKilledCountText, EnemiesKilledRewardText, HeadshotCountText,
                                       HeadshotRewardText, CoinCountText, CoinRewardText},
                                      kills, TotalNumberOfHeadshots, TotalNumberOfCoinsPickedUp);

    // A payout already made this level stays made: asking again must not open a second one.
    if (rewardGranted) {
        eng::logWarningF("GameStat on '{}': the level's reward was already paid; this one pays nothing",
                         name());
    }
    // Kept in pendingBaseReward so that TakeBaseReward can still pay the plain sum while the gauge
    // is running.
    Score = pendingBaseReward = base;
    setText(TotalRewardText, std::to_string(Score));

    RewardGaugeController* gauge = rewardGaugeController.get();
    if (!gauge) {
        ApplyFinalReward(pendingBaseReward);
        return;
    }
    rewardGaugeActive = true;
    gauge->gameObject().setActive(true);
    // Removed before it is added, so that a second SetReward leaves one subscription and not two.
    gauge->RewardConfirmed.remove(*this, &GameStat::HandleRewardGaugeResult);
    gauge->RewardConfirmed.add(*this, &GameStat::HandleRewardGaugeResult);
    // Begin comes last: the gauge has to be active and the handler attached before a result can
    // arrive.
    gauge->Begin(pendingBaseReward);
}

// The payout is applied as it was received; the multiplier plays no part in the sum paid.
void GameStat::HandleRewardGaugeResult(int payout, float multiplier) {
    (void)multiplier;
    ApplyFinalReward(payout);
}

// Every payout ends here, whether it comes from the gauge, from TakeBaseReward or from a level
// without a gauge. rewardGranted lets the first call through and turns later ones away before the
// label or the store is touched.
void GameStat::ApplyFinalReward(int payout) {
    rewardGaugeActive = false;
    if (rewardGranted) {
        return;
    }
    rewardGranted = true;
    // A negative payout is paid as 0, so it can't take coins away; the diamonds are added all the
    // same.
    const int amount = std::max(payout, 0);
    setText(TotalRewardText, std::to_string(amount));
    eng::KeyValueStore& store = world().store();
    store.add(keys::ScoreCoins, amount);
    store.add(keys::Diamond, kDiamondsPerLevel);
    store.save();
}

// Needs SetReward to have run, since that is what fills pendingBaseReward.
void GameStat::TakeBaseReward() {
    RewardGaugeController* gauge = rewardGaugeController.get();
    if (gauge && rewardGaugeActive) {
        gauge->SettleAtBase();
    }
    // Called whether or not settling the gauge has already confirmed a payout: if it has,
    // rewardGranted makes this call do nothing, and if not, the base is paid here.
    ApplyFinalReward(pendingBaseReward);
}

void GameStat::onDestroy() {
    if (RewardGaugeController* gauge = rewardGaugeController.get()) {
        // Without this a gauge that outlives this object would keep a handler belonging to a
        // destroyed GameStat.
        gauge->RewardConfirmed.remove(*this, &GameStat::HandleRewardGaugeResult);
    }
}

void GameStat::IncreaseHideAndSeekLevelAccordingToRole() {
    ENG_FAIL_IF(!monsterTransformManager,
                "GameStat: monsterTransformManager is not set; no role's progress is raised");
    // Only the role that was played moves on: a win as Human with HideLevel at 3 makes it 4 and
    // leaves SeekLevel as it was.
    switch (monsterTransformManager->levelRole()) {
    case PlayerRole::Human:
        world().store().add(keys::HideLevel, 1);
        return;
    case PlayerRole::Monster:
        world().store().add(keys::SeekLevel, 1);
        return;
    }
}

// ---------------------------------------------------------------- leaving the level

void GameStat::releaseTime() {
    if (QuellarySingleton* round = QuellarySingleton::instance.get()) {
        round->ReleaseTimeLock(true);
    }
    // Set even when there is no round to unlock, so a level without a QuellarySingleton gets its
    // normal speed back too.
    world().time().setTimeScale(1.f);
}

void GameStat::ShowLevelExit(const eng::Ref<eng::GameObject>& screen) {
    // Time is released before the screen is checked, so a missing screen doesn't leave the game
    // frozen. leavingLevel_ is set only once there is a screen to show, which keeps the next
    // button working after a failed try.
    releaseTime();
    ENG_FAIL_IF(!screen, "GameStat on '{}': the loading screen to leave the level is not set", name());
    leavingLevel_ = true;
    screen->setActive(true);
}

// The result panel's next button: nothing once the level is being left, or a second screen would start
// beside the first and take one more "Energy".
void GameStat::nextOrMenu() {
    if (leavingLevel_) {
        return;
    }
    // From dummyVal upwards the exit shows FakeLoadingHome and costs nothing; below it, Retry
    // shows FakeLoadingGame and takes one "Energy".
    if (SelectedLevel >= dummyVal) {
        Restart();
        return;
    }
    Retry();
}

void GameStat::Next() {
    nextOrMenu();
}

void GameStat::SkipLevel() {
    nextOrMenu();
}

void GameStat::Retry() {
    world().store().add(keys::Energy, -1);
    ShowLevelExit(FakeLoadingGame);
}

void GameStat::Restart() {
    ShowLevelExit(FakeLoadingHome);
}

// Leaves through a delayed scene load instead of a loading screen, so it neither needs one of the
// screens nor sets leavingLevel_.
void GameStat::ShowHomeLoading() {
    releaseTime();
    invoke(&GameStat::LoadMenuScene, kMenuSceneDelay);
}

void GameStat::LoadMenuScene() {
    world().loadScene(kMenuScene);
}
