#include "ui/CompleteCounter.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace {

// A label's text as a whole number: digits only, with an optional sign.
bool wholeNumber(const eng::Ref<eng::Text>& label, int& out) {
    if (!label) {
        return false;
    }
    const std::string& s = label->text;
    const char* end = s.data() + s.size();
    const auto [ptr, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && ptr == end;
}

} // namespace

void CompleteCounter::start() {
    sound_ = getComponent<eng::AudioSource>();
    const bool read = wholeNumber(KillText, KillScore) && wholeNumber(HeadshotText, HeadshotScore) &&
                      wholeNumber(CoinText, CoinScore) && wholeNumber(TotalText, TotalScore);
    ENG_FAIL_IF(!read, "CompleteCounter on '{}': a label is missing or holds no whole number; nothing counts",
                name());
    startRoutine(countUp(KillText, &i, KillScore), "CountKills");
    startRoutine(countUp(HeadshotText, &j, HeadshotScore), "CountHeadshots");
    startRoutine(countUp(CoinText, &k, CoinScore), "CountCoins");
    startRoutine(countUp(TotalText, &l, TotalScore), "CountTotal");
}

// The last step stops on the target, so a figure that is not a multiple of the step still ends right.
eng::Routine CompleteCounter::countUp(eng::Ref<eng::Text> label, int* value, int target) {
    while (*value < target) {
        *value = std::min(*value + kStep, target);
        if (label) {
            label->text = std::to_string(*value);
        }
        co_await eng::waitSeconds(kStepSeconds);
    }
}

void CompleteCounter::update() {
    if (l >= TotalScore && sound_ && sound_->enabled()) {
        sound_->setEnabled(false);
    }
}
