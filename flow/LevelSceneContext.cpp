/*
 * Puts an environment's doors, tasks, HUD marks and music into their starting state on waking,
 * then on enable binds itself to the level root and gives the hider a task chosen by the saved
 * level. currentPlayerTask joins the two ends of a task: setHiderTask fills it, and TaskDone later
 * reads it for the completion effects and the event. The door, canvas and portal methods stand
 * apart from the tasks and work only on their own scene references, skipping those that are unset.
 */
#include "flow/LevelSceneContext.h"

#include "flow/LevelManager.h"
#include "flow/Player.h"
#include "flow/PlayerRole.h"
#include "flow/PrefKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneRefs.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/math/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

const eng::StaticsReset kStaticsReset([] { LevelSceneContext::instance.reset(); });

// Written over the outline's own colour by enableTask; SetRandomeTask leaves the outline's colour
// and width as they are.
constexpr glm::vec4 kTaskHighlight{0.f, 1.f, 0.f, 1.f};
constexpr float kTaskHighlightWidth = 10.f;
constexpr float kTeleportDelay = 1.f;

} // namespace

void LevelSceneContext::bindMethods(eng::MethodTable<LevelSceneContext>& t) {
    ENG_BIND(t, EnableWinningDoor);
    ENG_BIND(t, TaskDone);
    ENG_BIND(t, OpenDoorCollider);
    ENG_BIND(t, CloseDoorCollider);
    ENG_BIND(t, TurnOnTaskCanvas);
    ENG_BIND(t, TurnOffTaskCanvas);
    ENG_BIND(t, SetRandomeTask);
    ENG_BIND(t, Teleport);
}

// ---------------------------------------------------------------- life cycle

void LevelSceneContext::awake() {
    instance = this;
    setActiveIfSet(WinDoor, false);
    setActiveIfSet(ClsoedDoor, true);
    for (LevelTask& task : PlayerTasks) {
        DisbaleTask(task);
    }
    // The three marks are handled as a group here and in showTaskMarks: if one is missing, none is
    // touched.
    if (tickBG && tick && taskMsg) {
        tickBG->setEnabled(false);
        tick->setEnabled(false);
        taskMsg->setEnabled(false);
    }
    // Only the music follows this return, so any set-up that doesn't depend on bgMusic has to go
    // above it.
    if (!bgMusic) {
        return;
    }
    // MusicOn is also the fallback, so a player who has never saved a music setting hears the
    // music.
    if (world().store().getString(keys::Music, keys::MusicOn) == keys::MusicOn) {
        bgMusic->setVolume(1.f);
        bgMusic->gameObject().setActive(true);
    } else {
        bgMusic->gameObject().setActive(false);
    }
}

void LevelSceneContext::onEnable() {
    if (LevelManager* level = world().findObjectOfType<LevelManager>()) {
        level->BindLevelContext(this);
    }
    // Any saved role other than Monster gets a task. For Monster, currentPlayerTask keeps its
    // default empty name, so playTaskCompleteEffects would play nothing.
    if (savedRole(world().store()) != PlayerRole::Monster) {
        setHiderTask();
    }
    ::Player* marker = world().findObjectOfType<::Player>();
    Player = marker ? &marker->gameObject() : nullptr;
}

void LevelSceneContext::start() {
    setActiveIfSet(Env, true);
}

// ---------------------------------------------------------------- tasks

void LevelSceneContext::DisbaleTask(LevelTask& activePlayerTask) {
    setEnabledIfSet(activePlayerTask.trigger, false);
    setEnabledIfSet(activePlayerTask.outline, false);
    setEnabledIfSet(activePlayerTask.indicator, false);
}

// Levels cycle through the task list: with 3 tasks, level 7 gives index 1 and level 3 starts again
// at 0. The list must not be empty, since the remainder would divide by zero; setHiderTask checks
// that first. In C++ the remainder keeps the sign of the level, so -1 gives -1 and ends up as task
// 0.
int LevelSceneContext::hiderTaskIndex() const {
    const int level = world().store().getInt(keys::Level, 0);
    const int index = level % static_cast<int>(PlayerTasks.size());
    // A negative saved level (a stray value the level start redraws) would index before the first task.
    if (index < 0) {
        eng::logWarningF("LevelSceneContext: saved level {} gives no task; using task 0", level);
        return 0;
    }
    return index;
}

// Switches all tasks off before enabling one, so a task left on by an earlier call can't stay
// active beside the new one.
void LevelSceneContext::setHiderTask() {
    for (LevelTask& task : PlayerTasks) {
        DisbaleTask(task);
    }
    if (PlayerTasks.empty()) {
        return;
    }
    // The copy's references still point at the same scene objects, so enabling through it affects
    // the real trigger and outline. Later edits to the entry's own strings in PlayerTasks don't
    // reach it.
    currentPlayerTask = PlayerTasks[static_cast<std::size_t>(hiderTaskIndex())];
    enableTask(currentPlayerTask);
    showTaskMarks(currentPlayerTask);
}

// Both the object and the component are switched on, because an enabled component on an inactive
// object still does nothing.
void LevelSceneContext::enableTask(LevelTask& task) {
    if (task.trigger) {
        task.trigger->gameObject().setActive(true);
        task.trigger->setEnabled(true);
    }
    if (task.outline) {
        task.outline->gameObject().setActive(true);
        task.outline->outlineColor = kTaskHighlight;
        task.outline->outlineWidth = kTaskHighlightWidth;
        task.outline->setEnabled(true);
    }
    setEnabledIfSet(task.indicator, true);
}

void LevelSceneContext::showTaskMarks(const LevelTask& task) {
    if (!tickBG || !tick || !taskMsg) {
        return;
    }
    tickBG->setEnabled(true);
    // Clears a tick left by an earlier TaskDone, so the new description isn't shown as already
    // completed.
    tick->setEnabled(false);
    taskMsg->setEnabled(true);
    taskMsg->text = task.taskDescription;
}

void LevelSceneContext::ResetTask(LevelTask& activePlayerTask) {
    DisbaleTask(activePlayerTask);
    showTaskMarks(activePlayerTask);
}

void LevelSceneContext::SetRandomeTask() {
    if (PlayerTasks.empty()) {
        return;
    }
    const int pick = world().random().range(0, static_cast<int>(PlayerTasks.size()));
    LevelTask& task = PlayerTasks[static_cast<std::size_t>(pick)];
    if (task.trigger) {
        task.trigger->gameObject().setActive(true);
        task.trigger->setEnabled(true);
    }
    setEnabledIfSet(task.outline, true);
}

// The marks need the tick; the completion itself does not: a missing HUD image must not swallow the task's
// sound and its event.
void LevelSceneContext::TaskDone() {
    if (tick) {
        setEnabledIfSet(tickBG, true);
        tick->setEnabled(true);
        setEnabledIfSet(taskMsg, true);
    } else {
        eng::logWarningF("LevelSceneContext: no tick mark on '{}'; the task is done without its marks",
                         name());
    }
    // The effects start before the listeners run, so a listener that replaces currentPlayerTask
    // can't change which sound or animation plays.
    playTaskCompleteEffects();
    currentPlayerTask.OnTaskComplete.invoke();
}

// An empty name silences both effects. Otherwise the sound and the animation are checked
// separately, and a task may have either one alone.
void LevelSceneContext::playTaskCompleteEffects() {
    const LevelTask& task = currentPlayerTask;
    if (task.name.empty()) {
        return;
    }
    if (taskCompleteAudioSource && task.taskCompleteClip) {
        taskCompleteAudioSource->playOneShot(task.taskCompleteClip);
    }
    if (task.taskCompleteAnimator) {
        task.taskCompleteAnimator->play(task.taskCompleteAnim);
    }
}

// ---------------------------------------------------------------- doors, canvas, portals

void LevelSceneContext::EnableWinningDoor() {
    setActiveIfSet(WinDoor, true);
}

// Changes the box collider only; the door object stays visible or hidden as it was.
// OpenDoorCollider passes true and CloseDoorCollider passes false.
void LevelSceneContext::setDoorCollider(bool enabled) {
    if (!ClsoedDoor) {
        return;
    }
    if (auto* box = ClsoedDoor->getComponent<eng::BoxCollider>()) {
        box->setEnabled(enabled);
    }
}

void LevelSceneContext::OpenDoorCollider() {
    setDoorCollider(true);
}

void LevelSceneContext::CloseDoorCollider() {
    setDoorCollider(false);
}

void LevelSceneContext::TurnOnTaskCanvas() {
    setActiveIfSet(taskCanvas, true);
}

void LevelSceneContext::TurnOffTaskCanvas() {
    setActiveIfSet(taskCanvas, false);
}

// A routine that resumes after the delay. Player, the portal flags and the portal positions are
// read only then, so what counts is their state when the picture goes away, not when the call was
// made. The picture is hidden before the player check so that a missing player can't leave it on
// screen.
eng::Routine LevelSceneContext::Teleport() {
    setActiveIfSet(TeleportImg, true);
    co_await eng::waitSeconds(kTeleportDelay);
    setActiveIfSet(TeleportImg, false); // the picture covers the jump only
    if (!Player) {
        co_return;
    }
    if (P1 && Portal_2) {
        Player->transform().setPosition(Portal_2->transform().position());
    }
    if (P2 && Portal_1) {
        Player->transform().setPosition(Portal_1->transform().position());
    }
}
