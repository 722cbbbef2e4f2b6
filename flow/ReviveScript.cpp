/*
 * Runs the revive offer as a coroutine that lowers Timer while update() draws it.
 * ShowRevivePanel() opens the offer; a revive, a stop or the end of the countdown closes it
 * through HideRevivePanel(). canCountdown tells a countdown that ran out from one that was
 * cancelled. The token buttons follow the saved count whether or not an offer is open.
 */
#include "flow/ReviveScript.h"

#include "ads/RewardedVideoHandler.h"
#include "flow/GameStat.h"
#include "flow/PrefKeys.h"
#include "platform/core/SceneRefs.h"
#include "platform/core/StateWriter.h"
#include "platform/core/World.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <string>

namespace {

const eng::StaticsReset kStaticsReset([] { ReviveScript::Instance.reset(); });

} // namespace

void ReviveScript::bindMethods(eng::MethodTable<ReviveScript>& t) {
    ENG_BIND(t, ShowRevivePanel);
    ENG_BIND(t, HideRevivePanel);
    ENG_BIND(t, ReviveButtonWork);
    ENG_BIND(t, StopReviveSequence);
    ENG_BIND(t, DecreaseCounter);
    ENG_BIND(t, Countdown);
}

void ReviveScript::awake() {
    Instance = this;
    isReviveActive = false;
    canCountdown = true;
}

void ReviveScript::start() {
    Timer = kCountdownSeconds;
}

void ReviveScript::update() {
    if (isReviveActive) {
        // Timer drops in whole seconds, so the circle moves in fifths: at 3 the fill is 0.6 and
        // the text "3".
        if (RevivalCircle) {
            RevivalCircle->setFillAmount(Timer / kCountdownSeconds);
        }
        const int seconds = static_cast<int>(std::ceil(Timer));
        if (RevivalTimerText && seconds != shownSeconds_) {
            RevivalTimerText->text = std::to_string(seconds);
            shownSeconds_ = seconds;
        }
    }
    showTokenButtons();
}

// The buttons change only with the saved count, so the store is read again only after it was written.
void ReviveScript::showTokenButtons() {
    const eng::KeyValueStore& store = world().store();
    if (store.revision() == readAtRevision_) {
        return;
    }
    // The member starts at the largest value, which makes the first frame read the store.
    readAtRevision_ = store.revision();
    const int tokens = store.getInt(keys::RevivalCount);
    setActiveIfSet(RevivalRewardedButton, tokens <= 0);
    setActiveIfSet(RevivalCountButton, tokens > 0);
    if (CountText && tokens != shownTokens_) {
        CountText->text = "0" + std::to_string(tokens);
        shownTokens_ = tokens;
    }
}

void ReviveScript::ShowRevivePanel() {
    // A second call during an open offer must not give the player a new five seconds.
    if (isReviveActive) {
        return;
    }
    isReviveActive = true;
    canCountdown = true;
    Timer = kCountdownSeconds;
    // No countdown value matches -1, so the next update() writes the text even if it ended on the
    // same number before.
    shownSeconds_ = -1;
    setActiveIfSet(ReviveScreen, true);
    stopRoutine(countdownCoroutine);
    countdownCoroutine = startRoutine(&ReviveScript::Countdown);
}

eng::Routine ReviveScript::Countdown() {
    // canCountdown is tested again after each wait, so a cancelled countdown that still resumes
    // leaves the loop and skips the fail step below.
    while (Timer > 0.f && canCountdown) {
        co_await eng::waitSeconds(1.f);
        Timer -= 1.f;
    }
    if (Timer <= 0.f && canCountdown) {
        // Closing first means isReviveActive is already false when the level's fail step runs.
        HideRevivePanel();
        if (GameStat* level = GameStat::instance.get()) {
            level->FailFunction();
        }
    }
}

void ReviveScript::HideRevivePanel() {
    setActiveIfSet(ReviveScreen, false);
    isReviveActive = false;
    // Hiding the screen may already have ended the routine with its object; the handle then names nothing.
    stopRoutine(countdownCoroutine);
    countdownCoroutine = {};
}

// Cancels the countdown before restoring health, so it cannot fail the level afterwards. No token
// is taken here; DecreaseCounter() does that.
void ReviveScript::ReviveButtonWork() {
    isReviveActive = false;
    canCountdown = false;
    HideRevivePanel();
    if (GameStat* level = GameStat::instance.get()) {
        level->GiveHealthOnRewardedVideo(kRevivedHealth);
        setActiveIfSet(level->FailScreen, false);
    }
    if (RewardedVideoHandler* offers = RewardedVideoHandler::instance.get()) {
        offers->hideLoadingPanel();
    }
}

void ReviveScript::StopReviveSequence() {
    isReviveActive = false;
    canCountdown = false;
    HideRevivePanel();
}

// The write makes the next update() read the count again and choose the buttons anew.
void ReviveScript::DecreaseCounter() {
    eng::KeyValueStore& store = world().store();
    store.setInt(keys::RevivalCount, store.getInt(keys::RevivalCount) - 1);
}

void ReviveScript::writeState(eng::StateWriter& out) const {
    out.write("isReviveActive", isReviveActive);
    out.write("Timer", Timer);
}
