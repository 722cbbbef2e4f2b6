/*
 * Dumps the matchmaking screen's progress to a state writer: the countdown, the slot counters and
 * the names picked so far, one key per name, such as SavedOpponent0.
 */
#include "flow/MultiplayerLoading.h"

#include "platform/core/StateWriter.h"
#include "platform/ui/Text.h"

#include <string>

namespace {

// An empty list writes no key at all.
void writeNames(eng::StateWriter& out, const char* prefix, const std::vector<std::string>& names) {
    for (std::size_t k = 0; k < names.size(); ++k) {
        out.write(prefix + std::to_string(k), names[k]);
    }
}

} // namespace

void MultiplayerLoading::writeState(eng::StateWriter& out) const {
    out.write("TimeRemaining", TimeRemaining);
    if (TimerText) {
        out.write("timerText", TimerText->text);
    }
    out.write("nameSet", a);
    out.write("opponentSlot", i);
    out.write("playerSlot", j);
    writeNames(out, "SavedOpponent", SavedOpponents);
    writeNames(out, "SavedPlayer", SavedPlayers);
}
