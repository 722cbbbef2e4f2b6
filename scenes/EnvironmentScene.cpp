// One environment scene, built from its layout: the geometry and the room first, then the parts the
// environment's context hands to the level (spawn points, doors, portals, tasks, canvas).
#include "scenes/EnvironmentScenes.h"

#include "flow/LevelSceneContext.h"
#include "flow/TaskScript.h"
#include "hideseek/SeekerSpawnManager.h"
#include "hideseek/Teleporter.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavSettings.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/OffscreenMarker.h"
#include "platform/render/Outline.h"
#include "platform/time/TweenAnimation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/EnvironmentParts.h"
#include "scenes/HideSeekActors.h"
#include "scenes/SceneKit.h"

#include <memory>

namespace scenes {

namespace {

constexpr float kDoorHeight = 2.5f;
// Centred on the door, the trigger reaches 1 to either side, while the panel is only 0.15 thick.
constexpr float kDoorTriggerDepth = 2.f; // the player meets it before the panel
constexpr float kDoorSwing = -90.f;      // degrees the closed door turns when it opens, into the exit pen
constexpr glm::vec3 kTaskZoneSize{2.f, 2.f, 2.f};
constexpr glm::vec3 kPortalSize{1.5f, 2.f, 1.5f};
constexpr float kWorkPointInset = 1.5f;    // from the room's walls
constexpr float kInteractionOffset = 1.5f; // NPCs stand this far in front of a task zone
constexpr glm::vec2 kSeekerBeside{-2.f, 0.f};

// Turns a layout's flat point into a world position: the pair's y becomes z, so {6, -20} gives (6,
// 0, -20) at the default height.
glm::vec3 onFloor(glm::vec2 p, float y = 0.f) {
    return {p.x, y, p.y};
}

// The front is the side with the lower z, facing the spawns; for the Dockyard that is 12 - 6 = 6.
float roomFront(const EnvironmentLayout& l) {
    return l.roomCenter.y - l.roomSize.y * 0.5f;
}

float roomBack(const EnvironmentLayout& l) {
    return l.roomCenter.y + l.roomSize.y * 0.5f;
}

// ---------------------------------------------------------------- geometry

constexpr const char* kWallSurface = "Stone";
constexpr const char* kDoorSurface = "Wood";

// Walls reach down through the floor: a small fast body that gets into the foot of a wall is put back out
// the way it came, not out through the wall's underside into the corner below it.
constexpr float kWallFooting = 1.f;

// A wall along x from x0 to x1 at depth z.
void wallAlongX(eng::World& w, eng::GameObject& parent, const std::string& name, float x0, float x1, float z,
                float height) {
    solidBox(w, parent, name, {(x0 + x1) * 0.5f, (height - kWallFooting) * 0.5f, z},
             {x1 - x0, height + kWallFooting, kWallThickness}, eng::NavArea::Obstacle)
        .gameObject()
        .setTag(kWallSurface);
}

// A wall along z from z0 to z1 at x.
void wallAlongZ(eng::World& w, eng::GameObject& parent, const std::string& name, float z0, float z1, float x,
                float height) {
    solidBox(w, parent, name, {x, (height - kWallFooting) * 0.5f, (z0 + z1) * 0.5f},
             {kWallThickness, height + kWallFooting, z1 - z0}, eng::NavArea::Obstacle)
        .gameObject()
        .setTag(kWallSurface);
}

// A wall along x with a gap of `gap` centred at `gapX`.
void wallWithGap(eng::World& w, eng::GameObject& parent, const std::string& name, float x0, float x1, float z,
                 float height, float gapX, float gap) {
    // A wall from -8 to 8 with a gap of 2 at 0 becomes two pieces, -8 to -1 and 1 to 8. The gap
    // has to lie inside the wall, or one piece gets a negative width.
    wallAlongX(w, parent, name + " Left", x0, gapX - gap * 0.5f, z, height);
    wallAlongX(w, parent, name + " Right", gapX + gap * 0.5f, x1, z, height);
}

// The floor and the walls around it; returns the floor, the walkable ground.
eng::GameObject& buildYard(eng::World& w, eng::GameObject& env, const EnvironmentLayout& l) {
    const glm::vec2 half = l.floorSize * 0.5f;
    const float t = kWallThickness;
    // The floor runs on under the walls, so nothing that gets into a wall's foot can leave it downwards.
    eng::BoxCollider& floor =
        solidBox(w, env, l.title + " Floor", {0.f, -0.5f, 0.f},
                 {l.floorSize.x + 2.f * t, 1.f, l.floorSize.y + 2.f * t}, eng::NavArea::Walkable);
    floor.gameObject().setTag(l.floorTag);
    wallAlongX(w, env, "Wall North", -half.x - t, half.x + t, half.y + t * 0.5f, l.wallHeight);
    wallAlongX(w, env, "Wall South", -half.x - t, half.x + t, -half.y - t * 0.5f, l.wallHeight);
    wallAlongZ(w, env, "Wall East", -half.y, half.y, half.x + t * 0.5f, l.wallHeight);
    wallAlongZ(w, env, "Wall West", -half.y, half.y, -half.x - t * 0.5f, l.wallHeight);
    return floor.gameObject();
}

// The room's walls and its bounds volume; the fleeing NPCs stay inside the volume.
eng::BoxCollider& buildRoom(eng::World& w, eng::GameObject& env, const EnvironmentLayout& l) {
    eng::GameObject& room = place(w, &env, l.roomName);
    const float x0 = l.roomCenter.x - l.roomSize.x * 0.5f;
    const float x1 = l.roomCenter.x + l.roomSize.x * 0.5f;
    const float z0 = roomFront(l);
    const float z1 = roomBack(l);
    const float t = kWallThickness * 0.5f;
    wallWithGap(w, room, "Front Wall", x0 - t, x1 + t, z0, l.wallHeight, l.roomCenter.x, kDoorwayWidth);
    wallWithGap(w, room, "Back Wall", x0 - t, x1 + t, z1, l.wallHeight, l.roomCenter.x, kClosedDoorWidth);
    wallAlongZ(w, room, "Side Wall Left", z0, z1, x0, l.wallHeight);
    wallAlongZ(w, room, "Side Wall Right", z0, z1, x1, l.wallHeight);

    const glm::vec3 inner{l.roomSize.x - kWallThickness, l.wallHeight, l.roomSize.y - kWallThickness};
    eng::BoxCollider& volume =
        triggerBox(w, room, "Room Volume", onFloor(l.roomCenter, l.wallHeight * 0.5f), inner, "Untagged");
    volume.gameObject().setLayer(eng::kIgnoreRaycastLayer);
    // Only its bounds are read: switched off, it costs the physics no trigger pairs with the NPCs inside.
    volume.setEnabled(false);
    return volume;
}

// Behind the closed door: a small pen that holds the winning door.
void buildExitPen(eng::World& w, eng::GameObject& env, const EnvironmentLayout& l) {
    // The pen gets three walls only. Its fourth side is the room's back wall, where the closed
    // door fills the gap, so the pen can be entered only through that door.
    eng::GameObject& pen = place(w, &env, "Exit Pen");
    const float x0 = l.roomCenter.x - kExitPenSize.x * 0.5f;
    const float x1 = l.roomCenter.x + kExitPenSize.x * 0.5f;
    const float z0 = roomBack(l);
    const float z1 = z0 + kExitPenSize.y;
    const float t = kWallThickness * 0.5f;
    wallAlongZ(w, pen, "Pen Wall Left", z0, z1, x0, l.wallHeight);
    wallAlongZ(w, pen, "Pen Wall Right", z0, z1, x1, l.wallHeight);
    wallAlongX(w, pen, "Pen Wall Back", x0 - t, x1 + t, z1, l.wallHeight);
}

// ---------------------------------------------------------------- the context's parts

std::vector<eng::Ref<eng::GameObject>> points(eng::World& w, eng::GameObject& parent, const std::string& name,
                                              const std::vector<glm::vec3>& at) {
    // The group takes the plural and its children a number from 1, as in "Work Points" holding
    // "Work Point 1". The result keeps the order of the positions passed in.
    eng::GameObject& group = place(w, &parent, name + "s");
    std::vector<eng::Ref<eng::GameObject>> out;
    for (std::size_t i = 0; i < at.size(); ++i) {
        out.emplace_back(&place(w, &group, name + " " + std::to_string(i + 1), at[i]));
    }
    return out;
}

// The closed door: its own box is the "Door" trigger, off until the hider holds the key; the panel on its
// hinge blocks the way out, for paths too, until the door's animation swings it open.
void buildClosedDoor(eng::World& w, eng::GameObject& parent, const EnvironmentPlan& plan,
                     LevelSceneContext& ctx) {
    eng::BoxCollider& trigger = triggerBox(w, parent, "Closed Door", plan.closedDoor,
                                           {kClosedDoorWidth, kDoorHeight, kDoorTriggerDepth}, "Door");
    trigger.center = {0.f, kDoorHeight * 0.5f, 0.f};
    trigger.setEnabled(false);
    eng::GameObject& door = trigger.gameObject();

    eng::GameObject& hinge = place(w, &door, "Door Hinge", {-kClosedDoorWidth * 0.5f, 0.f, 0.f});
    auto& swing = hinge.addComponent<eng::TweenAnimation>();
    swing.kind = eng::TweenAnimation::Kind::RotateLocal;
    swing.endValue = {0.f, kDoorSwing, 0.f};
    swing.autoPlay = false;
    solidBox(w, hinge, "Door Panel", {kClosedDoorWidth * 0.5f, kDoorHeight * 0.5f, 0.f},
             {kClosedDoorWidth, kDoorHeight, 0.15f}, eng::NavArea::Obstacle)
        .gameObject()
        .setTag(kDoorSurface);

    ctx.ClsoedDoor = &door;
    ctx.closeDoorAnimation = &swing;
}

void buildWinDoor(eng::World& w, eng::GameObject& parent, const EnvironmentPlan& plan,
                  LevelSceneContext& ctx) {
    // The pen's side walls are centred on its edges, so its width less one thickness is the clear
    // space between them and leaves no way round the trigger.
    const glm::vec3 size{kExitPenSize.x - kWallThickness, kDoorHeight, 1.f};
    eng::BoxCollider& trigger = triggerBox(w, parent, "Win Door", plan.winDoor, size, "Win Door");
    trigger.center = {0.f, kDoorHeight * 0.5f, 0.f};
    ctx.WinDoor = &trigger.gameObject();
    // The camera stands 2 above the door's floor point and 5 back towards the room. It starts
    // inactive, and the context keeps the reference for switching it on.
    eng::Camera& cam = camera(w, &parent, "Win Camera", plan.winDoor + glm::vec3(0.f, 2.f, -5.f));
    cam.gameObject().setActive(false);
    ctx.winCamera = &cam.gameObject();
    ctx.deathPlayerOnStairs = &placeHidden(w, &parent, "Death Player On Stairs", plan.winDoor);
}

void buildPortals(eng::World& w, eng::GameObject& parent, const EnvironmentLayout& l,
                  LevelSceneContext& ctx) {
    // Here the object itself is raised, not its collider's centre as with the doors and tasks: a
    // portal 2 high has its origin at y 1. Code that uses a portal's position has to allow for
    // that.
    const glm::vec3 up{0.f, kPortalSize.y * 0.5f, 0.f};
    ctx.Portal_1 =
        &triggerBox(w, parent, "Portal 1", onFloor(l.portal1) + up, kPortalSize, "Untagged").gameObject();
    // The flag tells the two teleporters apart, so each portal must have its own one set.
    ctx.Portal_1->addComponent<Teleporter>().Portal1 = true;
    ctx.Portal_2 =
        &triggerBox(w, parent, "Portal 2", onFloor(l.portal2) + up, kPortalSize, "Untagged").gameObject();
    ctx.Portal_2->addComponent<Teleporter>().Portal2 = true;
}

// Shared by the props of all tasks. No transition leads to "Done", so it has to be played by name,
// and buildTask passes that name on as taskCompleteAnim.
eng::AnimatorControllerPtr taskPropController() {
    static const eng::AnimatorControllerPtr controller = [] {
        auto c = std::make_shared<eng::AnimatorController>("Task Prop");
        c->addState("Idle", 1.f, true);
        c->addState("Done", 1.f);
        return c;
    }();
    return controller;
}

// Builds one task around a single zone object and returns the record that points at its parts. The
// trigger, script, outline and marker sit on the zone itself; the prop and the interaction point
// are its children and move with it.
LevelTask buildTask(eng::World& w, eng::GameObject& parent, const TaskSpot& spot) {
    eng::BoxCollider& zone =
        triggerBox(w, parent, spot.name, onFloor(spot.position), kTaskZoneSize, "Mission");
    zone.center = {0.f, kTaskZoneSize.y * 0.5f, 0.f};
    eng::GameObject& obj = zone.gameObject();
    obj.addComponent<TaskScript>();

    LevelTask task;
    task.name = spot.name;
    task.taskDescription = spot.description;
    task.trigger = &zone;
    task.outline = &obj.addComponent<eng::Outline>();
    task.indicator = &obj.addComponent<eng::OffscreenMarker>();
    // The zone reaches 1 from its centre, so a point 1.5 along -z lies 0.5 outside its front face.
    task.interactionPoint = &place(w, &obj, "Interaction Point", {0.f, 0.f, -kInteractionOffset});
    auto& prop = place(w, &obj, spot.name + " Prop").addComponent<eng::Animator>();
    prop.setController(taskPropController());
    task.taskCompleteAnimator = &prop;
    // Must match the state name in taskPropController.
    task.taskCompleteAnim = "Done";
    task.useAnimator = true;
    task.taskCompleteClip = eng::AudioClip(spot.name + " Done", 1.2f);
    return task;
}

void buildTasks(eng::World& w, eng::GameObject& parent, const EnvironmentLayout& l, LevelSceneContext& ctx) {
    eng::GameObject& group = place(w, &parent, "Tasks");
    for (const TaskSpot& spot : l.tasks) {
        LevelTask task = buildTask(w, group, spot);
        // Both lists are filled in the same pass, so an index means the same task in each. The
        // point is read before the task is moved from on the next line.
        ctx.taskInteractionPoints.push_back(task.interactionPoint);
        ctx.PlayerTasks.push_back(std::move(task));
    }
}

// The hider's task line and tick, and the teleport picture and button the portals show.
void buildTaskCanvas(eng::World& w, LevelSceneContext& ctx) {
    eng::GameObject& canvasObj = canvas(w, "Task Canvas", 1).gameObject();
    ctx.taskCanvas = &canvasObj;
    ctx.tickBG = &image(w, canvasObj, "Tick BG", "TaskTickBackground");
    ctx.tick = &image(w, canvasObj, "Tick", "TaskTick");
    ctx.taskMsg = &label(w, canvasObj, "Task Message");
    eng::Image& teleportImg = image(w, canvasObj, "Teleport Image", "TeleportFlash");
    // The picture and the button start hidden, and the context holds both so that they can be
    // shown when needed.
    teleportImg.gameObject().setActive(false);
    ctx.TeleportImg = &teleportImg.gameObject();
    eng::Button& teleport = button(w, canvasObj, "Teleport Button");
    // The click is bound by name, so the string must stay in step with the context's method.
    teleport.onClick.bind(ctx, "Teleport");
    teleport.gameObject().setActive(false);
    ctx.TeleportBtn = &teleport.gameObject();
}

// The music loops and keeps the source's own play-on-awake setting, while the cue has it switched
// off and so stays silent until something plays it.
void buildAudio(eng::World& w, eng::GameObject& parent, const EnvironmentLayout& l, LevelSceneContext& ctx) {
    auto& music = place(w, &parent, "Music").addComponent<eng::AudioSource>();
    music.setClip(eng::AudioClip(l.music, 90.f));
    music.setLoop(true);
    ctx.bgMusic = &music;
    auto& cue = place(w, &parent, "Task Audio").addComponent<eng::AudioSource>();
    cue.setPlayOnAwake(false);
    ctx.taskCompleteAudioSource = &cue;
}

void buildSpawns(eng::World& w, eng::GameObject& parent, const EnvironmentPlan& plan,
                 LevelSceneContext& ctx) {
    ctx.HiderSpawnPoint = &place(w, &parent, "Hider Spawn Point", plan.hiderSpawn);
    ctx.seekerSpawnPoint = &place(w, &parent, "Seeker Spawn Point", plan.seekerSpawn);
    eng::GameObject& seekers = place(w, &parent, "Seeker Spawn Manager", plan.seekerSpawn);
    ctx.seekSpawnManager = &seekers.addComponent<SeekerSpawnManager>();
    // The spawn point is read back from the context, so it must be stored there before this call.
    setUpSeekerSpawnManager(*ctx.seekSpawnManager, ctx.seekerSpawnPoint.get());
    // The environment's own seeker waits beside the seeker spawn, out of a Monster player's way.
    placeSeeker(w, onFloor(glm::vec2(plan.seekerSpawn.x, plan.seekerSpawn.z) + kSeekerBeside));
    // Both lists keep the plan's order: two spawn points by the doorway, then four work points in
    // the corners.
    ctx.fleeSpawnPoints = points(w, parent, "Flee Spawn Point", plan.fleeSpawnPoints);
    ctx.fleeWorkPoints = points(w, parent, "Work Point", plan.workPoints);
}

} // namespace

// Derives every position from the layout alone and creates nothing, so it can be called without a
// world. fillEnemyManager relies on this to place its points around the same hider spawn that the
// scene uses.
EnvironmentPlan planOf(const EnvironmentLayout& l) {
    EnvironmentPlan plan;
    // Only the two spawn points are lifted off the floor; all other points in the plan have y 0.
    plan.hiderSpawn = onFloor(l.hiderSpawn, kSpawnHeight);
    plan.seekerSpawn = onFloor(l.seekerSpawn, kSpawnHeight);
    plan.closedDoor = {l.roomCenter.x, 0.f, roomBack(l)};
    // Halfway into the exit pen, so the player reaches it only after passing the closed door.
    plan.winDoor = {l.roomCenter.x, 0.f, roomBack(l) + kExitPenSize.y * 0.5f};
    plan.roomDoorway = {l.roomCenter.x, 0.f, roomFront(l)};
    // The NPCs come in by the doorway and work in the room's corners.
    const float z = roomFront(l) + kWorkPointInset;
    plan.fleeSpawnPoints = {{l.roomCenter.x - 2.f, 0.f, z}, {l.roomCenter.x + 2.f, 0.f, z}};
    // Half the room less the inset, scaled by the corner signs below. The Dockyard gives 6.5 by
    // 4.5, so its work points lie at x -6.5 and 6.5 and z 7.5 and 16.5. A room must measure more
    // than 3 each way, or the corners would meet or cross over.
    const glm::vec2 reach = l.roomSize * 0.5f - glm::vec2(kWorkPointInset);
    for (const glm::vec2& corner :
         {glm::vec2(-1.f, -1.f), glm::vec2(1.f, -1.f), glm::vec2(-1.f, 1.f), glm::vec2(1.f, 1.f)}) {
        plan.workPoints.push_back(onFloor(l.roomCenter + corner * reach));
    }
    for (const TaskSpot& spot : l.tasks) {
        plan.taskPoints.push_back(onFloor(spot.position));
    }
    return plan;
}

// Builds the geometry first, as the context needs the floor and the room's volume from it. The
// helpers then each fill their own part of the one context, passed by reference.
void buildEnvironmentScene(eng::World& w, const EnvironmentLayout& l) {
    const EnvironmentPlan plan = planOf(l);
    eng::GameObject& env = place(w, nullptr, "Env");
    eng::GameObject& floor = buildYard(w, env, l);
    eng::BoxCollider& volume = buildRoom(w, env, l);
    buildExitPen(w, env, l);

    eng::GameObject& root = place(w, nullptr, "Level Scene Context");
    auto& ctx = root.addComponent<LevelSceneContext>();
    ctx.Env = &env;
    ctx.navMeshSurface = &floor;
    // One collider serves as both volumes, so resizing it changes both.
    ctx.fleeRoomVolume = &volume;
    ctx.roomVolume = &volume;
    buildSpawns(w, root, plan, ctx);
    buildClosedDoor(w, root, plan, ctx);
    buildWinDoor(w, root, plan, ctx);
    buildPortals(w, root, l, ctx);
    buildTasks(w, root, l, ctx);
    buildCoins(w, root, l);
    // Has to come after buildWinDoor, which creates the stairs object that the cutscene is built
    // on.
    buildWinCutscene(w, ctx);
    buildAudio(w, root, l, ctx);
    buildTaskCanvas(w, ctx);

    place(w, nullptr, "Nav Settings").addComponent<eng::NavSettings>();
    // The room's NPCs walk this mesh; it is built from the marked colliders once the scene is in.
    w.system<eng::NavMesh>();
}

// Only records how each scene is built; the geometry is made when the world runs the callback for
// that scene name.
void registerEnvironmentScenes(eng::World& world) {
    for (const EnvironmentLayout& layout : environmentLayouts()) {
        // The callback keeps a reference to the layout and runs after this loop has ended. That
        // works because the layouts live in a static array; a temporary list here would leave it
        // dangling.
        world.registerScene(layout.sceneName, [&layout](eng::World& w) { buildEnvironmentScene(w, layout); });
    }
}

} // namespace scenes
