/*
 * Drives the sources from the audio clock once a frame and holds what they share: listener volume,
 * pause and the optional play log.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"

#include <algorithm>

namespace eng {

// Starting from the current clock keeps the first frame from counting all the time before the
// system existed.
AudioSystem::AudioSystem(World& world) : world_(world), lastDsp_(world.time().dspTime()) {}

void AudioSystem::setListenerVolume(float v) {
    volume_ = std::clamp(v, 0.f, 1.f);
}

void AudioSystem::setKeepPlays(bool keep) {
    keepPlays_ = keep;
    if (!keep) {
        // Swapping with an empty vector gives the memory back, which clear() would not.
        std::vector<PlayRecord>().swap(plays_);
    }
}

void AudioSystem::record(PlayRecord r) {
    if (keepPlays_) {
        plays_.push_back(std::move(r));
    }
}

// Sources move by what the audio clock moved: a stalled clock holds every sound, scheduled ones included.
void AudioSystem::beginFrame() {
    const double now = world_.time().dspTime();
    // A clock that moved backwards counts as no movement.
    const double delta = std::max(0.0, now - lastDsp_);
    lastDsp_ = now;
    world_.findObjectsOfType(sources_);
    for (AudioSource* s : sources_) {
        if (!s->isActiveAndEnabled()) {
            continue;
        }
        s->advance(now, delta, paused_);
        // Checked after advance(), so a finished sound goes in the same frame. A listener pause
        // does not end it, since isPlaying() ignores that pause.
        if (s->temporary() && !s->isPlaying() && !s->isScheduled()) {
            world_.destroy(s->gameObject());
        }
    }
}

std::size_t AudioSystem::countOf(std::string_view clip) const {
    return static_cast<std::size_t>(
        std::count_if(plays_.begin(), plays_.end(), [clip](const PlayRecord& r) { return r.clip == clip; }));
}

} // namespace eng
