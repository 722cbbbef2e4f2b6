#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/time/TweenSystem.h"
#include "tests/support/TestWorld.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

// A float that tweens read and write, with a count of the writes.
struct Cell {
    float value = 0.f;
    int writes = 0;

    eng::TweenSystem::FloatGetter get() {
        return [this] { return value; };
    }
    eng::TweenSystem::FloatSetter set() {
        return [this](float v) {
            value = v;
            ++writes;
        };
    }
};

// A component that journals its every-frame and late steps and runs an optional hook in its update.
class Stepper : public eng::Component {
    ENG_CLASS(Stepper, eng::Component)
    testing_support::Journal* journal = nullptr;
    std::function<void(Stepper&)> onUpdateFn;

    void update() override {
        note("update");
        if (onUpdateFn) {
            onUpdateFn(*this);
        }
    }
    void lateUpdate() override { note("late"); }
    void Ping() { note("Ping"); }
    static void bindMethods(eng::MethodTable<Stepper>& t) { t.bind("Ping", &Stepper::Ping); }

    void note(const std::string& what) {
        if (journal) {
            journal->push_back(what);
        }
    }
};

// A fresh world with its tween system; frames of 0.25 s so times add up exactly.
class TweenTest : public testing_support::WorldTest {
protected:
    TweenTest() { world.setFrameDelta(0.25f); }

    // Journals `what` when called.
    std::function<void()> mark(std::string what) {
        return [this, what] { j.push_back(what); };
    }
    // Journals `what@<scaled time>` when called.
    std::function<void()> markTime(std::string what) {
        return [this, what] { j.push_back(fmt::format("{}@{}", what, world.time().time())); };
    }

    eng::TweenSystem& tw = world.system<eng::TweenSystem>();
    testing_support::Journal j;
};
