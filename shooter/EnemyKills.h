#pragma once

namespace eng {
class World;
}

// A kill's bookkeeping: who counts it, who replaces the enemy and who hears of it. The three killers keep
// three orders; they sit side by side here so that the differences stay visible.
namespace kills {

// A shooter enemy's death (CharacterDamage): the AI manager's replacement, one enemy less on the level flow,
// then the counter's kill with its cue, or the saved total alone when the level has no counter.
void enemyDied(eng::World& w);
// A flame kill (the player's flamethrower): the counter's tally alone (no saved total, no cue), the AI
// manager's replacement, the level's enemy-died event, one enemy less on the level flow.
void enemyBurned(eng::World& w);
// A tactical agent's death (DieScript): the level spawner's replacement, then the counter's kill without its
// cue, or the saved total alone when the level has no counter.
void agentDied(eng::World& w);

} // namespace kills
