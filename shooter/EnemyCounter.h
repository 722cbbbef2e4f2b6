#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "player/WeaponBehavior.h"

#include <string>
#include <vector>

namespace eng {
class Text;
}

// The level's kill counter and countdown (on "Scripts" beside the level flow manager).
class EnemyCounter : public WeaponKillTally {
    ENG_CLASS(EnemyCounter, WeaponKillTally)

    static constexpr const char* kLevelObject = "Scripts";
    // The level's counter: the one on "Scripts", when the level has one. Every reader outside that object
    // finds it here; the components beside it ask their own object.
    static EnemyCounter* ofLevel(const eng::World& w);

    static inline eng::Ref<EnemyCounter> Instance;

    eng::Ref<eng::GameObject> ProgressPointer; // child 1 is the kill cue
    std::vector<float> TimeForLevels;
    eng::Ref<eng::Text> TimerText;
    float RemainingTime = 0.f;
    float minutes = 0.f;
    int seconds = 0;
    std::string min;
    std::string sec;
    bool CompleteFlag = true;
    bool LastEnemyFlag = true;
    eng::Ref<eng::GameObject> EnemyCountText;
    eng::Ref<eng::GameObject> EnemyProgress;
    eng::Ref<eng::GameObject> LastEnemy;
    eng::Ref<eng::GameObject> DiffusedBombPopUp;

    void awake() override;
    void start() override;
    void writeState(eng::StateWriter& out) const override;

    void DecreamentInTimer();
    void IncreaseEnemyCounter();
    // One kill of the level: the count, the saved total and the kill cue.
    void CountKill();
    // Whether the level's enemies are all down (kills may run past the total).
    bool AllKilled() const { return KilledEnemies >= TotalEnemies; }

    static void bindMethods(eng::MethodTable<EnemyCounter>& t);
};
