/*
 * Plays an environment's intro by changing the priorities of virtual cameras.
 * PlayIntroForEnvironment raises the chosen camera and starts introSequence, which holds it for
 * introHoldTime and then gives the player camera its priority back. The intro counts as finished
 * only when onBlendFinished hears that the blend to the player camera is done. The player camera's
 * damping changes along the way, and once more at the win through SetLooseVCamDamping.
 */
#include "ui/EnvIntroCameraManager.h"

#include "flow/GameStat.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/render/VirtualCamera.h"
#include "platform/render/VirtualCameraEvents.h"
#include "player/CameraControl.h"
#include "player/FPSPlayer.h"

#include <string>

void EnvIntroCameraManager::bindMethods(eng::MethodTable<EnvIntroCameraManager>& t) {
    ENG_BIND(t, PlayIntroForEnvironment);
    ENG_BIND(t, SetLooseVCamDamping);
}

void EnvIntroCameraManager::awake() {
    // Without a player camera there is nothing to hand back to, so the component turns itself off
    // before it listens to any event.
    if (!playerCam) {
        eng::logWarningF("EnvIntroCameraManager on '{}': no playerCam; the intro camera is off", name());
        setEnabled(false);
        return;
    }
    eng::GameObject& camObj = playerCam->gameObject();
    _playerEvents = camObj.getComponent<eng::VirtualCameraEvents>();
    if (!_playerEvents) {
        _playerEvents = &camObj.addComponent<eng::VirtualCameraEvents>();
    }
    _playerEvents->blendFinished.add(*this, &EnvIntroCameraManager::onBlendFinished);
    if (NoIntroCameraAtGameStart) {
        setPlayerDamping(kStartDamping);
    }
}

void EnvIntroCameraManager::onDestroy() {
    // Empty when awake stopped early. Otherwise the listener must go, because the events component
    // sits on the camera's object and may outlive this one.
    if (_playerEvents) {
        _playerEvents->blendFinished.remove(*this, &EnvIntroCameraManager::onBlendFinished);
    }
}

void EnvIntroCameraManager::PlayIntroForEnvironment(int envIndex) {
    if (environmentIntroCams.empty()) {
        eng::logWarning("[EnvIntroCameraManager] environmentIntroCams empty hai.");
        return;
    }
    // An empty list only warns above, while a wrong index fails here: with three cameras, 0 to 2
    // pass and 3 does not.
    ENG_FAIL_IF(envIndex < 0 || envIndex >= static_cast<int>(environmentIntroCams.size()),
                "[EnvIntroCameraManager] Invalid envIndex: {}", envIndex);
    const eng::Ref<eng::VirtualCamera>& chosen = environmentIntroCams[static_cast<std::size_t>(envIndex)];
    ENG_FAIL_IF(!chosen, "[EnvIntroCameraManager] Intro cam null hai index {}", envIndex);
    // The other cameras are lowered too, so one raised by an earlier intro cannot compete with the
    // chosen one.
    for (const eng::Ref<eng::VirtualCamera>& cam : environmentIntroCams) {
        if (cam) {
            cam->priority = cam == chosen ? introHighPriority : introLowPriority;
        }
    }
    if (playerCam) {
        playerCam->priority = playerPriorityDuringIntro;
    }
    // A new intro replaces one still holding, so the two cannot hand back at different moments.
    stopRoutine(intro_);
    intro_ = startRoutine(introSequence(chosen), "IntroSequence");
}

eng::Routine EnvIntroCameraManager::introSequence(eng::Ref<eng::VirtualCamera> cam) {
    if (cam) {
        cam->priority = introHighPriority;
    }
    if (introHoldTime > 0.f) {
        co_await eng::waitSeconds(introHoldTime);
    }
    // Set before the priorities change, so the blend they cause cannot finish unnoticed.
    _waitingForEnvToPlayerBlend = true;
    if (playerCam) {
        playerCam->priority = playerPriorityAfterIntro;
    }
    if (cam) {
        cam->priority = introLowPriority;
    }
    if (!NoIntroCameraAtGameStart) {
        handOverToPlayerCamera();
    }
}

void EnvIntroCameraManager::handOverToPlayerCamera() {
    GameStat* flow = GameStat::instance.get();
    FPSPlayer* body = flow ? flow->PlayerScr.get() : nullptr;
    CameraControl* control = body ? body->CameraControlComponent.get() : nullptr;
    if (!control) {
        eng::logWarning("EnvIntroCameraManager: no player camera control (GameStat.PlayerScr); the view is "
                        "not handed over");
        return;
    }
    control->TurnOffGrandViewCamera();
}

void EnvIntroCameraManager::onBlendFinished(eng::VirtualCamera& live) {
    // Blends to other cameras, and blends to the player camera that no intro is waiting for, are
    // ignored.
    if (&live != playerCam.get() || !_waitingForEnvToPlayerBlend) {
        return;
    }
    // Cleared before the listeners run: clearing it later could wipe the flag of a new intro that
    // one of them starts.
    _waitingForEnvToPlayerBlend = false;
    onIntroSequenceFinished.invoke();
    setPlayerDamping(kPlayDamping);
}

void EnvIntroCameraManager::SetLooseVCamDamping() {
    setPlayerDamping(kCelebrationDamping);
}

void EnvIntroCameraManager::setPlayerDamping(float damping) {
    if (playerCam) {
        playerCam->setDamping(damping);
    }
}
