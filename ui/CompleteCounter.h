#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/time/Routine.h"

namespace eng {
class AudioSource;
class Text;
} // namespace eng

// Counts the result panel's four figures up from 0 in steps of 5, with a counting sound on its own object
// until the total is reached.
class CompleteCounter : public eng::Component {
    ENG_CLASS(CompleteCounter, eng::Component)

    static constexpr int kStep = 5;
    static constexpr float kStepSeconds = 0.01f;

    eng::Ref<eng::Text> KillText;
    eng::Ref<eng::Text> HeadshotText;
    eng::Ref<eng::Text> CoinText;
    eng::Ref<eng::Text> TotalText;
    int KillScore = 0;
    int HeadshotScore = 0;
    int CoinScore = 0;
    int TotalScore = 0;
    int i = 0;
    int j = 0;
    int k = 0;
    int l = 0;

    void start() override;
    void update() override;

private:
    eng::Routine countUp(eng::Ref<eng::Text> label, int* value, int target);

    eng::Ref<eng::AudioSource> sound_;
};
