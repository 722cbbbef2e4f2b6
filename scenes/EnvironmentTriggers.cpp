// What an environment adds for the hide mode's triggers: coins on the hider's way and the win cutscene.
#include "flow/LevelSceneContext.h"
#include "flow/PlayerWin.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "scenes/EnvironmentParts.h"
#include "scenes/EnvironmentScenes.h"
#include "scenes/SceneKit.h"

#include <string>

namespace scenes {

namespace {

constexpr glm::vec3 kCoinSize{1.f, 1.5f, 1.f};
constexpr int kWinBodies = 2; // one per human character of the level scene's shop order

} // namespace

void buildCoins(eng::World& w, eng::GameObject& parent, const EnvironmentLayout& l) {
    eng::GameObject& group = place(w, &parent, "Coins");
    for (std::size_t i = 0; i < l.coins.size(); ++i) {
        const glm::vec3 at{l.coins[i].x, kCoinSize.y * 0.5f, l.coins[i].y};
        triggerBox(w, group, "Coin " + std::to_string(i + 1), at, kCoinSize, "Coin");
    }
}

void buildWinCutscene(eng::World& w, LevelSceneContext& ctx) {
    if (!ctx.deathPlayerOnStairs) {
        return;
    }
    eng::GameObject& stairs = *ctx.deathPlayerOnStairs;
    auto& cutscene = stairs.addComponent<PlayerWin>();
    for (int i = 0; i < kWinBodies; ++i) {
        cutscene.humanBodys.emplace_back(&placeHidden(w, &stairs, "Win Body " + std::to_string(i + 1)));
    }
    cutscene.humanWinCam = ctx.winCamera;
}

} // namespace scenes
