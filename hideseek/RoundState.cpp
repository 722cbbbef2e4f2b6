// What the runner's state file shows of the round: its gates, its clock and the player's role and body.
#include "hideseek/GameplayTimerController.h"
#include "hideseek/MonsterTransformManager.h"
#include "hideseek/QuellarySingleton.h"
#include "platform/core/StateWriter.h"

// The two gates are separate values because they can differ: SimpleSeekerAI::gated looks at
// GameplayStartSeeker alone.
void QuellarySingleton::writeState(eng::StateWriter& out) const {
    out.write("GameplayStarted", GameplayStarted);
    out.write("GameplayStartSeeker", GameplayStartSeeker);
    out.write("timeLocked", _timeLocked);
}

// The keys are not the field names: countdownRunning carries _runningInitial and roundRunning
// carries _runningRound, so renaming a field leaves the file's keys as they are.
void GameplayTimerController::writeState(eng::StateWriter& out) const {
    out.write("timeLeft", _timeLeft);
    out.write("countdownRunning", _runningInitial);
    out.write("roundRunning", _runningRound);
    out.write("seekerStarted", _seekerStarted);
    out.write("fiveSecondsLeft", fiveSecondsLeft);
}

// The role is written as text through toString, the two indices as plain numbers.
void MonsterTransformManager::writeState(eng::StateWriter& out) const {
    out.write("currentRole", toString(currentRole));
    out.write("currentMonsterIndex", currentMonsterIndex);
    out.write("currentHumanIndex", currentHumanIndex);
    out.write("isRoleSelectionDone", isRoleSelectionDone);
}
