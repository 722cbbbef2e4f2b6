#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class GameStat;

// A shooter level's way to its win entry: once the level has counted its enemies, the frame their count
// reaches 0 while the player is up and the level not paused runs the level flow's `CelebrationFunction`,
// once.
class EnemiesClearedWin : public eng::Component {
    ENG_CLASS(EnemiesClearedWin, eng::Component)
public:
    eng::Ref<GameStat> gs; // the level flow; the one on its own object when unset

    void start() override;
    void update() override;
    void writeState(eng::StateWriter& out) const override;

private:
    bool counted_ = false; // the level's enemies have been counted (a count above 0 was seen)
    bool won_ = false;
};
