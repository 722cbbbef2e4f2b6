#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <vector>

namespace eng {
class AudioSource;
class Transform;
} // namespace eng

// Holds the warning the AI seeker shows while it sees the player, the list of seekers and the player's panic
// shout. Published when created, so seekers find the warning before their first frame.
class SeekerWarningHUD : public eng::Component {
    ENG_CLASS(SeekerWarningHUD, eng::Component)

    // The last HUD created; reads empty once its scene is gone.
    static inline eng::Ref<SeekerWarningHUD> Instance;

    static constexpr int kShoutRedraws = 10; // draws after the first while the pick repeats the last shout

    eng::Ref<eng::GameObject> warningImage;
    std::vector<eng::Ref<eng::GameObject>> _seekers; // the seekers' objects, for their transforms
    std::vector<eng::AudioClip> panicShout;
    eng::Ref<eng::AudioSource> panicShoutSource;
    int _lastPanicIndex = -1;

    void awake() override;

    // Adds a seeker once; a missing one is ignored.
    void RegisterSeeker(eng::Transform* seeker);
    void UnregisterSeeker(eng::Transform* seeker);
    std::size_t seekerCount() const;
    void PlayPanicShout();

    static void bindMethods(eng::MethodTable<SeekerWarningHUD>& t);

private:
    int pickShout();
};
