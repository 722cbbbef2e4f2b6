#pragma once

#include "flow/LevelTask.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/time/Routine.h"
#include "platform/time/TweenAnimation.h"

#include <vector>

namespace eng {
class AudioSource;
class Collider;
class Image;
class Text;
} // namespace eng

class SeekerSpawnManager;

// The environment scene's side of a level: spawn points, room volume, work points, doors, portals and the
// hider's tasks. When the environment is loaded beside the level it binds itself to the level root and gives
// a Human player the level's task.
class LevelSceneContext : public eng::Component {
    ENG_CLASS(LevelSceneContext, eng::Component)

    // The last context created; never cleared, reads empty once its scene is gone.
    static inline eng::Ref<LevelSceneContext> instance;

    eng::Ref<eng::GameObject> navMeshSurface;   // the environment's walkable ground
    eng::Ref<eng::GameObject> seekerSpawnPoint; // player spawn in the Monster role
    eng::Ref<eng::GameObject> HiderSpawnPoint;  // player spawn in the Human role
    std::vector<eng::Ref<eng::GameObject>> fleeSpawnPoints;
    std::vector<eng::Ref<eng::GameObject>> fleeWorkPoints;
    eng::Ref<eng::Collider> fleeRoomVolume; // handed to the room NPC spawner
    eng::Ref<eng::Collider> roomVolume;
    eng::Ref<eng::GameObject> WinDoor;    // hidden until the task is done
    eng::Ref<eng::GameObject> ClsoedDoor; // its box collider blocks the way out
    eng::Ref<eng::GameObject> Env;        // the geometry, shown before the first frame
    std::vector<LevelTask> PlayerTasks;
    std::vector<eng::Ref<eng::GameObject>> taskInteractionPoints;
    LevelTask currentPlayerTask; // a copy of the level's task
    eng::Ref<eng::TweenAnimation> closeDoorAnimation;
    eng::Ref<eng::GameObject> winCamera;
    eng::Ref<eng::GameObject> deathPlayerOnStairs;
    eng::Ref<SeekerSpawnManager> seekSpawnManager;
    eng::Ref<eng::Image> tickBG;
    eng::Ref<eng::Image> tick;
    eng::Ref<eng::Text> taskMsg;
    eng::Ref<eng::GameObject> taskCanvas;
    eng::Ref<eng::AudioSource> taskCompleteAudioSource;
    eng::Ref<eng::AudioSource> bgMusic;
    eng::Ref<eng::GameObject> Portal_1;
    eng::Ref<eng::GameObject> Portal_2;
    eng::Ref<eng::GameObject> TeleportImg;
    eng::Ref<eng::GameObject> TeleportBtn;
    eng::Ref<eng::GameObject> Player; // found when enabled
    bool P1 = false;                  // the player stands in portal 1
    bool P2 = false;                  // the player stands in portal 2

    void awake() override;
    void onEnable() override;
    void start() override;

    void EnableWinningDoor();
    void DisbaleTask(LevelTask& activePlayerTask);
    void ResetTask(LevelTask& activePlayerTask);
    void TaskDone();
    void OpenDoorCollider();
    void CloseDoorCollider();
    void TurnOnTaskCanvas();
    void TurnOffTaskCanvas();
    void SetRandomeTask();
    eng::Routine Teleport();

    static void bindMethods(eng::MethodTable<LevelSceneContext>& t);

private:
    void setHiderTask();
    int hiderTaskIndex() const;
    void enableTask(LevelTask& task);
    void showTaskMarks(const LevelTask& task);
    void setDoorCollider(bool enabled);
    void playTaskCompleteEffects();
};
