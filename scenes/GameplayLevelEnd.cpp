// The end of a level: the celebration the winning door shows (win cameras and bodies, the win UI with the
// reward gauge, its collect, no-thanks and skip buttons), the result panel's reward and progress figures,
// the fail panel's summary and the level panels' buttons.
#include "flow/GameStat.h"
#include "flow/SkipLevel.h"
#include "hideseek/MonsterTransformManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/CameraControl.h"
#include "scenes/GameplayParts.h"
#include "scenes/SceneKit.h"
#include "ui/ButtonFunctions.h"
#include "ui/ButtonSound.h"
#include "ui/CelebrationScript.h"
#include "ui/CompleteCounter.h"
#include "ui/FailReward.h"
#include "ui/RewardGaugeController.h"
#include "ui/SetScore.h"

#include <array>
#include <string>

namespace scenes {

namespace {

// Sits between the gameplay canvas at 1 and the loading canvas at 10, so a loading screen still
// covers the celebration.
constexpr int kCelebrationCanvasOrder = 3; // over the HUD, which the win switches off
constexpr glm::vec2 kTrackSize{500.f, 40.f};
// Shared by the track and the pointer, which are siblings under the gauge; changing it moves both
// together.
constexpr glm::vec2 kTrackAt{0.f, -120.f};
constexpr glm::vec2 kPointerSize{8.f, 56.f};
// The track's segments from left to right: the best multiplier sits in the middle.
constexpr std::array<float, 5> kSegmentMultipliers = {2.f, 3.f, 5.f, 3.f, 2.f};

// Adds the component without looking for one already there, so each object goes through here once.
eng::RectTransform& rect(eng::GameObject& obj, glm::vec2 size, glm::vec2 at) {
    auto& r = obj.addComponent<eng::RectTransform>();
    r.setSizeDelta(size);
    r.setAnchoredPosition(at);
    return r;
}

// Unlike the helper of the same name in GameplayFail.cpp, this one also adds a ButtonSound. The
// method is bound by its name as a string, so renaming it on the target means changing the string
// here too; the compiler does not check it.
eng::Button& boundButton(eng::World& w, eng::GameObject& parent, const std::string& name,
                         eng::Component& target, const std::string& method) {
    eng::Button& b = button(w, parent, name);
    b.gameObject().addComponent<ButtonSound>();
    b.onClick.bind(target, method);
    return b;
}

// ---------------------------------------------------------------- celebration

template <class List, class NameOf>
std::vector<eng::Ref<eng::GameObject>> winBodies(eng::World& w, eng::GameObject& parent, const List& list,
                                                 NameOf nameOf) {
    // Bodies keep the order of the list, so body i belongs to role i; an empty list gives an empty
    // result.
    std::vector<eng::Ref<eng::GameObject>> out;
    for (const auto& entry : list) {
        out.emplace_back(&placeHidden(w, &parent, nameOf(entry) + " Win Body"));
    }
    return out;
}

// Builds the gauge with its segments, pointer and buttons, and returns it so that buildCelebration
// can hook its no-thanks event. It is hidden inside the win UI, itself hidden under the inactive
// celebration root, so it shows only once all three are switched on.
RewardGaugeController& buildGauge(eng::World& w, eng::GameObject& winUi) {
    eng::GameObject& obj = placeHidden(w, &winUi, "Reward Gauge");
    rect(obj, {kTrackSize.x, 200.f}, {0.f, 0.f});
    auto& gauge = obj.addComponent<RewardGaugeController>();
    eng::GameObject& track = place(w, &obj, "Track");
    gauge.trackRect = &rect(track, kTrackSize, kTrackAt);
    // Equal shares of the track: 500 / 5 = 100 per segment. Adding a multiplier to the array
    // narrows the segments and leaves the track's length alone.
    const float width = kTrackSize.x / static_cast<float>(kSegmentMultipliers.size());
    for (std::size_t i = 0; i < kSegmentMultipliers.size(); ++i) {
        eng::GameObject& seg = place(w, &track, "Segment " + std::to_string(i + 1));
        // The segment's centre, measured from the middle of the track: half the length to the
        // left, then i and a half widths to the right. The five centres fall at -200, -100, 0, 100
        // and 200, which puts the multiplier 5 at 0.
        const float x = -kTrackSize.x * 0.5f + width * (static_cast<float>(i) + 0.5f);
        RewardGaugeController::GaugeSegment segment;
        segment.multiplier = kSegmentMultipliers[i];
        segment.area = &rect(seg, {width, kTrackSize.y}, {x, 0.f});
        segment.labelText = &label(w, seg, "Label");
        // The list takes a copy, so every field has to be set before this line.
        gauge.segments.push_back(segment);
    }
    eng::GameObject& pointer = place(w, &obj, "Pointer");
    gauge.pointerRect = &rect(pointer, kPointerSize, kTrackAt);
    gauge.movingMultiplierText = &label(w, obj, "Moving Multiplier");
    gauge.movingRewardText = &label(w, obj, "Moving Reward");
    eng::Button& collect = boundButton(w, obj, "Collect Button", gauge, "StopGaugeAndApply");
    gauge.collectButton = &collect;
    gauge.collectButtonLabel = &label(w, collect.gameObject(), "Label");
    eng::Button& noThanks = boundButton(w, obj, "No Thanks Button", gauge, "CollectBaseReward");
    gauge.baseRewardLabel = &label(w, noThanks.gameObject(), "Label");
    return gauge;
}

void buildCelebration(eng::World& w, GameStat& gs, const PlayerRig& rig) {
    eng::Canvas& canvasComp = canvas(w, "Celebration", kCelebrationCanvasOrder);
    eng::GameObject& root = canvasComp.gameObject();
    // Switched off before anything is added, so the whole celebration is built out of sight.
    root.setActive(false);
    auto& celebration = root.addComponent<CelebrationScript>();
    gs.CelebrationPrefab = {&root};

    eng::Camera& humanCam = camera(w, &root, "Human Win Camera", {0.f, 1.6f, 3.f});
    // Each camera has its own switch besides the root's, so turning the celebration on does not by
    // itself pick a view.
    humanCam.gameObject().setActive(false);
    celebration.humanWinCam = &humanCam.gameObject();
    eng::Camera& monsterCam = camera(w, &root, "Monster Win Camera", {0.f, 2.2f, 4.f});
    monsterCam.gameObject().setActive(false);
    celebration.monsterWinCam = &monsterCam.gameObject();
    // The role lists are read once, here, so they must be filled before this runs; a role added
    // later gets no win body.
    const MonsterTransformManager& roles = *rig.roles;
    celebration.humanBodys =
        winBodies(w, root, roles.humanList, [](const HumanData& h) { return h.humanName; });
    celebration.monsterBodys =
        winBodies(w, root, roles.monsterList, [](const MonsterData& m) { return m.monsterName; });

    eng::GameObject& winUi = placeHidden(w, &root, "Win UI");
    celebration.Canvas = &winUi;
    RewardGaugeController& gauge = buildGauge(w, winUi);
    gauge.onNothanks.bind(celebration, "NoThanks");
    gs.rewardGaugeController = &gauge;
    boundButton(w, winUi, "Skip Button", celebration, "Skip");
}

// ---------------------------------------------------------------- result, fail and pause panels

// The seven reward lines of a result: count and worth of kills, headshots and coins, then the total.
void rewardLines(eng::World& w, eng::GameObject& panel, const std::array<eng::Ref<eng::Text>*, 7>& slots) {
    // The names follow the same order as the slots each caller passes; a slot out of place would
    // put its figure under another line's name.
    static constexpr std::array<const char*, 7> kNames = {
        "Kills Count", "Kills Reward", "Headshots Count", "Headshots Reward",
        "Coins Count", "Coins Reward", "Total Reward"};
    for (std::size_t i = 0; i < slots.size(); ++i) {
        // Even places hold counts and odd ones their worth: place 4, the coin count, starts as "x
        // 0" and place 5 as "0". Place 6 is even too but holds the total, hence the i < 6.
        const bool count = i < 6 && i % 2 == 0;
        *slots[i] = &label(w, panel, kNames[i], count ? "x 0" : "0");
    }
}

// Fills the win panel that buildHud created, so the panel must exist by now.
void buildResultPanel(eng::World& w, GameStat& gs) {
    eng::GameObject& panel = *gs.winPanel;
    rewardLines(w, panel,
                {&gs.EnemiesKilledCountText, &gs.EnemiesKilledRewardText, &gs.HeadshotCountText,
                 &gs.HeadshotRewardText, &gs.CoinCountText, &gs.CoinRewardText, &gs.TotalRewardText});
    gs.VictoryProgress = &label(w, panel, "Victory Progress");
    gs.CompleteMissionText = &label(w, panel, "Mission Name");
    gs.CompletePanelTotalProgressText = &label(w, panel, "Total Progress");
    gs.CompletePanelMissionPercentageText = &label(w, panel, "Mission Percentage");
    gs.CompletePanelTotalProgressBar = &image(w, panel, "Total Progress Bar", "ProgressBar");
    gs.CompletePanelMissionPercentageBar = &image(w, panel, "Mission Progress Bar", "ProgressBar");
    gs.CompletePanelTotalProgressBar->setFillAmount(0.f);
    gs.CompletePanelMissionPercentageBar->setFillAmount(0.f);
    label(w, panel, "Score").gameObject().addComponent<SetScore>();

    // The figures count up once the panel opens, with a counting sound until the total is reached.
    auto& counter = panel.addComponent<CompleteCounter>();
    // Copies the references rewardLines has just stored in gs, so this has to come after it. The
    // three counts are not handed over, only the three rewards and the total.
    counter.KillText = gs.EnemiesKilledRewardText;
    counter.HeadshotText = gs.HeadshotRewardText;
    counter.CoinText = gs.CoinRewardText;
    counter.TotalText = gs.TotalRewardText;
    auto& counting = panel.addComponent<eng::AudioSource>();
    counting.setClip(eng::AudioClip("Counting", 0.5f));
    counting.setLoop(true);
}

void buildPausePanel(eng::World& w, GameStat& gs, ButtonFunctions& buttons) {
    eng::GameObject& panel = *gs.PausePanel;
    gs.PauseMissionText = &label(w, panel, "Mission Name");
    gs.PauseTotalProgressText = &label(w, panel, "Total Progress");
    gs.PauseMissionPercentageText = &label(w, panel, "Mission Percentage");
    gs.PauseTotalProgressBar = &image(w, panel, "Total Progress Bar", "ProgressBar");
    gs.PauseMissionPercentageBar = &image(w, panel, "Mission Progress Bar", "ProgressBar");
    boundButton(w, panel, "Resume Button", buttons, "ResumeGame");
    boundButton(w, panel, "Home Button", buttons, "HomeBtn");
}

// Uses the same seven lines as the result panel, but the labels are stored in the FailReward on
// the screen itself, not in gs, so the two panels never overwrite each other's texts.
void buildFailScreen(eng::World& w, GameStat& gs, ButtonFunctions& buttons) {
    eng::GameObject& panel = *gs.FailScreen;
    auto& summary = panel.addComponent<FailReward>();
    rewardLines(w, panel,
                {&summary.EnemiesKilledCountText, &summary.EnemiesKilledRewardText,
                 &summary.HeadshotCountText, &summary.HeadshotRewardText, &summary.CoinCountText,
                 &summary.CoinRewardText, &summary.TotalRewardText});
    boundButton(w, panel, "Retry Button", buttons, "RestartBtn");
    boundButton(w, panel, "Home Button", buttons, "HomeBtn");
    eng::Button& skip = button(w, panel, "Skip Level Button");
    // The SkipLevel component lives on the button it serves, so the click's target belongs to the
    // same object as the button.
    skip.onClick.bind(skip.gameObject().addComponent<SkipLevel>(), "FunctionCall");
}

// Gives a null reference when there is no player canvas or no child of that name.
eng::Ref<eng::GameObject> hudChild(const GameStat& gs, std::string_view name) {
    eng::Transform* t = gs.PlayerCanvas ? gs.PlayerCanvas->transform().find(name) : nullptr;
    return t ? &t->gameObject() : nullptr;
}

} // namespace

// Runs after buildHud, whose canvases and panels it fills, and before buildFailAndOffers, whose
// pause button is made only if the gameplay canvas already carries the ButtonFunctions added here.
void buildLevelEnd(eng::World& w, GameStat& gs, const PlayerRig& rig) {
    buildCelebration(w, gs, rig);
    auto& buttons = gs.GamePlayCanvas->addComponent<ButtonFunctions>();
    buildResultPanel(w, gs);
    buildPausePanel(w, gs, buttons);
    buildFailScreen(w, gs, buttons);
    if (gs.NextButton) {
        // buildHud creates this button without a click action; the shared ButtonFunctions gives it
        // one here.
        gs.NextButton->getComponent<eng::Button>()->onClick.bind(buttons, "NextBtn");
    }
    // Looked up by name once, so both buttons must already be on the player canvas under exactly
    // these names; otherwise the references stay null.
    gs.Fire1 = hudChild(gs, "Fire Button");
    gs.Fire2 = hudChild(gs, "Grenade Fire Button");
}

} // namespace scenes
