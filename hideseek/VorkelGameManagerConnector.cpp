/*
 * Switches the chase scene's overlay, music, body and fail panel. awake publishes the object in
 * Instance and hides the visuals; PlayerInDanger then toggles overlay and music until PlayerKilled
 * sets playerDead, which ends that and schedules ShowFailPanel.
 */
#include "hideseek/VorkelGameManagerConnector.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/SceneRefs.h"
#include "platform/core/StateWriter.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"

namespace {

const eng::StaticsReset kStaticsReset([] { VorkelGameManagerConnector::Instance.reset(); });

constexpr float kFailPanelDelay = 3.f;

} // namespace

void VorkelGameManagerConnector::bindMethods(eng::MethodTable<VorkelGameManagerConnector>& t) {
    ENG_BIND(t, ShowFailPanel);
    ENG_BIND(t, PlayerInDanger);
    ENG_BIND(t, PlayerKilled);
}

void VorkelGameManagerConnector::awake() {
    Instance = ref<VorkelGameManagerConnector>();
    setActiveIfSet(bloodImage, false);
    setActiveIfSet(playerDeathMesh, false);
    setActiveIfSet(levelFailedPanel, false);
    if (!playerRoot) {
        eng::logError("Player root is not assigned in VorkelGameManagerConnector!");
    }
}

// Called every acting frame of the monster: only changes of the music's state touch the source.
void VorkelGameManagerConnector::PlayerInDanger(bool state) {
    if (playerDead) {
        return;
    }
    setActiveIfSet(bloodImage, state);
    // The music is optional: without a source the overlay has still been switched.
    if (!chaseMusic) {
        return;
    }
    if (state && !chaseMusic->isPlaying()) {
        chaseMusic->play();
    } else if (!state && chaseMusic->isPlaying()) {
        chaseMusic->stop();
    }
}

void VorkelGameManagerConnector::PlayerKilled(eng::GameObject* player) {
    (void)player;
    if (playerDead) {
        return;
    }
    // Nothing here clears this again, so a second kill cannot schedule another panel, and a later
    // PlayerInDanger(false) cannot hide the overlay that is switched on below.
    playerDead = true;
    if (chaseMusic) {
        chaseMusic->stop();
    }
    setActiveIfSet(bloodImage, true);
    setActiveIfSet(playerDeathMesh, true);
    // The body and the overlay show at once; the panel follows after the delay.
    invoke(&VorkelGameManagerConnector::ShowFailPanel, kFailPanelDelay);
}

void VorkelGameManagerConnector::ShowFailPanel() {
    setActiveIfSet(levelFailedPanel, true);
}

void VorkelGameManagerConnector::writeState(eng::StateWriter& out) const {
    out.write("playerDead", playerDead);
    out.write("danger", bloodImage && bloodImage->activeSelf());
    out.write("chaseMusic", chaseMusic && chaseMusic->isPlaying());
    out.write("failPanel", levelFailedPanel && levelFailedPanel->activeSelf());
}
