#include "platform/time/Routine.h"
#include "tests/platform/core/Probe.h"

#include <gmock/gmock.h>

#include <string>
#include <variant>

using testing::ElementsAre;
using testing_support::WorldTest;

namespace {

// Binds one method of its own; everything else comes from Probe's table. "Add" is bound again here, so the
// nearest table wins.
class Derived : public Probe {
    ENG_CLASS(Derived, Probe)
    using Probe::Probe;
    int extra = 0;
    void Extra() { ++extra; }
    // Goes through Probe's Add twice, so a call by name with 3 leaves lastArg at 6. Probe's own
    // entry would leave 3, which tells the two tables apart.
    void AddTwice(int v) {
        Add(v);
        Add(v);
    }
    static void bindMethods(eng::MethodTable<Derived>& t) {
        t.bind("Extra", &Derived::Extra);
        t.bind("Add", &Derived::AddTwice);
    }
};

// One method per parameter type a call by name may take; each records what it received.
class Typed : public eng::Component {
    ENG_CLASS(Typed, eng::Component)
    std::string got;
    void B(bool v) { got = v ? "true" : "false"; }
    void I(int v) { got = std::to_string(v); }
    void F(float v) { got = std::to_string(v); }
    void S(std::string v) { got = "'" + v + "'"; }
    void O(eng::GameObject* v) { got = v ? v->name() : "null"; }
    static void bindMethods(eng::MethodTable<Typed>& t) {
        t.bind("B", &Typed::B);
        t.bind("I", &Typed::I);
        t.bind("F", &Typed::F);
        t.bind("S", &Typed::S);
        t.bind("O", &Typed::O);
    }
};

// Routines, bound and not, started by member pointer.
class Walker : public eng::Component {
    ENG_CLASS(Walker, eng::Component)
    int steps = 0;
    int lastArg = 0;
    // Has no end of its own, so a test that finds it stopped knows that a stop call did it.
    eng::Routine Walk() {
        for (;;) {
            ++steps;
            co_await eng::nextFrame();
        }
    }
    // The sign shows that both arguments arrived: 4 with true leaves lastArg at 4, with false at
    // -4. One resume takes it to its end.
    eng::Routine walkTo(int where, bool fast) {
        lastArg = fast ? where : -where;
        co_await eng::nextFrame();
        ++steps;
    }
    void Unbound() {}
    static void bindMethods(eng::MethodTable<Walker>& t) { t.bind("Walk", &Walker::Walk); }
};

// Binds by the one-name macro: its own method and one it inherits.
class Bound : public Probe {
    ENG_CLASS(Bound, Probe)
    int jumps = 0;
    void Jump() { ++jumps; }
    static void bindMethods(eng::MethodTable<Bound>& t) {
        ENG_BIND(t, Jump);
        ENG_BIND(t, Ping);
    }
};

class MethodCalls : public WorldTest {};

TEST_F(MethodCalls, TheBindingMacroRegistersAMethodUnderItsOwnName) {
    const eng::ClassInfo& info = Bound::staticClass();
    const eng::MethodInfo* jump = info.findMethod("Jump");
    const eng::MethodInfo* ping = info.findMethod("Ping");
    ASSERT_TRUE(jump && ping);
    EXPECT_EQ(info.findMethod(&Bound::Jump), jump);
    // An inherited method is bound as the base's member, in this class's own table.
    EXPECT_EQ(info.findMethod(&Probe::Ping), ping);
    EXPECT_NE(ping, Probe::staticClass().findMethod("Ping"));

    auto& b = world.createObject("B").addComponent<Bound>();
    EXPECT_TRUE(b.callMethod("Jump"));
    b.invoke(&Probe::Ping, 0.f);
    world.frame();
    EXPECT_EQ(b.jumps, 1);
    EXPECT_EQ(b.pings, 1);
}

TEST_F(MethodCalls, NamesAreFoundThroughTheBaseClassTablesNearestFirst) {
    auto& o = world.createObject("O");
    auto& d = o.addComponent<Derived>(&j, "d");
    EXPECT_TRUE(d.callMethod("Ping"));   // Probe's table
    EXPECT_TRUE(d.callMethod("Extra"));  // its own
    EXPECT_TRUE(d.callMethod("Add", 3)); // its own entry hides Probe's
    EXPECT_EQ(d.pings, 1);
    EXPECT_EQ(d.extra, 1);
    EXPECT_EQ(d.lastArg, 6);
    // Delayed calls and messages use the same look-up.
    d.invoke("Ping", 0.f);
    o.sendMessage("Ping");
    world.frame();
    // One direct call, one zero-delay call run by the frame, and one message make 3.
    EXPECT_EQ(d.pings, 3);
}

TEST_F(MethodCalls, TheArgumentIsConvertedToTheBoundParameter) {
    auto& target = world.createObject("Target");
    auto& t = world.createObject("T").addComponent<Typed>();
    struct Case {
        const char* method;
        eng::Arg arg;
        std::string expected;
    };
    // A float loses its fraction on the way to an int (2.75 gives 2) and a bool counts as 1. An
    // argument of an unrelated type still lets the call go through, with the parameter's empty
    // value: the text "7" is not parsed and gives 0, the number 4 gives an empty string, the
    // number 1 a null object.
    const Case cases[] = {
        {"I", 2.75f, "2"},
        {"I", true, "1"},
        {"I", std::string("7"), "0"},
        {"I", {}, "0"},
        {"F", 3, "3.000000"},

        {"B", 2, "true"},
        {"B", 0, "false"},

        {"S", std::string("x"), "'x'"},
        {"S", 4, "''"},
        {"O", eng::Ref<eng::GameObject>(&target), "Target"},
        {"O", 1, "null"},
    };
    for (const Case& c : cases) {
        // Two cases in a row expect "0", so text left from the previous call could hide a call
        // that never ran.
        t.got.clear();
        EXPECT_TRUE(t.callMethod(c.method, c.arg));
        EXPECT_EQ(t.got, c.expected) << c.method << " with argument index " << c.arg.index();
    }
}

TEST_F(MethodCalls, DelayedCallsByMemberPointerCarryTheRegisteredName) {
    auto& d = world.createObject("O").addComponent<Derived>(&j, "d");
    d.invoke(&Probe::Ping, 0.5f); // bound in the base class's table
    d.invoke(&Derived::Extra, 0.5f);
    EXPECT_TRUE(d.isInvoking("Ping"));
    // Both calls are due at 0.5 s. Cancelling one by name before the step to 0.6 shows that the
    // name finds a call made by pointer and leaves the other alone.
    d.cancelInvoke("Extra");
    world.step(0.6);
    EXPECT_EQ(d.pings, 1);
    EXPECT_EQ(d.extra, 0);

    d.invokeRepeating(&Probe::Ping, 0.f, 0.1f);
    world.step(0.25);
    // pings is already 1, so this asks for two more from the calls due at about 0, 0.1 and 0.2 s.
    EXPECT_GE(d.pings, 3);
    d.cancelInvoke("Ping");
    EXPECT_FALSE(d.isInvoking());
}

// Cancel and ask by member pointer reach the call by its registered name, whichever way it was made.
TEST_F(MethodCalls, DelayedCallsCancelAndAnswerByMemberPointer) {
    auto& d = world.createObject("O").addComponent<Derived>(&j, "d");
    d.invoke("Ping", 0.5f);
    d.invoke(&Derived::Extra, 0.5f);
    EXPECT_TRUE(d.isInvoking(&Probe::Ping));
    EXPECT_TRUE(d.isInvoking(&Derived::Extra));
    d.cancelInvoke(&Probe::Ping);
    EXPECT_FALSE(d.isInvoking(&Probe::Ping));
    EXPECT_TRUE(d.isInvoking(&Derived::Extra)); // only the named call goes
    world.step(0.6);
    EXPECT_EQ(d.pings, 0);
    EXPECT_EQ(d.extra, 1);
    EXPECT_FALSE(d.isInvoking(&Derived::Extra)); // a one-shot call is over once it ran

    d.invokeRepeating(&Derived::Extra, 0.f, 0.1f);
    world.step(0.25);
    EXPECT_TRUE(d.isInvoking(&Derived::Extra));
    d.cancelInvoke(&Derived::Extra);
    EXPECT_FALSE(d.isInvoking());
    const int ran = d.extra;
    world.step(0.3);
    EXPECT_EQ(d.extra, ran);
}

TEST_F(MethodCalls, RoutinesByMemberPointerStopByNameWhenBound) {
    auto& w = world.createObject("W").addComponent<Walker>();
    eng::RoutineHandle walk = w.startRoutine(&Walker::Walk);
    EXPECT_EQ(w.steps, 1); // ran to its first wait inside the call
    world.frame();
    EXPECT_EQ(w.steps, 2);
    w.stopRoutine("Walk");
    EXPECT_FALSE(w.isRoutineRunning(walk));

    walk = w.startRoutine(&Walker::Walk);
    w.stopRoutine(&Walker::Walk);
    EXPECT_FALSE(w.isRoutineRunning(walk));

    // Not in the table: it runs, with its arguments, under no name.
    eng::RoutineHandle to = w.startRoutine(&Walker::walkTo, 4, true);
    EXPECT_EQ(w.lastArg, 4);
    w.stopRoutine("walkTo");
    EXPECT_TRUE(w.isRoutineRunning(to));
    // The stop by name had nothing to match, so this frame resumes the routine past its only wait
    // and it ends by itself.
    world.frame();
    EXPECT_FALSE(w.isRoutineRunning(to));
}

TEST_F(MethodCalls, AMemberPointerMissingFromTheTableLogsAndDoesNothing) {
    auto& w = world.createObject("W").addComponent<Walker>();
    w.invoke(&Walker::Unbound, 0.f);
    EXPECT_FALSE(w.isInvoking());
    EXPECT_TRUE(
        log.contains("Walker: invoke by member pointer on 'W': the method is not in the class's table"));
    w.stopRoutine(&Walker::walkTo);
    EXPECT_TRUE(
        log.contains("Walker: stopRoutine by member pointer on 'W': the method is not in the class's table"));
    // Cancel and ask leave a pending call by name alone and say no.
    w.invoke("Walk", 1.f);
    w.cancelInvoke(&Walker::Unbound);
    EXPECT_TRUE(w.isInvoking("Walk"));
    EXPECT_TRUE(log.contains(
        "Walker: cancelInvoke by member pointer on 'W': the method is not in the class's table"));
    EXPECT_FALSE(w.isInvoking(&Walker::Unbound));
    EXPECT_TRUE(
        log.contains("Walker: isInvoking by member pointer on 'W': the method is not in the class's table"));
}

} // namespace
