#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"

#include <string>
#include <vector>

namespace eng {
class Text;
class Transform;
} // namespace eng

class AI;

// The squad match (on "Scripts" of the scene "Multiplayer", beside the level flow manager): spawns four
// opponent and two teammate bots named by the matchmaking screen, counts each side's kills, respawns every
// killed bot at once at a random spawn point, runs an 8-minute clock and ends at time-out or at 50 kills of
// either side with "VICTORY" or "DEFEATED".
class Multiplayer : public eng::Component {
    ENG_CLASS(Multiplayer, eng::Component)

    static constexpr const char* kSceneName = "Multiplayer";
    static constexpr int kMatchSeconds = 480;
    static constexpr int kWinningKills = 50;
    static constexpr int kOpponentSpawns = 5; // the respawn draws of each team
    static constexpr int kTeammateSpawns = 4;
    static constexpr int kFirstOpponents = 4;
    static constexpr int kFirstTeammates = 2;
    static constexpr float kTick = 1.f;
    static constexpr float kResultDelay = 4.f;

    bool isMultiplayer = false;
    std::vector<eng::Ref<eng::GameObject>> AssetsToBeDeactivate;
    eng::Template EnemyObject;
    eng::Template PlayerObjects;
    eng::Ref<eng::GameObject> EnemiesPositionParent;
    eng::Ref<eng::GameObject> PlayerPositionParent;
    std::vector<eng::Ref<eng::GameObject>> EnemiesPosition; // taken from the parents before the first frame
    std::vector<eng::Ref<eng::GameObject>> PlayerPosition;
    eng::Ref<eng::GameObject> KilledInfo; // its first child carries the kill message
    int MatchTime = kMatchSeconds;
    int OpponentCount = 0; // opponents killed: the player team's score
    int PlayerCount = 0;   // teammates killed: the opponent team's score
    eng::Ref<eng::Text> MatchTimeText;
    eng::Ref<eng::Text> OpponentCountText;
    eng::Ref<eng::Text> PlayerCountText;
    eng::Ref<eng::GameObject> VictoryPanel;
    eng::Ref<eng::Text> TextToShowOnPanel;
    eng::Ref<eng::Text> OpponentOnPanel;
    eng::Ref<eng::Text> PlayerOnPanel;
    bool flag = false; // the match is running
    int min = 0;
    int sec = 0;

    void awake() override;
    void start() override;
    void lateUpdate() override;
    void writeState(eng::StateWriter& out) const override; // in MultiplayerState.cpp

    void DecreaseCounter();
    void FailFunction();
    void CreateNewEnemy();
    void CreateNewPlayer();

    // A bot's ragdoll death in the match: the other side scores, the bot is replaced and the kill message
    // shows. Does nothing outside the scene "Multiplayer" or without a match on "Scripts".
    static void reportKill(eng::World& world, const AI& victim, const eng::Transform* attacker,
                           bool isPlayer);
    void ReportKill(const AI& victim, const eng::Transform* attacker, bool isPlayer);

    static void bindMethods(eng::MethodTable<Multiplayer>& t);

private:
    // --- the bots (MultiplayerBots.cpp)
    void takeSpawnPoints(const eng::Ref<eng::GameObject>& parent, std::vector<eng::Ref<eng::GameObject>>& out,
                         const char* field);
    AI* spawnBot(bool opponent, int index);
    void nameBot(eng::GameObject& point, AI* brain, bool opponent, int index);
    void assignFoes();
    // --- the match's end and texts (MultiplayerMatch.cpp)
    void switchOffLevelFlow();
    void showMatchHud();
    void showScores();
    void checkEnd();
    void hideOpponents();
    void showKillMessage(const AI& victim, const eng::Transform& attacker, bool isPlayer);

    int shownOpponentCount_ = -1; // what the score labels show, so they are written only on a change
    int shownPlayerCount_ = -1;
};
