/*
 * Keeps a list of seeker objects without duplicates and plays panic shouts picked at random.
 * awake() makes the newest HUD the shared Instance. The index of each shout is kept, so that the
 * next pick can avoid it.
 */
#include "ui/SeekerWarningHUD.h"

#include "hideseek/NoRepeatPick.h"
#include "hideseek/QuellarySingleton.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

#include <algorithm>

namespace {

const eng::StaticsReset kStaticsReset([] { SeekerWarningHUD::Instance.reset(); });

} // namespace

void SeekerWarningHUD::bindMethods(eng::MethodTable<SeekerWarningHUD>& t) {
    ENG_BIND(t, PlayPanicShout);
}

void SeekerWarningHUD::awake() {
    Instance = this;
}

void SeekerWarningHUD::RegisterSeeker(eng::Transform* seeker) {
    if (!seeker) {
        return;
    }
    const eng::Ref<eng::GameObject> obj(&seeker->gameObject());
    if (std::find(_seekers.begin(), _seekers.end(), obj) != _seekers.end()) {
        return;
    }
    _seekers.push_back(obj);
}

void SeekerWarningHUD::UnregisterSeeker(eng::Transform* seeker) {
    if (!seeker) {
        return;
    }
    const eng::Ref<eng::GameObject> obj(&seeker->gameObject());
    std::erase(_seekers, obj);
}

// A destroyed seeker stays in the list until it is unregistered, so only live entries count.
std::size_t SeekerWarningHUD::seekerCount() const {
    return static_cast<std::size_t>(
        std::count_if(_seekers.begin(), _seekers.end(), [](const auto& s) { return s.alive(); }));
}

void SeekerWarningHUD::PlayPanicShout() {
    // The empty list has to stop here, because the picked index goes straight into panicShout.
    // Shouts follow the music setting.
    if (!QuellarySingleton::musicOn(world()) || !panicShoutSource || panicShout.empty()) {
        return;
    }
    const int index = pickShout();
    _lastPanicIndex = index;
    panicShoutSource->setClip(panicShout[static_cast<std::size_t>(index)]);
    panicShoutSource->play();
}

// No immediate repeat, within a bounded number of draws.
int SeekerWarningHUD::pickShout() {
    return pickNoRepeat(world().random(), static_cast<int>(panicShout.size()), _lastPanicIndex,
                        kShoutRedraws);
}
