// The squad match's HUD: clock, scores, kill message and the result panel.
#include "flow/AutoDisableObject.h"
#include "flow/GameStat.h"
#include "flow/Multiplayer.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "scenes/SceneKit.h"
#include "scenes/SquadScenes.h"

namespace scenes {

namespace {

constexpr float kKillMessageTime = 3.f;

void buildResultPanel(eng::World& w, Multiplayer& match, GameStat& gs) {
    eng::GameObject& panel = placeHidden(w, gs.GamePlayCanvas.get(), "Victory Panel");
    match.VictoryPanel = &panel;
    match.TextToShowOnPanel = &label(w, panel, "Result Text");
    match.OpponentOnPanel = &label(w, panel, "Opponent Team Score", "0");
    match.PlayerOnPanel = &label(w, panel, "Player Team Score", "0");
    button(w, panel, "Home Button").onClick.bind(gs, "ShowHomeLoading");
}

} // namespace

// The clock starts blank: its first text comes one second into the match.
void buildSquadHud(eng::World& w, Multiplayer& match, GameStat& gs) {
    eng::GameObject& hud = *gs.PlayerCanvas;
    match.MatchTimeText = &label(w, hud, "Match Clock");
    match.OpponentCountText = &label(w, hud, "Opponent Team Score", "0");
    match.PlayerCountText = &label(w, hud, "Player Team Score", "0");
    eng::GameObject& info = placeHidden(w, &hud, "Killed Info");
    label(w, info, "Message");
    info.addComponent<AutoDisableObject>().Time = kKillMessageTime;
    match.KilledInfo = &info;
    buildResultPanel(w, match, gs);
}

} // namespace scenes
