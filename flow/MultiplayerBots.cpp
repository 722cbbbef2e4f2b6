// The squad match's bots: the spawn points, spawning and naming, and the teammates' foes.
#include "flow/Multiplayer.h"

#include "flow/CharacterName.h"
#include "flow/MultiplayerLoading.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "player/FPSPlayer.h"
#include "shooter/AI.h"

#include <glm/gtx/norm.hpp>

namespace {

const char* teamOf(bool opponent) {
    return opponent ? "opponent" : "teammate";
}

bool fighting(const AI& brain) {
    return brain.isActiveAndEnabled();
}

// The nearest live bot of one side, and its squared distance.
AI* nearestOf(const std::vector<AI*>& bots, bool opponents, glm::vec3 at, float& dist) {
    AI* best = nullptr;
    for (AI* bot : bots) {
        if (bot->isEnemy != opponents || !fighting(*bot)) {
            continue;
        }
        const float d = glm::length2(bot->transform().position() - at);
        if (!best || d < dist) {
            best = bot;
            dist = d;
        }
    }
    return best;
}

void setOn(AI& bot, AI& foe) {
    bot.TargetAIComponent = &foe;
    bot.target = &foe.gameObject();
    bot.targetEyeHeight = foe.eyeHeight;
    bot.lastVisibleTargetPosition = foe.transform().position();
}

} // namespace

// The points leave their parent so that nothing moving the parent moves them.
void Multiplayer::takeSpawnPoints(const eng::Ref<eng::GameObject>& parent,
                                  std::vector<eng::Ref<eng::GameObject>>& out, const char* field) {
    out.clear();
    ENG_FAIL_IF(!parent, "Multiplayer: {} is not set; that team has no spawn points", field);
    const std::vector<eng::GameObject*> points = parent->children();
    for (eng::GameObject* point : points) {
        out.emplace_back(point);
        point->transform().setParent(nullptr, true);
    }
}

AI* Multiplayer::spawnBot(bool opponent, int index) {
    const std::vector<eng::Ref<eng::GameObject>>& points = opponent ? EnemiesPosition : PlayerPosition;
    const eng::Template& bot = opponent ? EnemyObject : PlayerObjects;
    const auto k = static_cast<std::size_t>(index);
    ENG_FAIL_IF_V(!bot, nullptr, "Multiplayer: no {} template; no bot is spawned", teamOf(opponent));
    ENG_FAIL_IF_V(k >= points.size() || !points[k], nullptr,
                  "Multiplayer: no {} spawn point {} (the scene has {}); no bot is spawned", teamOf(opponent),
                  index, points.size());
    eng::Transform& at = points[k]->transform();
    AI* brain = world().instantiate(bot, at.position(), at.rotation()).getComponent<AI>();
    nameBot(*points[k], brain, opponent, index);
    return brain;
}

// The point keeps the name of the bot it spawned last; without a live matchmaking screen the bot keeps its
// own.
void Multiplayer::nameBot(eng::GameObject& point, AI* brain, bool opponent, int index) {
    CharacterName* tag = point.getComponent<CharacterName>();
    const MultiplayerLoading* names = MultiplayerLoading::instance.get();
    if (!tag || !names) {
        return;
    }
    const std::vector<std::string>& saved = opponent ? names->SavedOpponents : names->SavedPlayers;
    ENG_FAIL_IF(static_cast<std::size_t>(index) >= saved.size(),
                "Multiplayer: the matchmaking screen saved no {} name {}; the bot keeps its own",
                teamOf(opponent), index);
    tag->name = saved[static_cast<std::size_t>(index)];
    if (brain) {
        brain->EnemyName = tag->name;
    }
}

// Each bot without a live foe is set on the nearest bot of the other side; an opponent nearer to the player
// than to any teammate is left to its own sight, which finds the player.
void Multiplayer::assignFoes() {
    const std::vector<AI*> bots = world().findObjectsOfType<AI>();
    const FPSPlayer* player = world().findObjectOfType<FPSPlayer>();
    const bool playerAlive = player && player->hitPoints >= 1.f;
    for (AI* bot : bots) {
        if (!fighting(*bot) || (bot->TargetAIComponent && fighting(*bot->TargetAIComponent))) {
            continue;
        }
        const glm::vec3 at = bot->transform().position();
        float dist = 0.f;
        AI* foe = nearestOf(bots, !bot->isEnemy, at, dist);
        const bool playerNearer =
            bot->isEnemy && playerAlive && glm::length2(player->transform().position() - at) <= dist;
        if (foe && !playerNearer) {
            setOn(*bot, *foe);
        }
    }
}
