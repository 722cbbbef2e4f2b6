/*
 * Carries a won level from the moment the celebration object is enabled to the player's choice of
 * how to leave it. onEnable ends the round's flags, freezes the player, picks camera and body and
 * schedules the win UI; start opens the skip button, asks for the reward and stops the timers.
 * Skip and NoThanks both count the win through recordWin. A manager that is absent is passed over,
 * and the rest still runs.
 */
#include "ui/CelebrationScript.h"

#include "flow/GameStat.h"
#include "flow/LevelSceneContext.h"
#include "flow/PlayerRole.h"
#include "flow/PlayerWin.h"
#include "flow/PrefKeys.h"
#include "hideseek/GameplayTimerController.h"
#include "hideseek/MonsterTransformManager.h"
#include "hideseek/QuellarySingleton.h"
#include "platform/core/SceneRefs.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/KeyValueStore.h"
#include "player/CameraControl.h"
#include "player/FPSPlayer.h"
#include "player/FPSRigidBodyWalker.h"
#include "ui/EnvIntroCameraManager.h"
#include "ui/LevelProgress.h"

void CelebrationScript::bindMethods(eng::MethodTable<CelebrationScript>& t) {
    ENG_BIND(t, Skip);
    ENG_BIND(t, NoThanks);
    ENG_BIND(t, TurnOnWinUi);
}

void CelebrationScript::onEnable() {
    if (LevelSceneContext* env = LevelSceneContext::instance.get()) {
        env->TurnOffTaskCanvas();
    }
    if (QuellarySingleton* round = QuellarySingleton::instance.get()) {
        round->GameplayStarted = false;
        round->GameplayStartSeeker = false;
    }
    // Hidden at once, since TurnOnWinUi shows it again after the 3 seconds of kWinUiDelay.
    setActiveIfSet(Canvas, false);
    freezePlayer();
    showWinner();
    invoke(&CelebrationScript::TurnOnWinUi, kWinUiDelay);
}

void CelebrationScript::freezePlayer() {
    GameStat* flow = GameStat::instance.get();
    if (!flow) {
        return;
    }
    // Walker and camera are checked apart, so a body without a walker still has its weapon camera
    // turned off.
    if (FPSPlayer* body = flow->PlayerScr.get()) {
        FPSRigidBodyWalker* walker = body->FPSWalkerComponent.get();
        if (eng::Rigidbody* rb = walker ? walker->RigidbodyComponent.get() : nullptr) {
            rb->isKinematic = true;
        }
        if (CameraControl* cam = body->CameraControlComponent.get()) {
            setActiveIfSet(cam->WeaponCamera, false);
        }
    }
    if (EnvIntroCameraManager* intro = flow->envIntroCameraManager.get()) {
        intro->SetLooseVCamDamping();
    }
    if (MonsterTransformManager* roles = GameStat::roleManager()) {
        roles->TurnOffPlayersHands();
    }
}

void CelebrationScript::showWinner() {
    // Both roles' bodies are hidden first, so one left active in the scene cannot stand beside the
    // winner.
    hideAll(humanBodys);
    hideAll(monsterBodys);
    eng::KeyValueStore& store = world().store();
    const bool monster = savedRole(store) == PlayerRole::Monster;
    const MonsterTransformManager* roles = GameStat::roleManager();
    setActiveIfSet(humanWinCam, !monster);
    setActiveIfSet(monsterWinCam, monster);
    if (monster) {
        // Without a role manager, -1 goes in as the current index; the saved selection, 0 if none
        // is stored, goes in beside it.
        const int index = winBodyIndex(roles ? roles->currentMonsterIndex : -1,
                                       store.getInt(keys::SelectedMonsterIndex, 0), monsterBodys.size());
        showWinBody(monsterBodys, index);
    } else {
        const int index = winBodyIndex(roles ? roles->currentHumanIndex : -1,
                                       store.getInt(keys::SelectedHumanIndex, 0), humanBodys.size());
        showWinBody(humanBodys, index);
    }
}

void CelebrationScript::start() {
    // Until this is set, a press on Skip is ignored.
    flag = true;
    if (GameStat* flow = GameStat::instance.get()) {
        flow->SetReward();
    }
    QuellarySingleton* round = QuellarySingleton::instance.get();
    if (GameplayTimerController* timer = round ? round->gameplayTimerController.get() : nullptr) {
        timer->StopAllTimersOnWin();
    }
}

void CelebrationScript::TurnOnWinUi() {
    setActiveIfSet(Canvas, true);
}

// Skip leaves the gauge for the result panel, which shows the base reward as the level's total: the level
// is paid that and counted won, so the panel's next button goes on to the next level.
void CelebrationScript::Skip() {
    GameStat* flow = GameStat::instance.get();
    if (!flag || (flow && flow->leavingLevel())) {
        return;
    }
    // Closed before the reward is taken, so a second press returns above and the base reward is
    // not taken twice.
    flag = false;
    if (flow) {
        flow->TakeBaseReward();
        recordWin();
        flow->MissionAccomplishedFunction2();
    }
    setActiveIfSet(Canvas, false);
}

void CelebrationScript::NoThanks() {
    GameStat* flow = GameStat::instance.get();
    // A win already written, by Skip or by an earlier press here, makes this button do nothing.
    if (progressWritten_ || (flow && flow->leavingLevel())) {
        return;
    }
    // The win is counted even without a manager; only the way out needs one.
    recordWin();
    if (flow) {
        flow->ShowLevelExit(flow->FakeLoadingHome);
    }
}

void CelebrationScript::recordWin() {
    progressWritten_ = true;
    ui::recordLevelWon(world());
}
