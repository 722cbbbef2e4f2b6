/*
 * Dumps the running match to a state writer: clock, counts, kill message and result. Labels are
 * written as the text they show, and an unset label leaves its key out.
 */
#include "flow/Multiplayer.h"

#include "platform/core/StateWriter.h"
#include "platform/ui/Text.h"

namespace {

void writeText(eng::StateWriter& out, const char* name, const eng::Text* label) {
    if (label) {
        out.write(name, label->text);
    }
}

} // namespace

void Multiplayer::writeState(eng::StateWriter& out) const {
    out.write("running", flag);
    out.write("MatchTime", MatchTime);
    writeText(out, "clock", MatchTimeText.get());
    out.write("OpponentCount", OpponentCount);
    out.write("PlayerCount", PlayerCount);
    // Declared outside the conditional so that lines has an empty list to refer to when KilledInfo
    // is unset.
    const std::vector<eng::GameObject*> none;
    const auto& lines = KilledInfo ? KilledInfo->children() : none;
    writeText(out, "killMessage", lines.empty() ? nullptr : lines.front()->getComponent<eng::Text>());
    // A panel under a hidden parent counts as not shown.
    out.write("resultShown", VictoryPanel && VictoryPanel->activeInHierarchy());
    writeText(out, "result", TextToShowOnPanel.get());
}
