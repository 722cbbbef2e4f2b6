/*
 * Simulates sound playback as positions that move along the audio clock, without producing audio.
 * A source has one main voice for its own clip and a list of one-shot voices laid over it, all
 * held by a single pause flag. The play calls check that the source may sound, set up a voice and
 * record the start; advance() then moves the voices each frame and removes those that have ended.
 * Settings are read at each step, so a new pitch or loop flag affects a voice already playing.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {

namespace {

// A sound whose position reaches its length within this has ended (frame steps add up in binary fractions).
constexpr double kEps = 1e-6;

// Moves a voice on by `seconds` of clip; false once a non-looping voice has run out.
bool run(double& position, double seconds, double length, bool loop) {
    position += seconds;
    if (position + kEps < length) {
        return true;
    }
    if (!loop || length <= 0.0) {
        return false;
    }
    // Keeps the overshoot so that a loop does not drift: with a length of 2, position 1.9 plus a
    // step of 0.3 gives 2.2 and wraps to 0.2.
    position = std::fmod(position, length);
    // A position a hair short of the length counts as the end above, yet fmod leaves it there; it
    // is moved to 0 so the new loop starts at its beginning.
    if (length - position < kEps) {
        position = 0.0;
    }
    return true;
}

} // namespace

void AudioSource::awake() {
    world().system<AudioSystem>();
}

void AudioSource::onEnable() {
    if (s_.playOnAwake && s_.clip) {
        play();
    }
}

void AudioSource::onDisable() {
    stop();
}

void AudioSource::setClip(AudioClip clip) {
    // Setting the same asset again must not cut off the voice that is playing.
    if (clip == s_.clip) {
        return;
    }
    s_.clip = std::move(clip);
    main_.reset();
}

void AudioSource::setVolume(float v) {
    s_.volume = std::clamp(v, 0.f, 1.f);
}
void AudioSource::setPitch(float p) {
    s_.pitch = std::clamp(p, -3.f, 3.f);
}
void AudioSource::setSpatialBlend(float b) {
    s_.spatialBlend = std::clamp(b, 0.f, 1.f);
}
void AudioSource::setPanStereo(float p) {
    s_.panStereo = std::clamp(p, -1.f, 1.f);
}
void AudioSource::setMinDistance(float d) {
    s_.minDistance = std::max(0.f, d);
}
void AudioSource::setMaxDistance(float d) {
    s_.maxDistance = std::max(s_.minDistance, d);
}

double AudioSource::dspNow() const {
    return world().time().dspTime();
}

bool AudioSource::canPlay(const char* what, const AudioClip& clip) const {
    if (!isActiveAndEnabled()) {
        logWarningF("AudioSource on '{}': {} refused, the source is disabled or its object hidden", name(),
                    what);
        return false;
    }
    if (!clip) {
        logWarningF("AudioSource on '{}': {} without a clip", name(), what);
        return false;
    }
    return true;
}

void AudioSource::record(PlayKind kind, const AudioClip& clip, float volume, double startAt) {
    lastPlayed_ = clip;
    // The counter stops at the largest int, since overflowing a signed int is undefined. It and
    // lastPlayed_ are updated before the log is consulted, so they hold even when the log is not
    // kept.
    if (plays_ < std::numeric_limits<int>::max()) {
        ++plays_;
    }
    AudioSystem& audio = world().system<AudioSystem>();
    if (!audio.keepsPlays()) {
        return;
    }
    audio.record(
        {name(), clip.name(), volume, s_.pitch, kind, startAt, dspNow(), s_.mute, audio.listenerVolume()});
}

void AudioSource::startMain(double startAt, bool waiting) {
    // Replaces any current main voice, so starting again restarts the clip instead of layering it.
    // The voice holds its own clip handle.
    main_ = Voice{s_.clip, 0.0, startAt, waiting};
    paused_ = false;
}

void AudioSource::play() {
    // Resuming needs a main voice. When only one-shots were paused, play() goes on to start the
    // clip, and startMain() clears the flag for them too.
    if (paused_ && main_) {
        paused_ = false;
        return;
    }
    if (!canPlay("play", s_.clip)) {
        return;
    }
    startMain(dspNow(), false);
    record(PlayKind::Play, s_.clip, s_.volume, dspNow());
}

void AudioSource::playOneShot(const AudioClip& clip, float volumeScale) {
    if (!canPlay("playOneShot", clip)) {
        return;
    }
    oneShots_.push_back({clip, 0.0, dspNow(), false});
    // A silent source stays silent whatever the scale (callers scale by 1 / volume).
    const float v = s_.volume * volumeScale;
    // With volume 0 and a scale of 1 / 0 the product is NaN, which is recorded as 0. The scale
    // affects the recorded volume only, as the voice stores none.
    record(PlayKind::OneShot, clip, std::isfinite(v) && v > 0.f ? v : 0.f, dspNow());
}

void AudioSource::playScheduled(double dspTime) {
    if (!canPlay("playScheduled", s_.clip)) {
        return;
    }
    // A start already due begins at once; a later one waits for the clock.
    startMain(dspTime, dspTime > dspNow() + kEps);
    record(PlayKind::Scheduled, s_.clip, s_.volume, dspTime);
}

void AudioSource::stop() {
    main_.reset();
    oneShots_.clear();
    paused_ = false;
}

void AudioSource::pause() {
    // An idle source ignores pause(), so one-shots started later are not held by a stale flag.
    if (main_ || !oneShots_.empty()) {
        paused_ = true;
    }
}

void AudioSource::unPause() {
    paused_ = false;
}

bool AudioSource::isPlaying() const {
    if (paused_) {
        return false;
    }
    return (main_ && !main_->waiting) || !oneShots_.empty();
}

bool AudioSource::isScheduled() const {
    // Stays true while the source is paused, unlike isPlaying().
    return main_ && main_->waiting;
}

float AudioSource::time() const {
    return main_ ? static_cast<float>(main_->position) : 0.f;
}

float AudioSource::effectiveVolume() const {
    if (s_.mute) {
        return 0.f;
    }
    // Only looks the system up; with none present the listener counts as full volume.
    const AudioSystem* audio = world().findSystem<AudioSystem>();
    const float listener = (s_.ignoreListenerVolume || !audio) ? 1.f : audio->listenerVolume();
    return s_.volume * listener;
}

void AudioSource::advance(double dspNow, double dspDelta, bool listenerPaused) {
    if (paused_ || (listenerPaused && !s_.ignoreListenerPause)) {
        return;
    }
    // The sign of the pitch is dropped, so a negative pitch also moves forward: at -2 a 3 s clip
    // ends after 1.5 s. At pitch 0 voices stand still and do not end.
    const double rate = std::abs(static_cast<double>(s_.pitch));
    if (main_ && main_->waiting) {
        if (dspNow + kEps < main_->startAt) {
            // Not yet: the one-shots still move below.
        } else {
            // It started inside this step; a start that was held (listener pause) begins now.
            main_->waiting = false;
            // Only the part of the step after the start is played: a start at 10.00 seen at 10.02
            // gives 0.02 s. The cap at dspDelta keeps a start held for 5 s from skipping 5 s of
            // clip. The lower bound of 0 is needed because kEps lets a voice begin slightly before
            // its start time.
            const double late = std::min(dspNow - main_->startAt, dspDelta);
            if (!run(main_->position, std::max(0.0, late) * rate, main_->clip.length(), s_.loop)) {
                main_.reset();
            }
        }
    } else if (main_ && !run(main_->position, dspDelta * rate, main_->clip.length(), s_.loop)) {
        main_.reset();
    }
    // One-shots are run with loop off, whatever the source's loop setting, so each ends by itself.
    std::erase_if(oneShots_,
                  [&](Voice& v) { return !run(v.position, dspDelta * rate, v.clip.length(), false); });
}

AudioSource* AudioSource::playClipAtPoint(World& world, const AudioClip& clip, glm::vec3 position,
                                          float volume) {
    ENG_FAIL_IF_V(!clip, nullptr, "AudioSource: playClipAtPoint without a clip");
    GameObject& obj = world.createObject("One shot audio");
    obj.transform().setPosition(position);
    AudioSource& src = obj.addComponent<AudioSource>();
    // Assigned after addComponent(), so an onEnable() run during that call finds no clip and does
    // not start and record the sound a second time.
    src.s_.clip = clip;
    src.setVolume(volume);
    src.s_.spatialBlend = 1.f;
    src.temporary_ = true;
    // The new object is destroyed on refusal, because a source that never started must not be left
    // in the scene.
    if (!src.canPlay("playClipAtPoint", clip)) {
        world.destroy(obj);
        return nullptr;
    }
    src.startMain(world.time().dspTime(), false);
    src.record(PlayKind::AtPoint, clip, src.s_.volume, world.time().dspTime());
    return &src;
}

} // namespace eng
