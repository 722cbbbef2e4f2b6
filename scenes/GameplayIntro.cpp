// The level's intro: one intro camera over each environment, the player's virtual camera, the intro's
// manager; and the HUD pieces the hide mode adds: the task zone's fill meter and the seeker's warning.
#include "flow/GameStat.h"
#include "hideseek/GameplayTimerController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/render/VirtualCamera.h"
#include "platform/ui/Image.h"
#include "player/CameraControl.h"
#include "scenes/EnvironmentScenes.h"
#include "scenes/GameplayParts.h"
#include "scenes/SceneKit.h"
#include "ui/EnvIntroCameraManager.h"
#include "ui/FillImageManager.h"
#include "ui/SeekerWarningHUD.h"

#include <string>

namespace scenes {

namespace {

constexpr float kIntroCameraHeight = 12.f;
constexpr int kPanicShouts = 3;

} // namespace

void buildIntroCamera(eng::World& w, GameStat& gs, const PlayerRig& rig) {
    eng::GameObject& obj = place(w, nullptr, "Intro Camera");
    auto& intro = obj.addComponent<EnvIntroCameraManager>();
    for (const EnvironmentLayout& env : environmentLayouts()) {
        // Over the yard's near edge, looking at the room the hider has to leave by.
        const glm::vec3 at{0.f, kIntroCameraHeight, -env.floorSize.y * 0.5f + 2.f};
        eng::GameObject& cam = place(w, &obj, env.title + " Intro Camera", at);
        cam.transform().lookAt({env.roomCenter.x, 0.f, env.roomCenter.y});
        intro.environmentIntroCams.emplace_back(&cam.addComponent<eng::VirtualCamera>());
    }
    eng::GameObject& player = place(w, &rig.camera->gameObject(), "Player Virtual Camera");
    auto& playerCam = player.addComponent<eng::VirtualCamera>();
    playerCam.follow = rig.player;
    playerCam.lookAt = rig.player;
    intro.playerCam = &playerCam;
    // The intro ends by handing the view to the player's camera control.
    intro.NoIntroCameraAtGameStart = false;
    gs.envIntroCameraManager = &intro;
}

FillImageManager& buildLevelHud(eng::World& w, GameplayTimerController& timer, eng::GameObject& hud) {
    eng::GameObject& meterObj = place(w, &hud, "Fill Meter");
    auto& meter = meterObj.addComponent<FillImageManager>();
    eng::Image& frame = image(w, meterObj, "Fill Image Parent", "FillFrame");
    eng::Image& fill = image(w, frame.gameObject(), "Fill Image", "FillBar");
    fill.type = eng::ImageType::Filled;
    fill.fillMethod = eng::FillMethod::Horizontal;
    meter.fillImageParent = &frame;
    meter.fillImage = &fill;
    meter.adIcon = &image(w, meterObj, "Ad Icon", "AdIcon");

    eng::GameObject& warnObj = place(w, &hud, "Seeker Warning HUD");
    auto& warning = warnObj.addComponent<SeekerWarningHUD>();
    warning.warningImage = &image(w, warnObj, "Seeker Warning", "SeekerEye").gameObject();
    warning.warningImage->setActive(false);
    warning.panicShoutSource = &quietSource(w, warnObj, "Panic Shout Audio");
    for (int i = 0; i < kPanicShouts; ++i) {
        warning.panicShout.emplace_back("Panic Shout " + std::to_string(i + 1), 1.f);
    }
    // The hider shouts when the round runs out.
    timer.OnTimerExpired.bind(warning, "PlayPanicShout");
    return meter;
}

} // namespace scenes
