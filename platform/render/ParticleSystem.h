#pragma once

#include "platform/core/Component.h"

#include <glm/glm.hpp>

#include <span>
#include <vector>

namespace eng {

// One live particle, as game code reads and writes them back.
struct Particle {
    glm::vec3 position{0.f};
    glm::vec3 velocity{0.f};
    float startLifetime = 5.f;
    float remainingLifetime = 5.f;
    float startSize = 1.f;
    glm::vec4 startColor{1.f};
};

// Headless particles: a list of particles that age and move with the simulation time (scaled time by default,
// so a time scale of 0 holds everything), emitted at the rate over time while playing and by emit() at any
// time. Particles start at the object's position moving along its forward axis at the start speed, oldest
// first.
class ParticleSystem : public Component {
    ENG_CLASS(ParticleSystem, Component)

public:
    struct MainModule {
        float duration = 5.f;
        bool loop = true;
        float startLifetime = 5.f;
        float startSpeed = 5.f;
        float startSize = 1.f;
        glm::vec4 startColor{1.f};
        float simulationSpeed = 1.f;
        bool useUnscaledTime = false;
        bool playOnAwake = true;
        int maxParticles = 1000;
    };
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10.f; // particles per second
    };
    enum class StopBehavior { StopEmitting, StopEmittingAndClear };

    MainModule main;
    EmissionModule emission;

    ParticleSystem() = default;
    // A copy takes the modules, not the particles or the playing state.
    ParticleSystem(const ParticleSystem& o) : Component(o), main(o.main), emission(o.emission) {}

    void awake() override;
    // With play on awake, every showing of the object restarts the system from empty.
    void onEnable() override;

    // withChildren: also the systems on the objects below, inactive ones included.
    void play(bool withChildren = true); // resumes a paused system, else starts a new cycle
    void stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
    void pause(bool withChildren = true);
    void clear(bool withChildren = true);
    void emit(int count);

    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isEmitting() const { return isPlaying() && emitting_; }
    // Has live particles or will make more.
    bool isAlive(bool withChildren = true) const;
    int particleCount() const { return static_cast<int>(particles_.size()); }
    float time() const { return static_cast<float>(time_); }

    const std::vector<Particle>& particles() const { return particles_; }
    // Copies up to out.size() particles, oldest first; returns how many.
    int getParticles(std::span<Particle> out) const;
    // Replaces the particles with `in`.
    void setParticles(std::span<const Particle> in);

    // Engine internals: one frame, by the particle simulation.
    void simulate(float seconds);

private:
    std::vector<ParticleSystem*> family(bool withChildren) const;
    void startCycle();
    void spawn(int count);

    std::vector<Particle> particles_;
    double time_ = 0.0;
    double carry_ = 0.0; // fraction of a particle owed by the rate
    bool playing_ = false;
    bool paused_ = false;
    bool emitting_ = false;
};

} // namespace eng
