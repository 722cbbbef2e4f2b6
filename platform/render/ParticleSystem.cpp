/*
 * Keeps a list of particles and the state of an emission cycle, both advanced by simulate().
 * Playing, emitting and paused are separate flags: a cycle that has stopped emitting still counts
 * as playing until its last particle dies, and pausing freezes everything. Rate emission and
 * emit() both go through spawn(), which enforces the particle limit.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/ParticleSimulation.h"

#include <algorithm>
#include <cmath>

namespace eng {

void ParticleSystem::awake() {
    world().system<ParticleSimulation>();
}

void ParticleSystem::onEnable() {
    if (main.playOnAwake) {
        particles_.clear();
        paused_ = false;
        startCycle();
    }
}

std::vector<ParticleSystem*> ParticleSystem::family(bool withChildren) const {
    if (!withChildren) {
        return {const_cast<ParticleSystem*>(this)};
    }
    return gameObject().getComponentsInChildren<ParticleSystem>(Include::Inactive);
}

// Leaves live particles and the paused flag alone; callers that want an empty or unpaused system
// see to that themselves.
void ParticleSystem::startCycle() {
    time_ = 0.0;
    carry_ = 0.0;
    playing_ = true;
    emitting_ = true;
}

void ParticleSystem::play(bool withChildren) {
    for (ParticleSystem* ps : family(withChildren)) {
        // A paused cycle resumes with its time and its owed fraction intact; restarting it would
        // lose both.
        if (ps->paused_ && ps->playing_) {
            ps->paused_ = false;
            continue;
        }
        ps->paused_ = false;
        if (!ps->playing_) {
            ps->startCycle();
        }
    }
}

void ParticleSystem::stop(bool withChildren, StopBehavior behavior) {
    for (ParticleSystem* ps : family(withChildren)) {
        ps->playing_ = false;
        ps->emitting_ = false;
        // Particles left behind still age, because simulate() is held back only by the paused
        // flag.
        ps->paused_ = false;
        if (behavior == StopBehavior::StopEmittingAndClear) {
            ps->particles_.clear();
        }
    }
}

void ParticleSystem::pause(bool withChildren) {
    for (ParticleSystem* ps : family(withChildren)) {
        ps->paused_ = true;
    }
}

void ParticleSystem::clear(bool withChildren) {
    for (ParticleSystem* ps : family(withChildren)) {
        ps->particles_.clear();
    }
}

bool ParticleSystem::isAlive(bool withChildren) const {
    auto all = family(withChildren);
    return std::any_of(all.begin(), all.end(), [](const ParticleSystem* ps) {
        return !ps->particles_.empty() || (ps->playing_ && ps->emitting_);
    });
}

void ParticleSystem::emit(int count) {
    spawn(count);
}

void ParticleSystem::spawn(int count) {
    // setParticles() does not apply the limit, so the count may already exceed it; the clamp then
    // gives no room. With 990 of 1000 alive, a request for 25 adds 10 and the rest are dropped,
    // not owed.
    const int room = std::max(0, main.maxParticles - particleCount());
    count = std::min(count, room);
    if (count <= 0) {
        return;
    }
    const glm::vec3 origin = transform().position();
    const glm::vec3 velocity = transform().forward() * main.startSpeed;
    for (int i = 0; i < count; ++i) {
        particles_.push_back(
            {origin, velocity, main.startLifetime, main.startLifetime, main.startSize, main.startColor});
    }
}

int ParticleSystem::getParticles(std::span<Particle> out) const {
    const std::size_t n = std::min(out.size(), particles_.size());
    std::copy_n(particles_.begin(), n, out.begin());
    return static_cast<int>(n);
}

void ParticleSystem::setParticles(std::span<const Particle> in) {
    particles_.assign(in.begin(), in.end());
}

void ParticleSystem::simulate(float seconds) {
    if (paused_) {
        return;
    }
    const double dt = static_cast<double>(seconds) * static_cast<double>(main.simulationSpeed);
    if (dt <= 0.0) {
        return;
    }
    // Existing particles age before new ones are emitted, so a newcomer keeps its full lifetime
    // and starting position until the next step.
    for (Particle& p : particles_) {
        p.remainingLifetime -= static_cast<float>(dt);
        p.position += p.velocity * static_cast<float>(dt);
    }
    // Erasing keeps the remaining order, which the oldest-first promise depends on.
    std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0.f; });
    if (playing_ && emitting_) {
        double active = dt;
        const double before = time_;
        time_ += dt;
        // With duration 5, time 4.9 and a step of 0.25, only 0.1 s emits: one particle at a rate
        // of 10.
        if (!main.loop && time_ >= static_cast<double>(main.duration)) {
            // Only the part of the step inside the cycle emits.
            active = std::max(0.0, static_cast<double>(main.duration) - before);
            time_ = static_cast<double>(main.duration);
            emitting_ = false;
        } else if (main.loop && main.duration > 0.f) {
            // Wrapping keeps the overshoot, so 5.15 becomes 0.15. The duration check above avoids
            // a modulo by zero.
            time_ = std::fmod(time_, static_cast<double>(main.duration));
        }
        if (emission.enabled && emission.rateOverTime > 0.f) {
            carry_ += static_cast<double>(emission.rateOverTime) * active;
            // At 10 per second a 0.25 s step owes 2.5: two spawn now and the half waits, so the
            // next step spawns three. The tiny addition stops a sum just under a whole number from
            // spawning a step late.
            const double whole = std::floor(carry_ + 1e-9);
            carry_ -= whole;
            spawn(static_cast<int>(whole));
        }
    }
    // A finished cycle ends once its last particle is gone.
    if (playing_ && !emitting_ && particles_.empty()) {
        playing_ = false;
    }
}

} // namespace eng
