#pragma once

#include "platform/core/Subsystem.h"

#include <string>
#include <string_view>
#include <vector>

namespace eng {

class AudioSource;
class World;

enum class PlayKind { Play, OneShot, Scheduled, AtPoint };

// One sound started, as tests read it back.
struct PlayRecord {
    std::string source; // name of the source's object
    std::string clip;
    float volume = 1.f; // the source volume, times the scale of a one-shot
    float pitch = 1.f;
    PlayKind kind = PlayKind::Play;
    double dspTime = 0.0;     // when it starts on the audio clock
    double requestedAt = 0.0; // audio clock at the call
    bool mute = false;
    float listenerVolume = 1.f;
};

// Global audio state: the listener's volume and pause, the audio clock's progress that moves every source,
// and, while a test asks for it, the log of every play (a long game would grow it without end; each source
// keeps what it last played).
class AudioSystem : public Subsystem {
public:
    explicit AudioSystem(World& world);
    int order() const override { return -50; }
    void beginFrame() override;

    float listenerVolume() const { return volume_; }
    void setListenerVolume(float v);
    bool listenerPaused() const { return paused_; }
    void setListenerPaused(bool paused) { paused_ = paused; }

    void setKeepPlays(bool keep);
    bool keepsPlays() const { return keepPlays_; }
    void record(PlayRecord r);
    const std::vector<PlayRecord>& plays() const { return plays_; }
    void clearPlays() { plays_.clear(); }
    std::size_t countOf(std::string_view clip) const;
    const PlayRecord* lastPlay() const { return plays_.empty() ? nullptr : &plays_.back(); }

private:
    World& world_;
    double lastDsp_;
    float volume_ = 1.f;
    bool paused_ = false;
    bool keepPlays_ = false;
    std::vector<PlayRecord> plays_;
    std::vector<AudioSource*> sources_; // scratch of one frame
};

} // namespace eng
