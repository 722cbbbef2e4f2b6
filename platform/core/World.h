#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Subsystem.h"
#include "platform/core/Template.h"
#include "platform/time/Time.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace eng {

class KeyValueStore;
class Random;
class Invoker;
class RoutineScheduler;

// Builds a scene's objects.
using SceneBuilder = std::function<void(World&)>;

enum class LoadMode { Single, Additive };

// Process-wide statics of the game (singletons, static texts) register a reset here; every new world runs
// them, so each test starts clean.
class Statics {
public:
    static void onReset(std::function<void()> fn);
    static void resetAll();
};

// Registers a reset while the program starts, from a file's own scope:
//     const eng::StaticsReset kStaticsReset([] { AIManager::Instance.reset(); });
class StaticsReset {
public:
    explicit StaticsReset(std::function<void()> fn) { Statics::onReset(std::move(fn)); }
};

// Everything that lives while the game runs: objects, scenes, clocks, scheduling, store, random, subsystems.
// One frame runs the steps in the order of docs/ARCHITECTURE.md.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world being run (the last one constructed and not yet destroyed).
    static World* current();

    // --- objects
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    // Deferred to the end of the frame; the subtree goes with it.
    void destroy(GameObject& obj);
    void destroy(Component& c);
    void destroy(GameObject& obj, float delay);
    void markSurvivesLoads(GameObject& obj);
    // Builds a fresh tree from a template; its created and enabled steps run inside the call.
    GameObject& instantiate(const Template& tmpl, GameObject* parent = nullptr);
    GameObject& instantiate(const Template& tmpl, glm::vec3 position, glm::quat rotation,
                            GameObject* parent = nullptr);
    // Copies a live tree with its component values (handles inside still point at the original's targets).
    GameObject& clone(const GameObject& original, GameObject* parent = nullptr);

    // --- look-ups across the loaded scenes: active objects only, creation order
    GameObject* find(std::string_view nameOrPath) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    template <class T> T* findObjectOfType() const {
        static_assert(std::is_same_v<typename T::SelfClass, T>,
                      "type look-ups need ENG_CLASS in the class itself");
        for (Component* c : registry(T::staticClass())) {
            if (c->owner_->activeInHierarchy_ && !c->dying_) {
                return static_cast<T*>(c);
            }
        }
        return nullptr;
    }
    template <class T> std::vector<T*> findObjectsOfType(Include inc = Include::ActiveOnly) const {
        std::vector<T*> out;
        findObjectsOfType(out, inc);
        return out;
    }
    // The same into `out` (emptied first): a caller that keeps the list between frames allocates nothing.
    template <class T> void findObjectsOfType(std::vector<T*>& out, Include inc = Include::ActiveOnly) const {
        static_assert(std::is_same_v<typename T::SelfClass, T>,
                      "type look-ups need ENG_CLASS in the class itself");
        out.clear();
        for (Component* c : registry(T::staticClass())) {
            if ((inc == Include::Inactive || c->owner_->activeInHierarchy_) && !c->dying_) {
                out.push_back(static_cast<T*>(c));
            }
        }
    }
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    // Objects made since the world began (clones and template copies included), destroyed ones too.
    std::uint64_t objectsMade() const { return nextObjectSeq_ - 1; }
    std::size_t activeObjectCount() const;

    // --- frames
    void setFrameDelta(float seconds) { frameDelta_ = seconds; }
    float frameDelta() const { return frameDelta_; }
    void frame();
    void frame(float realDelta);
    // Runs frames of the frame delta until `seconds` of real time have passed.
    void step(double seconds);
    void stepFrames(int frames);
    Time& time() { return time_; }
    const Time& time() const { return time_; }

    // --- scenes
    void registerScene(std::string name, SceneBuilder builder);
    bool hasScene(std::string_view name) const;
    const std::vector<std::string>& buildScenes() const { return sceneOrder_; }
    // Takes effect at the end of the frame; an unknown name logs and does nothing.
    void loadScene(std::string_view name, LoadMode mode = LoadMode::Single);
    void unloadScene(std::string_view name);
    // Loads now, outside any frame (boot and tests).
    void loadSceneNow(std::string_view name, LoadMode mode = LoadMode::Single);
    const std::string& activeSceneName() const { return activeScene_; }
    std::vector<std::string> loadedScenes() const;
    bool isSceneLoaded(std::string_view name) const;
    const std::string& sceneNameOf(std::uint32_t id) const;

    // --- services every component may reach
    KeyValueStore& store() { return *store_; }
    Random& random() { return *random_; }
    Invoker& invoker() { return *invoker_; }
    RoutineScheduler& routines() { return *routines_; }

    // The one instance of a subsystem, made on first use.
    template <class T> T& system() {
        auto it = systemIndex_.find(typeid(T));
        if (it != systemIndex_.end()) {
            return static_cast<T&>(*it->second);
        }
        auto owned = std::make_unique<T>(*this);
        T& ref = *owned;
        addSystem(typeid(T), std::move(owned));
        return ref;
    }
    template <class T> T* findSystem() const {
        auto it = systemIndex_.find(typeid(T));
        return it == systemIndex_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // Watched objects report transform changes (physics keeps its colliders where their objects are).
    void watchTransform(GameObject& obj);
    // Hands the objects moved since the last call to `out` (emptied first); the two lists trade their
    // storage, so a caller that keeps its list allocates nothing once both have grown.
    void takeMovedObjects(std::vector<Ref<GameObject>>& out);

    // --- application
    void quit(); // saves the store, asks the runner to stop
    bool quitRequested() const { return quitRequested_; }
    void setFocus(bool focused); // raises the focus hook on every live component
    void setPaused(bool paused);

    // Engine internals used by objects and components.
    struct Internal;

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend struct Internal;

    enum Hook { HookUpdate, HookLate, HookFixed, HookGUI, HookCount };
    struct DispatchList {
        std::vector<Component*> items;   // sorted by (object creation, component creation)
        std::vector<Component*> pending; // added since the last merge
    };
    struct SceneInfo {
        std::uint32_t id;
        std::string name;
    };
    struct DelayedDestroy {
        Ref<GameObject> target;
        double due;
    };
    struct PendingLoad {
        std::string name;
        LoadMode mode;
        bool unload;
    };

    const std::vector<Component*>& registry(const ClassInfo& cls) const;
    void addSystem(std::type_index type, std::unique_ptr<Subsystem> sys);
    void adoptNewSystems();
    template <class F> void forEachSystem(F&& fn) {
        adoptNewSystems();
        ++systemPassDepth_;
        for (auto& s : systems_) {
            fn(*s);
        }
        --systemPassDepth_;
    }

    void registerComponent(Component& c);
    void refreshSubtree(GameObject& root);
    void refreshComponent(Component& c);
    void deactivateRoutines(GameObject& obj);
    void queueStart(Component& c);

    void runFixedSteps();
    void runStarts();
    void runDispatch(Hook hook);
    void mergePending(DispatchList& list);
    void endOfFrame();
    void flushDestroys();
    void applySceneLoads();
    void loadSceneInternal(const std::string& name, LoadMode mode);
    void unloadSceneInternal(const std::string& name);
    GameObject& buildTemplate(const Template& tmpl, GameObject* parent, const glm::vec3* position,
                              const glm::quat* rotation);
    GameObject& cloneTree(const GameObject& src, GameObject* parent);
    std::uint32_t currentSceneId() const;
    void destroySubtree(GameObject& root, std::vector<Component*>& freed, std::vector<GameObject*>& gone);
    bool warnAncestorDestroyed(GameObject& root, const std::vector<GameObject*>& subtree);
    void releaseComponents(const std::vector<Component*>& freed);
    void detachFromLiving(GameObject& o);
    void refreshDying(GameObject& root);
    void destroySceneObjects(std::uint32_t sceneId, bool everyScene);
    void markMoved(GameObject& obj);
    void markMovedTree(GameObject& obj);
    static bool dispatchBefore(const Component* a, const Component* b);
    // Calls fn on every live component, objects in creation order; safe against objects made meanwhile.
    template <class F> void forEachLive(F&& fn) {
        for (std::size_t i = 0; i < objects_.size(); ++i) {
            GameObject* o = objects_[i].get();
            for (std::size_t k = 0; k < o->components_.size(); ++k) {
                Component* c = o->components_[k].get();
                if (c->live_) {
                    fn(*c);
                }
            }
        }
    }

    Time time_;
    float frameDelta_ = 1.f / 60.f;
    double fixedAccumulator_ = 0.0;
    std::uint64_t nextObjectSeq_ = 1;
    std::uint64_t nextComponentSeq_ = 1;
    int buildDepth_ = 0;
    class SubtreeWalk;
    std::deque<std::vector<GameObject*>> subtreeLists_; // SubtreeWalk's scratch, one per nesting depth
    std::size_t subtreeDepth_ = 0;
    std::uint32_t buildScene_ = 0;
    bool inFrame_ = false;
    bool quitRequested_ = false;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    DispatchList dispatch_[HookCount];
    std::vector<Ref<Component>> startQueue_;
    std::vector<std::vector<Component*>> registry_;
    std::vector<Ref<GameObject>> moved_;
    std::uint64_t movedPass_ = 1;              // goes up at each take of the moved objects
    std::vector<Ref<Component>> startWaiting_; // scratch of the start pass
    std::size_t watchedCount_ = 0;
    std::vector<DelayedDestroy> delayedDestroys_;

    std::unordered_map<std::string, SceneBuilder> sceneBuilders_;
    std::vector<std::string> sceneOrder_;
    std::vector<SceneInfo> scenes_;
    std::uint32_t nextSceneId_ = 2; // 1 holds the objects that survive loads
    std::string activeScene_;
    std::vector<PendingLoad> pendingLoads_;

    std::unique_ptr<KeyValueStore> store_;
    std::unique_ptr<Random> random_;
    std::unique_ptr<Invoker> invoker_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unordered_map<std::type_index, Subsystem*> systemIndex_;
    std::vector<std::unique_ptr<Subsystem>> systems_;    // sorted by order()
    std::vector<std::unique_ptr<Subsystem>> newSystems_; // made since the last adoption
    int systemPassDepth_ = 0;
};

} // namespace eng
