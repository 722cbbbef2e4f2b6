#include "ui/SetScore.h"

#include "flow/PrefKeys.h"
#include "platform/core/World.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Text.h"

#include <string>

// The label is rewritten only when the score changed, so a steady score costs no text each frame.
void SetScore::refresh() {
    auto* label = getComponent<eng::Text>();
    if (!label) {
        return;
    }
    const int score = world().store().getInt(keys::ScoreCoins, 0);
    if (written_ && score == shown_) {
        return;
    }
    label->text = std::to_string(score);
    shown_ = score;
    written_ = true;
}
