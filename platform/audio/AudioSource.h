#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

#include <glm/glm.hpp>

#include <optional>
#include <vector>

namespace eng {

enum class PlayKind;

// A sound emitter. Headless: a sound "plays" for its clip's length divided by the pitch, measured on the
// audio clock, and every start is written to the audio system's play log. Disabling the source or hiding its
// object stops it. Values are clamped to their ranges (volume 0..1, pitch -3..3, spatial blend 0..1, pan
// -1..1).
class AudioSource : public Component {
    ENG_CLASS(AudioSource, Component)

public:
    enum class VelocityUpdate { Auto, Fixed, Dynamic };

    AudioSource() = default;
    // A copy takes the settings, not what is playing.
    AudioSource(const AudioSource& o) : Component(o), s_(o.s_) {}

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void writeState(StateWriter& out) const override; // in AudioSourceState.cpp

    const AudioClip& clip() const { return s_.clip; }
    // A different clip stops the clip that plays (one-shots go on).
    void setClip(AudioClip clip);
    float volume() const { return s_.volume; }
    void setVolume(float v);
    float pitch() const { return s_.pitch; }
    void setPitch(float p);
    bool loop() const { return s_.loop; }
    void setLoop(bool on) { s_.loop = on; }
    bool mute() const { return s_.mute; }
    void setMute(bool on) { s_.mute = on; }
    float spatialBlend() const { return s_.spatialBlend; }
    void setSpatialBlend(float b);
    float panStereo() const { return s_.panStereo; }
    void setPanStereo(float p);
    float minDistance() const { return s_.minDistance; }
    void setMinDistance(float d);
    float maxDistance() const { return s_.maxDistance; }
    void setMaxDistance(float d);
    bool playOnAwake() const { return s_.playOnAwake; }
    void setPlayOnAwake(bool on) { s_.playOnAwake = on; }
    bool ignoreListenerPause() const { return s_.ignoreListenerPause; }
    void setIgnoreListenerPause(bool on) { s_.ignoreListenerPause = on; }
    bool ignoreListenerVolume() const { return s_.ignoreListenerVolume; }
    void setIgnoreListenerVolume(bool on) { s_.ignoreListenerVolume = on; }
    void setVelocityUpdateMode(VelocityUpdate m) { s_.velocityUpdate = m; }

    // Starts the clip from the beginning; on a paused source, resumes it instead.
    void play();
    // Plays `clip` over whatever plays, at volume x volumeScale; does not touch the source's own clip.
    void playOneShot(const AudioClip& clip, float volumeScale = 1.f);
    // Starts the clip when the audio clock reaches `dspTime` (at once if it already has).
    void playScheduled(double dspTime);
    void stop();
    void pause();
    void unPause();

    bool isPlaying() const; // the clip or a one-shot sounds (not while paused, not before a scheduled start)
    bool isPaused() const { return paused_; }
    bool isScheduled() const; // waiting for its start on the audio clock
    float time() const;       // position in the clip, seconds
    // What reaches the ear: 0 when muted, else volume x listener volume (unless ignored).
    float effectiveVolume() const;
    // The clip of the last start of any kind ("none" before one), and how many starts there were.
    const AudioClip& lastPlayed() const { return lastPlayed_; }
    int plays() const { return plays_; }

    // Plays a clip at a point from a new object that removes itself when the sound ends; null without a clip.
    static AudioSource* playClipAtPoint(World& world, const AudioClip& clip, glm::vec3 position,
                                        float volume = 1.f);

    // Engine internals, from the audio system each frame.
    void advance(double dspNow, double dspDelta, bool listenerPaused);
    bool temporary() const { return temporary_; }

private:
    struct Settings {
        AudioClip clip;
        float volume = 1.f;
        float pitch = 1.f;
        bool loop = false;
        bool mute = false;
        float spatialBlend = 0.f;
        float panStereo = 0.f;
        float minDistance = 1.f;
        float maxDistance = 500.f;
        bool playOnAwake = true;
        bool ignoreListenerPause = false;
        bool ignoreListenerVolume = false;
        VelocityUpdate velocityUpdate = VelocityUpdate::Auto;
    };
    struct Voice {
        AudioClip clip;
        double position = 0.0; // seconds into the clip
        double startAt = 0.0;  // audio clock of a scheduled start
        bool waiting = false;
    };

    bool canPlay(const char* what, const AudioClip& clip) const;
    void record(PlayKind kind, const AudioClip& clip, float volume, double startAt);
    double dspNow() const;
    void startMain(double startAt, bool waiting);

    Settings s_;
    std::optional<Voice> main_;
    std::vector<Voice> oneShots_;
    bool paused_ = false;
    bool temporary_ = false;
    AudioClip lastPlayed_;
    int plays_ = 0;
};

} // namespace eng
