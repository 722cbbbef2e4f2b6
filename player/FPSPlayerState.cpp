/*
 * Writes the player's health to a state writer, counting points below 1 as dead.
 */
#include "player/FPSPlayer.h"

#include "platform/core/StateWriter.h"

void FPSPlayer::writeState(eng::StateWriter& out) const {
    out.write("hitPoints", hitPoints);
    out.write("maximumHitPoints", maximumHitPoints);
    out.write("dead", hitPoints < 1.f);
}
