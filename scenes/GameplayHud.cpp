// The level's HUD: the player canvas (mission, counters, the power buttons, the role icon) and the gameplay
// canvas (intro, role choice, pause settings, the level-end panels, filled in by GameplayLevelEnd.cpp), the
// level's two loading screens on a canvas of their own, the blood effect and the click sound.
#include "flow/FakeLoadingScene.h"
#include "flow/GameStat.h"
#include "hideseek/MonsterTransformManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/CameraControl.h"
#include "scenes/GameplayParts.h"
#include "scenes/LoadingScreens.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"
#include "ui/ButtonSound.h"

#include <string>

namespace scenes {

namespace {

constexpr int kLoadingCanvasOrder = 10; // over the celebration and the level's panels

// A button that calls `method` on the level flow manager; its own hook plays the click.
eng::Button& gameButton(eng::World& w, eng::GameObject& parent, const std::string& name, GameStat& gs,
                        const std::string& method, eng::Arg arg = {}) {
    eng::Button& b = button(w, parent, name);
    b.gameObject().addComponent<ButtonSound>();
    b.onClick.bind(gs, method, std::move(arg));
    return b;
}

// For panels whose contents are added elsewhere: buildFailAndOffers puts buttons on the fail
// screen and fills the trial-gun panel.
eng::Ref<eng::GameObject> hiddenPanel(eng::World& w, eng::GameObject& parent, const std::string& name) {
    return &placeHidden(w, &parent, name);
}

// The icon and the cross are children of the background, so one switch on the background shows or
// hides the whole group. The cross has its own switch besides, and stays off when the background
// is first shown.
void buildRoleIcon(eng::World& w, eng::GameObject& hud, MonsterTransformManager& roles) {
    eng::Image& bg = image(w, hud, "Human Icon BG", "RoleIconBackground");
    bg.gameObject().setActive(false);
    roles.humanUiIconBG = &bg.gameObject();
    // No picture is named here, unlike the background and the cross.
    roles.humanUiIcon = &image(w, bg.gameObject(), "Human Icon");
    eng::Image& cross = image(w, bg.gameObject(), "Human Cross", "RoleIconCross");
    cross.gameObject().setActive(false);
    roles.humanCrossIcon = &cross;
}

eng::GameObject& buildPlayerCanvas(eng::World& w, GameStat& gs, const PlayerRig& rig) {
    eng::GameObject& hud = canvas(w, "Player Canvas", 0).gameObject();
    gs.PlayerCanvas = &hud;
    gs.missionText = &label(w, hud, "Mission Text");
    gs.enemyLeftToKill = &label(w, hud, "Enemies Left", "0");
    gs.GrenadeCount = &label(w, hud, "Grenade Count", "0");
    gs.HealthBoxCount = &label(w, hud, "Health Box Count", "0");
    gs.GunInfoImg = &image(w, hud, "Gun Info", "GunInfo").gameObject();
    // This button and the two flamethrower buttons are plain ones: no click sound and no action is
    // bound to them here.
    gs.GrenadeBtn = &button(w, hud, "Grenade Button").gameObject();
    gs.flameThrowerBtn = &button(w, hud, "Flamethrower Button").gameObject();
    gs.startWithflamethrower = &button(w, hud, "Start With Flamethrower");
    // Stored on the camera control rather than on the level flow manager, so the rig must already
    // have its camera. It is separate from the "Small Crosshair" that the player's body uses.
    rig.camera->crosshair = &image(w, hud, "Crosshair", "Crosshair").gameObject();
    buildRoleIcon(w, hud, *rig.roles);
    return hud;
}

// The role buttons of a level that lets the player choose in the level.
void buildRoleChoice(eng::World& w, eng::GameObject& ui, GameStat& gs) {
    eng::GameObject& panel = placeHidden(w, &ui, "Role Selection Panel");
    gs.roleSelectionPanel = &panel;
    gameButton(w, panel, "Human Role Button", gs, "OnSelectHumanRole");
    gameButton(w, panel, "Monster Role Button", gs, "OnSelectMonsterRole");
    gameButton(w, panel, "No Thanks Button", gs, "NoThanksDefaultRole");
    // A sibling of the choice panel, not a child, so closing the choice does not take it away. It
    // also starts active, while the choice starts hidden.
    gs.roleSelectedPanel = &place(w, &ui, "Role Selected Panel");
}

// Each switch shows the mark of its state; tapping the mark shown sets the other state.
void buildSettings(eng::World& w, eng::GameObject& pause, GameStat& gs) {
    gs.AutoOn = &gameButton(w, pause, "Auto On", gs, "SetAutoShoot", true).gameObject();
    gs.AutoOff = &gameButton(w, pause, "Auto Off", gs, "SetAutoShoot", false).gameObject();
    gs.AutoAssistOff = &gameButton(w, pause, "Auto Assist Off", gs, "SetAutoAssist", 0).gameObject();
    gs.AutoAssistOn = &gameButton(w, pause, "Auto Assist On", gs, "SetAutoAssist", 1).gameObject();
    // The argument names the state to change to, not the current one: the "Music On" mark sends
    // "MusicOff", and the sound marks work the same way.
    gs.MusicOnButton =
        &gameButton(w, pause, "Music On", gs, "SettingsButtonWork", std::string("MusicOff")).gameObject();
    gs.MusicOffButton =
        &gameButton(w, pause, "Music Off", gs, "SettingsButtonWork", std::string("MusicOn")).gameObject();
    gs.SoundOnButton =
        &gameButton(w, pause, "Sound On", gs, "SettingsButtonWork", std::string("SoundOff")).gameObject();
    gs.SoundOffButton =
        &gameButton(w, pause, "Sound Off", gs, "SettingsButtonWork", std::string("SoundOn")).gameObject();

    eng::GameObject& colours = place(w, &pause, "Blood Colours");
    // The number of buttons follows the colour list, which must therefore be filled first; the
    // three colours set in buildHud give buttons 0 to 2, and an empty list would give none. The
    // index sent on a tap is also the place of that button's tick in `Ticks`, so the two lists
    // must keep the same order and `Ticks` must start empty.
    for (int i = 0; i < static_cast<int>(gs.ColorNames.size()); ++i) {
        const std::string name = "Blood Colour " + std::to_string(i);
        eng::Button& pick = gameButton(w, colours, name, gs, "SelectBloodColor", i);
        gs.Ticks.emplace_back(&image(w, pick.gameObject(), "Tick", "Tick").gameObject());
    }
}

void buildGameplayCanvas(eng::World& w, GameStat& gs) {
    eng::GameObject& ui = canvas(w, "GamePlay Canvas", 1).gameObject();
    gs.GamePlayCanvas = &ui;
    eng::GameObject& intro = place(w, &ui, "Intro Panel");
    gs.IntroPanelText = &label(w, intro, "Intro Text");
    gs.VersionText = &label(w, ui, "Version Text");
    buildRoleChoice(w, ui, gs);

    eng::GameObject& pause = placeHidden(w, &ui, "Pause Panel");
    gs.PausePanel = &pause;
    buildSettings(w, pause, gs);

    eng::GameObject& win = placeHidden(w, &ui, "Win Panel");
    gs.winPanel = &win;
    gs.NextButton = &button(w, win, "Next Button").gameObject();
    gs.FailScreen = hiddenPanel(w, ui, "Fail Screen");
    // The loading screens keep a canvas of their own: the win switches the gameplay canvas off before the
    // player leaves, and they are drawn over everything else.
    eng::GameObject& loading = canvas(w, "Loading Canvas", kLoadingCanvasOrder).gameObject();
    gs.FakeLoadingGame =
        &loadingScreen(w, loading, "Fake Loading Game", kGameplayScene, false, true, true).gameObject();
    gs.FakeLoadingHome =
        &loadingScreen(w, loading, "Fake Loading Home", kMainMenuScene, false, false, true).gameObject();
    gs.RewardedVideoGunPanel = hiddenPanel(w, ui, "Rewarded Video Gun Panel");
}

void buildEffects(eng::World& w, GameStat& gs) {
    eng::GameObject& blood = place(w, nullptr, "Blood Particle");
    // Only the automatic start is turned off; the object itself stays active, so the system can be
    // played without activating anything first.
    blood.addComponent<eng::ParticleSystem>().main.playOnAwake = false;
    gs.BloodParticle = &blood;
    auto& sfx = place(w, nullptr, "SFX").addComponent<eng::AudioSource>();
    sfx.setPlayOnAwake(false);
    gs.SFX = &sfx;
    gs.MenuClick = eng::AudioClip("Menu Click", 0.15f);
    gs.soulSFX = eng::AudioClip("Soul", 1.2f);
}

} // namespace

eng::GameObject& buildHud(eng::World& w, GameStat& gs, const PlayerRig& rig) {
    gs.ColorNames = {{0.8f, 0.f, 0.f, 1.f}, {0.35f, 0.f, 0.05f, 1.f}, {0.2f, 0.75f, 0.1f, 1.f}};
    eng::GameObject& hud = buildPlayerCanvas(w, gs, rig);
    buildGameplayCanvas(w, gs);
    buildEffects(w, gs);
    return hud;
}

} // namespace scenes
