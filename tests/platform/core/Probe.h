/*
 * Records the life-cycle steps and named calls a component receives, so that tests can compare
 * their exact order. The step overrides that have a hook go through step(), which writes the entry
 * and then runs the hook, and note() does the writing. Several probes can share one journal, with
 * the tag telling their entries apart.
 */
#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "tests/support/TestWorld.h"

#include <functional>
#include <string>

// Writes every step it receives to a journal as "<tag>.<step>", and runs optional hooks inside the steps.
class Probe : public eng::Component {
    ENG_CLASS(Probe, eng::Component)

    Probe(testing_support::Journal* j = nullptr, std::string t = {}) : journal(j), tag(std::move(t)) {}

    // Borrowed, and written to as late as the destroy step, so it must outlive the probe. Null
    // switches off the entries only; counters and hooks still work.
    testing_support::Journal* journal = nullptr;
    std::string tag;
    std::function<void(Probe&)> onAwake, onEnableFn, onStartFn, onUpdateFn, onDisableFn;
    int pings = 0;
    int lastArg = 0;

    void awake() override { step("awake", onAwake); }
    void onEnable() override { step("enable", onEnableFn); }
    void start() override { step("start", onStartFn); }
    void update() override { step("update", onUpdateFn); }
    void onDisable() override { step("disable", onDisableFn); }
    void onDestroy() override { note("destroy"); }

    void Ping() {
        ++pings;
        note("Ping");
    }
    void Add(int v) {
        // Adds up instead of replacing, so two calls with 3 leave 6 and a single one leaves 3.
        lastArg += v;
        note("Add" + std::to_string(v));
    }

    static void bindMethods(eng::MethodTable<Probe>& t) {
        t.bind("Ping", &Probe::Ping);
        t.bind("Add", &Probe::Add);
    }

    void note(const std::string& what) {
        if (journal) {
            journal->push_back(tag + "." + what);
        }
    }

private:
    void step(const char* what, const std::function<void(Probe&)>& fn) {
        // Written before the hook runs, so entries caused by the hook come after the step that
        // caused them.
        note(what);
        if (fn) {
            fn(*this);
        }
    }
};

// A probe with no every-frame step (not on the dispatch lists).
class Quiet : public eng::Component {
    ENG_CLASS(Quiet, eng::Component)
};

inline Probe& addProbe(eng::GameObject& o, testing_support::Journal& j, std::string tag) {
    return o.addComponent<Probe>(&j, std::move(tag));
}
