#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneEvent.h"
#include "platform/time/Routine.h"

#include <vector>

namespace eng {
class VirtualCamera;
class VirtualCameraEvents;
} // namespace eng

// The level's intro shot: the loaded environment's intro camera holds the view for a moment, then the
// camera system blends back to the player's camera. Also sets the player camera's damping for play and for
// the celebration.
class EnvIntroCameraManager : public eng::Component {
    ENG_CLASS(EnvIntroCameraManager, eng::Component)

    static constexpr float kStartDamping = 4.f; // created with no intro at game start
    static constexpr float kPlayDamping = 0.f;  // once the intro has blended back
    static constexpr float kCelebrationDamping = 2.3f;

    std::vector<eng::Ref<eng::VirtualCamera>> environmentIntroCams; // by environment index
    eng::Ref<eng::VirtualCamera> playerCam;
    int introHighPriority = 20;
    int introLowPriority = 0;
    int playerPriorityDuringIntro = 5;
    int playerPriorityAfterIntro = 30;
    float introHoldTime = 2.5f;
    eng::SceneEvent<> onIntroSequenceFinished;
    bool _waitingForEnvToPlayerBlend = false;
    eng::Ref<eng::VirtualCameraEvents> _playerEvents;
    bool NoIntroCameraAtGameStart = true; // also skips the hand-over to the player's camera control

    void awake() override;
    void onDestroy() override;
    void writeState(eng::StateWriter& out) const override; // in EnvIntroCameraManagerState.cpp

    void PlayIntroForEnvironment(int envIndex);
    void SetLooseVCamDamping();

    static void bindMethods(eng::MethodTable<EnvIntroCameraManager>& t);

private:
    eng::Routine introSequence(eng::Ref<eng::VirtualCamera> cam);
    void onBlendFinished(eng::VirtualCamera& live);
    void setPlayerDamping(float damping);
    void handOverToPlayerCamera();

    eng::RoutineHandle intro_;
};
