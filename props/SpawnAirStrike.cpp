/*
 * Runs the air strike as a chain of one-second ticks and a delayed blow. A press in
 * TryUseAirStrike either spends a free use and strikes, or opens the offer panel and stops time;
 * HandleShowResult strikes as well and sets time running again. Both strikes ask for a tick, and
 * DecreaseCounter then sets the buttons from the timer and the free uses left.
 */
#include "props/SpawnAirStrike.h"

#include "platform/core/GameObject.h"
#include "platform/core/SceneRefs.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/log/Log.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "props/PowerHud.h"
#include "shooter/CharacterDamage.h"

#include <string>

namespace {

const eng::StaticsReset kStaticsReset([] { SpawnAirStrike::instance.reset(); });

} // namespace

void SpawnAirStrike::bindMethods(eng::MethodTable<SpawnAirStrike>& t) {
    ENG_BIND(t, StartAirStrike);
    ENG_BIND(t, TryUseAirStrike);
    ENG_BIND(t, HandleShowResult);
    ENG_BIND(t, ShowRewardedAd);
    ENG_BIND(t, DecreaseCounter);
    ENG_BIND(t, KillAllEnemies);
}

void SpawnAirStrike::awake() {
    // A second strike created while the first is alive leaves the instance as it is.
    if (!instance) {
        instance = this;
    }
}

void SpawnAirStrike::start() {
    freeUsesLeft = kFreeUses;
    // One tick from ready: the first DecreaseCounter takes the timer from 1 to 0, shows the strike
    // button and, with two free uses left, turns the countdown button off.
    timer = 1;
    val = 1.f;
    scheduleTick();
    setCountdownButton(true);
    refreshFreeUseLabel();
}

void SpawnAirStrike::update() {
    if (Filler) {
        Filler->setFillAmount(val);
    }
}

// One countdown at a time: every use and every reward asks for a tick, and each tick schedules the next.
void SpawnAirStrike::scheduleTick() {
    // Asking again while a tick is pending moves it to a full second from now.
    cancelInvoke(&SpawnAirStrike::DecreaseCounter);
    invoke(&SpawnAirStrike::DecreaseCounter, 1.f);
}

void SpawnAirStrike::refreshFreeUseLabel() {
    power_hud::showFreeUses(freeUsesLeft_Text, freeUsesLeft);
}

void SpawnAirStrike::setCountdownButton(bool on) {
    power_hud::setButtonOn(AirStrikePanelOpenBtn, on);
}

void SpawnAirStrike::DecreaseCounter() {
    timer -= 1;
    val += kTickStep;
    if (timer > 0 && freeUsesLeft > 0) {
        scheduleTick();
        power_hud::showCountdown(RemainingTime, timer);
        return;
    }
    power_hud::showCountdown(RemainingTime, 0);
    setActiveIfSet(AirStrikeButton, true);
    if (freeUsesLeft > 0) {
        setCountdownButton(false);
        return;
    }
    // No free use left: the press goes to the offer panel, and the tick keeps saying so.
    setCountdownButton(true);
    val = 0.f;
    timer = kOfferCountdown;
    scheduleTick();
}

void SpawnAirStrike::TryUseAirStrike() {
    if (freeUsesLeft <= 0) {
        // Checked before time is stopped, so a missing panel cannot leave the game paused with no
        // offer on screen.
        ENG_FAIL_IF(!AirStrikeBuyPanel,
                    "SpawnAirStrike on '{}': no AirStrikeBuyPanel to offer a strike; time runs on", name());
        AirStrikeBuyPanel->setActive(true);
        world().time().setTimeScale(0.f);
        return;
    }
    freeUsesLeft -= 1;
    spawn();
    scheduleTick();
    refreshFreeUseLabel();
    setActiveIfSet(AirStrikeButton, false);
}

void SpawnAirStrike::spawn() {
    if (AirStrikePrefab) {
        world().instantiate(AirStrikePrefab, transform().position(), transform().rotation());
    } else {
        eng::logWarningF("SpawnAirStrike on '{}': no AirStrikePrefab; the strike comes unseen", name());
    }
    // The blow is set even without a prefab, which is only the visible part.
    invoke(&SpawnAirStrike::KillAllEnemies, kStrikeDelay);
}

// Only the shooter enemies' bodies: hit boxes of the tactical enemies and room NPCs are left alone.
void SpawnAirStrike::KillAllEnemies() {
    const glm::vec3 at = transform().position();
    // Enemies are looked up when the delay has passed, so one that arrives after the press is hit
    // as well.
    for (CharacterDamage* enemy : world().findObjectsOfType<CharacterDamage>()) {
        enemy->ApplyDamage(kStrikeDamage, at, at, &transform(), true, false, nullptr, 0.f);
    }
}

void SpawnAirStrike::HandleShowResult() {
    timer = 0;
    val = 1.f;
    world().time().setTimeScale(1.f);
    // The reward strikes directly and leaves freeUsesLeft as it was.
    spawn();
    scheduleTick();
    setActiveIfSet(AirStrikeBuyPanel, false);
}

void SpawnAirStrike::ShowRewardedAd() {
    if (world().system<eng::Device>().online() || !NoInternetConnectionPrefab) {
        return;
    }
    world().instantiate(NoInternetConnectionPrefab);
}
