#include "ui/EnvIntroCameraManager.h"

#include "platform/core/StateWriter.h"
#include "platform/render/VirtualCamera.h"

#include <string>

// The priorities the intro left on the cameras (an intro camera by environment index; -1 for a missing one)
// and whether it still waits for the blend back to the player.
void EnvIntroCameraManager::writeState(eng::StateWriter& out) const {
    out.write("playerPriority", playerCam ? playerCam->priority : -1);
    for (std::size_t i = 0; i < environmentIntroCams.size(); ++i) {
        const eng::Ref<eng::VirtualCamera>& cam = environmentIntroCams[i];
        out.write("introPriority" + std::to_string(i), cam ? cam->priority : -1);
    }
    out.write("waitingForEnvToPlayerBlend", _waitingForEnvToPlayerBlend);
}
