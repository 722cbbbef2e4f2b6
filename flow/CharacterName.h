#pragma once

#include "platform/core/Component.h"

#include <string>

// Data on a bot spawn point of the squad match: which team spawns there and the name the match gave the bot
// it spawned last.
class CharacterName : public eng::Component {
    ENG_CLASS(CharacterName, eng::Component)

    bool isOpponent = false;
    std::string name;

    void writeState(eng::StateWriter& out) const override; // in CharacterNameState.cpp
};
