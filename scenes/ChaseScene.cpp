/*
 * Builds the chase level in code, from the ground up to the walking hiders. Small builders make
 * the canvas, the ape and each hider, and buildChaseScene calls them in the order their references
 * need: the canvas and the player come before the manager that points at them, and the ape before
 * the buttons that freeze it. Objects whose components act on being shown are built hidden, filled
 * in and then switched on.
 */
#include "scenes/ChaseScene.h"

#include "flow/CustomEvents.h"
#include "flow/FPSDisplay.h"
#include "flow/LayersAndTags.h"
#include "flow/TimeStopAtEnable.h"
#include "hideseek/ScaryVorkelAI.h"
#include "hideseek/SimpleHiderAI.h"
#include "hideseek/VorkelGameManagerConnector.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/nav/NavAgent.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "scenes/SceneKit.h"

#include <string>
#include <vector>

namespace scenes {

namespace {

// The ground box is 1 high and centred at y = -0.5, so its top lies at y = 0, where the player,
// the ape and the routes are placed. It reaches 30 to each side of the origin, and the farthest
// waypoint is at x = 15.
constexpr glm::vec3 kYardSize{60.f, 1.f, 60.f};
constexpr glm::vec3 kPlayerSpawn{0.f, 0.f, 0.f};
// Inside the ape's 20 m: it runs at the player from its first frame.
constexpr glm::vec3 kApeSpawn{0.f, 0.f, 18.f};

eng::AnimatorControllerPtr apeController() {
    // Built on the first call and shared by later ones; a change made to it through one user shows
    // in the others.
    static const eng::AnimatorControllerPtr controller = [] {
        auto c = std::make_shared<eng::AnimatorController>("Ape");
        c->addBool("IsWalking").addBool("IsRunning").addTrigger("Attack");
        c->addLayer("Base Layer");
        c->addState("Idle", 1.f, true);
        c->addState("Walk", 1.f, true);
        c->addState("Run", 0.7f, true);
        c->addState("Attack", 1.2f);
        // With both flags set this one does not apply, so Idle goes straight to Run instead of
        // passing through Walk.
        c->addTransition("Idle", "Walk").whenBool("IsWalking", true).whenBool("IsRunning", false);
        c->addTransition("Walk", "Run").whenBool("IsRunning", true);
        c->addTransition("Idle", "Run").whenBool("IsRunning", true);
        // If IsWalking is still set, the ape goes on from Idle to Walk, as Run has no direct way
        // there.
        c->addTransition("Run", "Idle").whenBool("IsRunning", false);
        c->addTransition("Walk", "Idle").whenBool("IsWalking", false);
        c->addTransition("Run", "Attack").whenTrigger("Attack");
        c->addTransition("Idle", "Attack").whenTrigger("Attack");
        return c;
    }();
    return controller;
}

eng::AnimatorControllerPtr hiderController() {
    static const eng::AnimatorControllerPtr controller = [] {
        auto c = std::make_shared<eng::AnimatorController>("Hider");
        c->addFloat("Speed");
        c->addLayer("Base Layer");
        // One looped state with no transitions: Speed never changes the state.
        c->addState("Locomotion", 1.f, true);
        return c;
    }();
    return controller;
}

// What the later builders need from the canvas: the manager takes the blood image and the fail
// panel, the freeze buttons take the canvas. The pointers are borrowed from the world's objects,
// not owned.
struct ChaseUi {
    eng::GameObject* blood = nullptr;
    eng::GameObject* failPanel = nullptr;
    eng::GameObject* canvas = nullptr;
};

ChaseUi buildUi(eng::World& w) {
    ChaseUi ui;
    ui.canvas = &canvas(w, "Chase Canvas", 10).gameObject();
    ui.blood = &image(w, *ui.canvas, "Blood Image", "Blood Overlay").gameObject();
    // A panel over the dead player: time stands while it is open.
    ui.failPanel = &placeHidden(w, ui.canvas, "Level Failed Panel");
    // Goes on while the panel is hidden; on an open panel it would stop time during the build.
    ui.failPanel->addComponent<TimeStopAtEnable>();
    label(w, *ui.failPanel, "Title", "Level Failed");
    // The opening hint hides itself after its delay.
    eng::GameObject& hint = placeHidden(w, ui.canvas, "Chase Hint");
    label(w, hint, "Text", "Run! The ape is coming");
    hint.addComponent<CustomEvents>().DisableOrNot = true;
    // Shown last, when its text and its self-hiding are already set.
    hint.setActive(true);
    place(w, nullptr, "FPS Display").addComponent<FPSDisplay>();
    return ui;
}

void buildFreezeControls(eng::World& w, eng::GameObject& canvasObj, ScaryVorkelAI& ape) {
    // Both buttons reach the same method by its name and differ only in the argument, so a rename
    // of SetFrozenState has to be repeated in these strings.
    button(w, canvasObj, "Freeze Button").onClick.bind(ape, "SetFrozenState", true);
    button(w, canvasObj, "Release Button").onClick.bind(ape, "SetFrozenState", false);
}

ScaryVorkelAI& buildApe(eng::World& w) {
    eng::GameObject& ape = place(w, nullptr, "Vorkel", kApeSpawn);
    ape.setTag("Enemy");
    ape.addComponent<eng::NavAgent>();
    ape.addComponent<eng::Animator>().setController(apeController());
    // The ape is built in view, so its AI goes on last, when the agent and the animator are
    // already on the object.
    return ape.addComponent<ScaryVorkelAI>();
}

eng::GameObject& waypoint(eng::World& w, eng::GameObject& route, int n, glm::vec3 at) {
    return place(w, &route, "Point " + std::to_string(n), at);
}

void buildHider(eng::World& w, const std::string& name, glm::vec3 start, const std::vector<glm::vec3>& route,
                bool loop) {
    // The points hang under a root of their own: as children of the hider they would move along
    // with it and never be reached.
    eng::GameObject& routeRoot = place(w, nullptr, name + " Route");
    // Built hidden: the walker sets off when shown, so its route is set first.
    eng::GameObject& hider = placeHidden(w, nullptr, name, start);
    hider.addComponent<eng::NavAgent>().speed = 2.f;
    auto& model = place(w, &hider, "Model");
    auto& animator = model.addComponent<eng::Animator>();
    animator.setController(hiderController());
    auto& walker = hider.addComponent<SimpleHiderAI>();
    walker.loop = loop;
    // The animator sits on the child model, not on the walker's own object, so it is handed over
    // here.
    walker.animator = &animator;
    int n = 1;
    for (const glm::vec3& at : route) {
        walker.waypoints.emplace_back(&waypoint(w, routeRoot, n++, at));
    }
    hider.setActive(true);
}

} // namespace

void buildChaseScene(eng::World& world) {
    eng::GameObject& yard = place(world, nullptr, "Yard");
    solidBox(world, yard, "Ground", {0.f, -0.5f, 0.f}, kYardSize, eng::NavArea::Walkable);

    eng::GameObject& cam = camera(world, nullptr, "Main Camera", {0.f, 1.6f, -4.f}).gameObject();
    cam.setTag("MainCamera");
    cam.addComponent<eng::AudioListener>();

    eng::GameObject& player = place(world, nullptr, "FPS Player", kPlayerSpawn);
    player.setTag(tags::Player);
    player.setLayer(layers::Player);
    eng::GameObject& deadBody = placeHidden(world, nullptr, "Player Death Mesh", kPlayerSpawn);

    // Comes before the manager, whose connector takes the blood image and the fail panel from it.
    ChaseUi ui = buildUi(world);

    // Built hidden: the connector hides its panels when created, so its references are set first.
    eng::GameObject& manager = placeHidden(world, nullptr, "Vorkel Game Manager");
    auto& music = place(world, &manager, "Chase Music").addComponent<eng::AudioSource>();
    // Otherwise switching the manager on below would start the music before any chase.
    music.setPlayOnAwake(false);
    music.setLoop(true);
    music.setClip(eng::AudioClip("Chase Music", 30.f));
    auto& connector = manager.addComponent<VorkelGameManagerConnector>();
    connector.playerRoot = &player;
    connector.bloodImage = ui.blood;
    connector.chaseMusic = &music;
    connector.playerDeathMesh = &deadBody;
    connector.levelFailedPanel = ui.failPanel;
    manager.setActive(true);

    ScaryVorkelAI& ape = buildApe(world);
    buildFreezeControls(world, *ui.canvas, ape);

    // A closed square with sides of 8: the last point is the start, so looping joins up without a
    // jump. At speed 2 a round of 32 takes about 16 s.
    buildHider(world, "Hider Walker A", {-12.f, 0.f, -12.f},
               {{-12.f, 0.f, -4.f}, {-4.f, 0.f, -4.f}, {-4.f, 0.f, -12.f}, {-12.f, 0.f, -12.f}}, true);
    // An open route walked once: 4 forward, then 3 to the side, ending at x = 15.
    buildHider(world, "Hider Walker B", {12.f, 0.f, -12.f}, {{12.f, 0.f, -8.f}, {15.f, 0.f, -8.f}}, false);
}

} // namespace scenes
