/*
 * Owns the objects of one running world and drives their life from creation through activation,
 * per-frame callbacks and scene loads to destruction. frame() runs its phases in a fixed order and
 * leaves destruction and scene loads to the end, so callbacks can use plain pointers meanwhile.
 * refreshSubtree() brings active flags up to date and then runs the awake, enable and disable
 * steps; while a build is open these are held back. destroy() marks and queues, and
 * flushDestroys() runs the steps, cuts links and frees. Dispatch lists and class registries share
 * one order, set by dispatchBefore().
 */
#include "platform/core/World.h"

#include "platform/log/Log.h"
#include "platform/math/Random.h"
#include "platform/store/KeyValueStore.h"
#include "platform/time/Invoker.h"
#include "platform/time/RoutineScheduler.h"

#include <algorithm>

namespace eng {

namespace {

// Live worlds, oldest first; the newest is current whatever order they end in.
std::vector<World*>& liveWorlds() {
    static std::vector<World*> worlds;
    return worlds;
}
// Scene id 0 means no scene; id 1 is reserved for objects that outlive scene loads.
constexpr std::uint32_t kSurvivorScene = 1;
const std::string kSurvivorSceneName = "DontDestroyOnLoad";
const std::string kNoScene;

std::vector<std::function<void()>>& staticResets() {
    // Built on first use, so onReset() works from static initialisers of other files whatever
    // order they run in.
    static std::vector<std::function<void()>> resets;
    return resets;
}

// Pre-order list of a subtree; the walk order of activation and destruction.
void collectSubtree(GameObject& root, std::vector<GameObject*>& out) {
    // Parents come before their children. refreshDying() and refreshSubtree() rely on this, as
    // each object there reads the flag its parent has just received.
    out.push_back(&root);
    for (GameObject* c : root.children()) {
        collectSubtree(*c, out);
    }
}

} // namespace

// A subtree's pre-order list in the world's kept scratch. Walks nest (a step below shows, hides or destroys
// another part and walks it), so each depth has its own list; a deque keeps the outer ones in place.
class World::SubtreeWalk {
public:
    SubtreeWalk(World& world, GameObject& root) : world_(world) {
        if (world.subtreeLists_.size() <= world.subtreeDepth_) {
            world.subtreeLists_.emplace_back();
        }
        // An outer walk holds list 0 while a nested one takes list 1. Walks must end in reverse
        // order of their start, which scoped locals ensure.
        list_ = &world.subtreeLists_[world.subtreeDepth_++];
        list_->clear();
        collectSubtree(root, *list_);
    }
    ~SubtreeWalk() { --world_.subtreeDepth_; }
    SubtreeWalk(const SubtreeWalk&) = delete;
    SubtreeWalk& operator=(const SubtreeWalk&) = delete;
    std::vector<GameObject*>& list() { return *list_; }

private:
    World& world_;
    std::vector<GameObject*>* list_ = nullptr;
};

void Statics::onReset(std::function<void()> fn) {
    staticResets().push_back(std::move(fn));
}

void Statics::resetAll() {
    // Registrations are kept, so they run again for each later world. A reset must not call
    // onReset() itself: the list could grow while it is being walked.
    for (auto& fn : staticResets()) {
        fn();
    }
}

World* World::current() {
    return liveWorlds().empty() ? nullptr : liveWorlds().back();
}

World::World()
    : store_(std::make_unique<KeyValueStore>()), random_(std::make_unique<Random>()),
      invoker_(std::make_unique<Invoker>(time_)), routines_(std::make_unique<RoutineScheduler>(time_)) {
    // Listed before the resets run, so one that asks for current() gets the new world.
    liveWorlds().push_back(this);
    Statics::resetAll();
}

World::~World() {
    // Destroy steps may make objects (a lazily made manager): end those too, within reason.
    for (int round = 0; !objects_.empty(); ++round) {
        if (round == 100) {
            logErrorF("World: destroy steps keep making objects; {} left without their destroy steps",
                      objects_.size());
            break;
        }
        std::vector<GameObject*> roots;
        for (auto& o : objects_) {
            if (!o->parent_) {
                roots.push_back(o.get());
            }
        }
        for (GameObject* r : roots) {
            destroy(*r);
        }
        flushDestroys();
    }
    // Kept until now because the destroy steps above still notify systems and cancel invokes and
    // routines.
    systems_.clear();
    newSystems_.clear();
    systemIndex_.clear();
    routines_.reset();
    invoker_.reset();
    std::erase(liveWorlds(), this);
}

// ---------------------------------------------------------------- objects

GameObject& World::createObject(std::string name, GameObject* parent) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& obj = *owned;
    obj.seq_ = nextObjectSeq_++;
    objects_.push_back(std::move(owned));
    if (parent) {
        // Linked by hand, without Transform::setParent(): a new transform has an identity local
        // pose and starts out stale, so there is nothing to convert.
        obj.parent_ = parent;
        obj.scene_ = parent->scene_;
        obj.dying_ = parent->dying_; // made under an object on its way out: goes with it
        parent->children_.push_back(&obj);
    } else if (buildDepth_ > 0 && buildScene_ != 0) {
        obj.scene_ = buildScene_;
    } else {
        for (const SceneInfo& s : scenes_) {
            if (s.name == activeScene_) {
                obj.scene_ = s.id;
            }
        }
    }
    refreshSubtree(obj);
    return obj;
}

// Destroying an object ends its subtree too, but not here: the dying flags change now, so look-ups
// skip it at once, while steps and freeing wait for flushDestroys(). A second call does nothing.
void World::destroy(GameObject& obj) {
    if (obj.destroyQueued_ || obj.gone_) {
        return;
    }
    obj.destroyQueued_ = true;
    refreshDying(obj);
    destroyQueue_.push_back(&obj);
}

void World::destroy(Component& c) {
    if (c.destroyQueued_ || c.freed_) {
        return;
    }
    c.destroyQueued_ = true;
    c.dying_ = true;
    componentDestroyQueue_.push_back(&c);
}

void World::refreshDying(GameObject& root) {
    SubtreeWalk walk(*this, root);
    std::vector<GameObject*>& subtree = walk.list();
    for (GameObject* o : subtree) {
        // Worked out afresh and not just set, because Transform::setParent() may move a child out
        // from under a dying parent, and it then lives on unless it was queued itself.
        o->dying_ = o->destroyQueued_ || (o->parent_ && o->parent_->dying_);
        for (auto& c : o->components_) {
            c->dying_ = c->destroyQueued_ || o->dying_;
        }
    }
}

void World::destroy(GameObject& obj, float delay) {
    if (delay <= 0.f) {
        destroy(obj);
        return;
    }
    // The weak handle lets the object end earlier by other means. A delay of 2 asked at time 5
    // comes due in the first endOfFrame() at time 7 or later; until then this call leaves the
    // object unmarked.
    delayedDestroys_.push_back({Ref<GameObject>(&obj), time_.time() + static_cast<double>(delay)});
}

void World::markSurvivesLoads(GameObject& obj) {
    GameObject* root = &obj;
    while (root->parent_) {
        root = root->parent_;
    }
    if (root != &obj) {
        logWarningF("World: '{}' is not a root object; its root '{}' survives loads instead", obj.name_,
                    root->name_);
    }
    std::vector<GameObject*> subtree;
    collectSubtree(*root, subtree);
    for (GameObject* o : subtree) {
        o->scene_ = kSurvivorScene;
    }
    root->survivesLoads_ = true;
}

std::uint32_t World::currentSceneId() const {
    if (buildDepth_ > 0 && buildScene_ != 0) {
        return buildScene_;
    }
    for (const SceneInfo& s : scenes_) {
        if (s.name == activeScene_) {
            return s.id;
        }
    }
    return 0;
}

GameObject& World::buildTemplate(const Template& tmpl, GameObject* parent, const glm::vec3* position,
                                 const glm::quat* rotation) {
    std::uint32_t savedScene = buildScene_;
    buildScene_ = parent ? parent->scene_ : currentSceneId();
    // While the depth is above zero refreshSubtree() and refreshComponent() return at once, so
    // awake() runs after the parent, position and rotation below are in place.
    ++buildDepth_;
    GameObject& root = tmpl(*this);
    if (parent) {
        // False keeps the template's local pose under the new parent; the world position and
        // rotation, where given, then override it.
        root.transform().setParent(&parent->transform(), false);
    }
    if (position) {
        root.transform().setPosition(*position);
    }
    if (rotation) {
        root.transform().setRotation(*rotation);
    }
    --buildDepth_;
    buildScene_ = savedScene;
    refreshSubtree(root);
    return root;
}

GameObject& World::instantiate(const Template& tmpl, GameObject* parent) {
    return buildTemplate(tmpl, parent, nullptr, nullptr);
}

GameObject& World::instantiate(const Template& tmpl, glm::vec3 position, glm::quat rotation,
                               GameObject* parent) {
    return buildTemplate(tmpl, parent, &position, &rotation);
}

GameObject& World::cloneTree(const GameObject& src, GameObject* parent) {
    GameObject& copy = createObject(src.name_, parent);
    copy.tag_ = src.tag_;
    copy.layer_ = src.layer_;
    copy.activeSelf_ = src.activeSelf_;
    copy.transform_.localPosition_ = src.transform_.localPosition_;
    copy.transform_.localRotation_ = src.transform_.localRotation_;
    copy.transform_.localScale_ = src.transform_.localScale_;
    copy.transform_.markStale();
    for (auto& c : src.components_) {
        if (c->dying_) {
            continue;
        }
        std::unique_ptr<Component> cc = c->cloneComponent();
        if (!cc) {
            logErrorF("World: component {} of '{}' cannot be copied; the clone goes without it",
                      c->getClass().name(), src.name_);
            continue;
        }
        copy.attach(std::move(cc));
    }
    for (GameObject* child : src.children_) {
        cloneTree(*child, &copy);
    }
    return copy;
}

GameObject& World::clone(const GameObject& original, GameObject* parent) {
    std::uint32_t savedScene = buildScene_;
    buildScene_ = parent ? parent->scene_ : currentSceneId();
    ++buildDepth_;
    GameObject& copy = cloneTree(original, parent);
    copy.name_ += "(Clone)";
    if (!parent) {
        // Without a parent the copy takes the original's world position and rotation. An original
        // at local x = 3 below an unrotated, unscaled parent at x = 10 is cloned to x = 13; with a
        // parent given, the clone keeps local x = 3.
        copy.transform_.localPosition_ = original.transform_.position();
        copy.transform_.localRotation_ = original.transform_.rotation();
        copy.transform_.markStale();
    }
    --buildDepth_;
    buildScene_ = savedScene;
    refreshSubtree(copy);
    return copy;
}

// ---------------------------------------------------------------- look-ups

GameObject* World::find(std::string_view nameOrPath) const {
    if (!nameOrPath.empty() && nameOrPath.front() == '/') {
        nameOrPath.remove_prefix(1);
    }
    // A plain name matches at any depth; with a slash the first part must name a root.
    // "/Canvas/Panel" becomes "Canvas/Panel", split into the root Canvas and the rest, Panel.
    std::size_t slash = nameOrPath.find('/');
    std::string_view first = nameOrPath.substr(0, slash);
    for (auto& o : objects_) {
        if (!o->activeInHierarchy_ || o->dying_ || o->name_ != first) {
            continue;
        }
        if (slash == std::string_view::npos) {
            return o.get();
        }
        if (o->parent_) {
            continue;
        }
        // Transform::find() also returns inactive objects, hence the check after it. If it fails,
        // the loop goes on to another root of the same name.
        Transform* t = o->transform_.find(nameOrPath.substr(slash + 1));
        if (t && t->gameObject().activeInHierarchy_) {
            return &t->gameObject();
        }
    }
    return nullptr;
}

GameObject* World::findWithTag(std::string_view tag) const {
    for (auto& o : objects_) {
        if (o->activeInHierarchy_ && !o->dying_ && o->tag_ == tag) {
            return o.get();
        }
    }
    return nullptr;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_) {
        if (o->activeInHierarchy_ && !o->dying_ && o->tag_ == tag) {
            out.push_back(o.get());
        }
    }
    return out;
}

std::size_t World::activeObjectCount() const {
    return static_cast<std::size_t>(std::count_if(
        objects_.begin(), objects_.end(), [](auto& o) { return o->activeInHierarchy_ && !o->dying_; }));
}

const std::vector<Component*>& World::registry(const ClassInfo& cls) const {
    // Handed out for a class that has no registry slot yet. Otherwise the caller sees the world's
    // own list, which changes as components are registered or released.
    static const std::vector<Component*> empty;
    return cls.id() < registry_.size() ? registry_[cls.id()] : empty;
}

// ---------------------------------------------------------------- life cycle

void World::registerComponent(Component& c) {
    c.seq_ = nextComponentSeq_++;
    const ClassInfo& cls = c.getClass();
    const HookSet& h = cls.hooks();
    // Must follow the order of the Hook values, since the index selects dispatch_[i].
    const bool hooks[HookCount] = {h.update, h.lateUpdate, h.fixedUpdate, h.onGUI};
    for (int i = 0; i < HookCount; ++i) {
        if (hooks[i]) {
            // A pass may be walking items right now; runDispatch() merges pending before its next
            // walk.
            dispatch_[i].pending.push_back(&c);
        }
    }
    if (registry_.size() < ClassInfo::classCount()) {
        registry_.resize(ClassInfo::classCount());
    }
    // Kept in object creation order, then component order, like the dispatch lists.
    for (const ClassInfo* k : cls.lineage()) {
        // Entered under its own class and each base, so a look-up by base class finds it. The
        // owner must be set by now: dispatchBefore() reads the owner's sequence number.
        auto& reg = registry_[k->id()];
        reg.insert(std::upper_bound(reg.begin(), reg.end(), &c, dispatchBefore), &c);
    }
}

void World::refreshSubtree(GameObject& root) {
    if (buildDepth_ > 0) {
        return;
    }
    SubtreeWalk walk(*this, root);
    std::vector<GameObject*>& subtree = walk.list();
    // Flags first, then the steps: a step that shows or hides something nested re-runs this for that part,
    // and the per-component checks below see the latest flags.
    for (GameObject* o : subtree) {
        bool parentActive = o->parent_ ? o->parent_->activeInHierarchy_ : true;
        o->activeInHierarchy_ = o->activeSelf_ && parentActive;
    }
    for (GameObject* o : subtree) {
        if (!o->activeInHierarchy_) {
            deactivateRoutines(*o);
        }
        // Components added during a step get their own refresh when attached.
        const std::size_t n = o->components_.size();
        for (std::size_t i = 0; i < n && i < o->components_.size(); ++i) {
            refreshComponent(*o->components_[i]);
        }
    }
}

void World::refreshComponent(Component& c) {
    if (buildDepth_ > 0 || c.freed_) {
        return;
    }
    GameObject& o = *c.owner_;
    // Awake runs once, the first time the object is active, whether or not the component is
    // enabled. The flag is set before the call so that a nested refresh out of awake() does not
    // call it again.
    if (o.activeInHierarchy_ && !c.awoken_ && !c.dying_) {
        c.awoken_ = true;
        c.awake();
    }
    // Evaluated after awake(), which may have disabled the component or hidden its object.
    const bool want = c.enabled_ && o.activeInHierarchy_ && !c.dying_ && c.awoken_;
    if (want == c.live_) {
        return;
    }
    // Recorded before the step: a step that triggers another refresh then compares with the new
    // state, and enable and disable calls stay paired.
    c.live_ = want;
    if (want) {
        c.onEnable();
        queueStart(c);
    } else {
        c.onDisable();
    }
}

void World::deactivateRoutines(GameObject& obj) {
    for (auto& c : obj.components_) {
        routines_->stopAll(*c);
    }
}

void World::queueStart(Component& c) {
    if (c.started_ || c.startQueued_) {
        return;
    }
    // Neither this method nor runStarts() clears the mark, so toggling a component before its
    // start does not queue it twice; runStarts() keeps the one entry until the component is live.
    c.startQueued_ = true;
    startQueue_.push_back(Ref<Component>(&c));
}

// ---------------------------------------------------------------- frame

void World::frame() {
    frame(frameDelta_);
}

// Starts come after the fixed steps and before update, so a component enabled during a fixed step
// starts in the same frame, ahead of its first update. One created in update() starts next frame.
// endOfFrame() comes last, when no callback pass is walking a list.
void World::frame(float realDelta) {
    inFrame_ = true;
    time_.beginFrame(realDelta);
    forEachSystem([&](Subsystem& s) { s.beginFrame(); });
    runFixedSteps();
    runStarts();
    runDispatch(HookUpdate);
    invoker_->runDue();
    routines_->resumeDue();
    forEachSystem([&](Subsystem& s) { s.tweenStep(); });
    forEachSystem([&](Subsystem& s) { s.afterUpdate(); });
    runDispatch(HookLate);
    runDispatch(HookGUI);
    forEachSystem([&](Subsystem& s) { s.servicePump(); });
    endOfFrame();
    inFrame_ = false;
}

void World::step(double seconds) {
    // The margin keeps rounding from adding a frame: with frames of 0.25 s, 1 second gives four.
    // Zero seconds runs none.
    const double end = time_.unscaledTime() + seconds - 1e-9;
    while (time_.unscaledTime() < end && !quitRequested_) {
        frame();
    }
}

void World::stepFrames(int frames) {
    for (int i = 0; i < frames && !quitRequested_; ++i) {
        frame();
    }
}

void World::runFixedSteps() {
    const double fixed = time_.fixedDeltaTime();
    // Time left over is carried to the next frame. With 0.02 s steps a 0.05 s frame runs two and
    // leaves 0.01; the next such frame starts from 0.06 and runs three. The step length has to be
    // above zero for the loop to end.
    fixedAccumulator_ += static_cast<double>(time_.deltaTime());
    // A small tolerance keeps 0.02 s steps from drifting a frame late through rounding.
    while (fixedAccumulator_ + 1e-7 >= fixed) {
        fixedAccumulator_ -= fixed;
        time_.beginFixedStep(time_.fixedTime() + fixed);
        runDispatch(HookFixed);
        forEachSystem([&](Subsystem& s) { s.fixedStep(static_cast<float>(fixed)); });
        time_.endFixedStep();
    }
}

void World::runStarts() {
    // The waiting list and the queue trade their storage, so a frame with nothing new allocates nothing.
    std::vector<Ref<Component>>& waiting = startWaiting_;
    waiting.clear();
    // The queue may grow while starts run (a start that adds components): those start in this pass too.
    for (std::size_t i = 0; i < startQueue_.size(); ++i) {
        Ref<Component> ref = startQueue_[i];
        Component* c = ref.get();
        if (!c || c->started_ || c->dying_) {
            continue;
        }
        // Enabled once but not live now: kept for a later frame, as queueStart() will not enter it
        // again.
        if (!c->live_) {
            waiting.push_back(std::move(ref));
            continue;
        }
        c->started_ = true;
        c->start();
    }
    startQueue_.swap(waiting);
    waiting.clear();
}

bool World::dispatchBefore(const Component* a, const Component* b) {
    // Object 3 with component 9 comes before object 4 with component 5. A component added late to
    // an old object thus still runs ahead of newer objects' components.
    const auto ka = a->owner_->seq_;
    const auto kb = b->owner_->seq_;
    return ka != kb ? ka < kb : a->seq_ < b->seq_;
}

void World::mergePending(DispatchList& list) {
    if (list.pending.empty()) {
        return;
    }
    // items is sorted already, so just the newcomers are sorted and then merged in: items 1, 4 and
    // pending 3, 2 give 1, 2, 3, 4.
    std::sort(list.pending.begin(), list.pending.end(), dispatchBefore);
    std::vector<Component*> merged;
    merged.reserve(list.items.size() + list.pending.size());
    std::merge(list.items.begin(), list.items.end(), list.pending.begin(), list.pending.end(),
               std::back_inserter(merged), dispatchBefore);
    list.items = std::move(merged);
    list.pending.clear();
}

void World::runDispatch(Hook hook) {
    DispatchList& list = dispatch_[hook];
    mergePending(list);
    // New components land in `pending` and wait for the next pass, so the list is stable here.
    const std::size_t n = list.items.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = list.items[i];
        // Checked at its turn, not up front: a component switched off by an earlier one in this
        // pass is skipped. destroy() merely queues, so the pointers stay valid during the walk.
        if (!c->live_ || !c->started_) {
            continue;
        }
        switch (hook) {
        case HookUpdate:
            c->update();
            break;
        case HookLate:
            c->lateUpdate();
            break;
        case HookFixed:
            c->fixedUpdate();
            break;
        case HookGUI:
            c->onGUI();
            break;
        case HookCount:
            break;
        }
    }
}

void World::endOfFrame() {
    for (auto& d : delayedDestroys_) {
        if (d.target && time_.time() >= d.due) {
            destroy(*d.target);
            // Emptying the handle marks the entry as done; the erase below drops it together with
            // entries whose object ended earlier.
            d.target.reset();
        }
    }
    std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return !d.target; });
    flushDestroys();
    // Loads follow the flush, so objects destroyed in this frame are gone before a new scene is
    // built.
    applySceneLoads();
}

void World::flushDestroys() {
    // Steps may destroy more objects or components. Those go into the emptied queues and are
    // handled in another round.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        std::vector<GameObject*> objs = std::move(destroyQueue_);
        destroyQueue_.clear();
        std::vector<Component*> comps = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();

        std::vector<Component*> freed;
        std::vector<GameObject*> gone;
        for (Component* c : comps) {
            if (c->freed_ || c->owner_->dying_) {
                continue; // goes with its object
            }
            if (c->live_) {
                c->live_ = false;
                c->onDisable();
            }
            if (c->awoken_) {
                c->onDestroy();
            }
            freed.push_back(c);
        }
        for (GameObject* o : objs) {
            destroySubtree(*o, freed, gone);
        }
        // Released after the steps of this round have run, so a step can still reach other
        // components that are going too.
        releaseComponents(freed);
        for (GameObject* o : gone) {
            detachFromLiving(*o);
        }
        for (GameObject* o : gone) {
            // The count must match the watched objects still present, as markMoved() skips its
            // work at zero.
            if (o->watched_) {
                --watchedCount_;
            }
            // Empties the handles to the object and makes destroyed() true, which the erase below
            // selects by.
            o->kill();
        }
        std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->destroyed(); });
    }
}

// Links between what goes and what stays are cut before anything is freed: a child made or moved under a
// dying object during its steps, or a dying child moved under a living one.
void World::detachFromLiving(GameObject& o) {
    // The parent stays, so its child list must lose this pointer before the object is freed.
    if (o.parent_ && !o.parent_->gone_) {
        std::erase(o.parent_->children_, &o);
        o.parent_ = nullptr;
        o.transform_.markStale();
    }
    std::vector<GameObject*> orphans;
    for (GameObject* ch : o.children_) {
        if (!ch->gone_) {
            orphans.push_back(ch);
        }
    }
    for (GameObject* ch : orphans) {
        std::erase(o.children_, ch);
        ch->parent_ = nullptr;
        ch->transform_.markStale();
        // It joined a dying object, so it goes as well, in the next round of flushDestroys().
        destroy(*ch);
    }
}

// Tells the components below `root` that do not go of their own accord; returns whether any was told, since
// one may have moved its object out of the subtree.
bool World::warnAncestorDestroyed(GameObject& root, const std::vector<GameObject*>& subtree) {
    std::vector<Ref<Component>> told;
    for (GameObject* o : subtree) {
        if (o == &root || o->gone_ || o->destroyQueued_) {
            continue;
        }
        for (auto& c : o->components_) {
            if (!c->freed_ && c->awoken_) {
                told.emplace_back(c.get());
            }
        }
    }
    for (const Ref<Component>& c : told) {
        if (c) {
            c->onAncestorDestroyed();
        }
    }
    return !told.empty();
}

void World::destroySubtree(GameObject& root, std::vector<Component*>& freed, std::vector<GameObject*>& gone) {
    // An object queued together with its ancestor may have gone with it already.
    if (root.gone_) {
        return;
    }
    SubtreeWalk walk(*this, root);
    std::vector<GameObject*>& subtree = walk.list();
    if (warnAncestorDestroyed(root, subtree)) {
        // Reads the tree anew, so objects moved out by a warned component are spared.
        subtree.clear();
        collectSubtree(root, subtree);
    }
    std::erase_if(subtree, [](const GameObject* o) { return o->gone_; });
    // Two passes: the whole subtree is switched off first, so when onDestroy() runs the components
    // around it have already had onDisable().
    for (GameObject* o : subtree) {
        o->gone_ = true;
        o->dying_ = true;
        o->activeInHierarchy_ = false;
        for (auto& c : o->components_) {
            c->dying_ = true;
            if (c->live_ && !c->freed_) {
                c->live_ = false;
                c->onDisable();
            }
        }
    }
    for (GameObject* o : subtree) {
        // By index, with the size read each time, as onDestroy() may add a component and move the
        // list's storage.
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c->freed_) {
                continue; // destroyed on its own earlier, steps already run
            }
            if (c->awoken_) {
                c->onDestroy();
            }
            freed.push_back(c);
        }
    }
    forEachSystem([&](Subsystem& s) {
        for (GameObject* o : subtree) {
            s.objectDestroyed(*o);
        }
    });
    gone.insert(gone.end(), subtree.begin(), subtree.end());
}

void World::releaseComponents(const std::vector<Component*>& freed) {
    if (freed.empty()) {
        return;
    }
    // Marked as a group first, so that each list below is swept once by flag and not once per
    // component.
    for (Component* c : freed) {
        c->freed_ = true;
        invoker_->cancel(*c);
        routines_->stopAll(*c);
    }
    auto isFreed = [](const Component* c) { return c->freed_; };
    for (auto& list : dispatch_) {
        std::erase_if(list.items, isFreed);
        std::erase_if(list.pending, isFreed);
    }
    // Only the registries of the freed components' classes and bases are touched.
    std::vector<std::uint32_t> classes;
    for (Component* c : freed) {
        for (const ClassInfo* k : c->getClass().lineage()) {
            classes.push_back(k->id());
        }
    }
    // Without duplicates each registry is swept once: fifty freed components of one class share a
    // single pass.
    std::sort(classes.begin(), classes.end());
    classes.erase(std::unique(classes.begin(), classes.end()), classes.end());
    for (std::uint32_t id : classes) {
        std::erase_if(registry_[id], isFreed);
    }
    // Components destroyed on their own leave their object's list now; the rest go with their object.
    for (Component* c : freed) {
        GameObject* o = c->owner_;
        if (o->dying_) {
            continue;
        }
        std::erase_if(o->components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
}

// ---------------------------------------------------------------- scenes

void World::registerScene(std::string name, SceneBuilder builder) {
    if (!sceneBuilders_.contains(name)) {
        sceneOrder_.push_back(name);
    }
    sceneBuilders_[std::move(name)] = std::move(builder);
}

bool World::hasScene(std::string_view name) const {
    return sceneBuilders_.contains(std::string(name));
}

void World::loadScene(std::string_view name, LoadMode mode) {
    if (!hasScene(name)) {
        logErrorF("World: scene '{}' is not registered; load ignored", name);
        return;
    }
    pendingLoads_.push_back({std::string(name), mode, false});
}

void World::unloadScene(std::string_view name) {
    // Looks at scenes loaded by now; a load still pending does not count.
    if (!isSceneLoaded(name)) {
        logErrorF("World: scene '{}' is not loaded; unload ignored", name);
        return;
    }
    pendingLoads_.push_back({std::string(name), LoadMode::Additive, true});
}

void World::loadSceneNow(std::string_view name, LoadMode mode) {
    if (!hasScene(name)) {
        logErrorF("World: scene '{}' is not registered; load ignored", name);
        return;
    }
    if (inFrame_) {
        // Inside a frame the caller may be among the objects the load ends: wait for the end of the frame.
        logWarningF(
            "World: scene '{}' asked to load at once inside a frame; it loads at the end of the frame", name);
        pendingLoads_.push_back({std::string(name), mode, false});
        return;
    }
    loadSceneInternal(std::string(name), mode);
}

std::vector<std::string> World::loadedScenes() const {
    std::vector<std::string> out;
    for (const SceneInfo& s : scenes_) {
        out.push_back(s.name);
    }
    return out;
}

bool World::isSceneLoaded(std::string_view name) const {
    return std::any_of(scenes_.begin(), scenes_.end(), [&](const SceneInfo& s) { return s.name == name; });
}

const std::string& World::sceneNameOf(std::uint32_t id) const {
    if (id == kSurvivorScene) {
        return kSurvivorSceneName;
    }
    for (const SceneInfo& s : scenes_) {
        if (s.id == id) {
            return s.name;
        }
    }
    return kNoScene;
}

void World::applySceneLoads() {
    // Taken out first: loads requested by builders or steps below stay queued for the next frame's
    // end.
    std::vector<PendingLoad> loads = std::move(pendingLoads_);
    pendingLoads_.clear();
    for (const PendingLoad& p : loads) {
        if (p.unload) {
            unloadSceneInternal(p.name);
        } else {
            loadSceneInternal(p.name, p.mode);
        }
    }
}

void World::destroySceneObjects(std::uint32_t sceneId, bool everyScene) {
    for (auto& o : objects_) {
        if (o->parent_ || o->survivesLoads_ || o->scene_ == kSurvivorScene) {
            continue;
        }
        if (everyScene || o->scene_ == sceneId) {
            destroy(*o);
        }
    }
    flushDestroys();
}

void World::loadSceneInternal(const std::string& name, LoadMode mode) {
    if (mode == LoadMode::Single) {
        destroySceneObjects(0, true);
        scenes_.clear();
        activeScene_ = name;
    }
    // A fresh id per load keeps the objects apart when one scene is loaded twice.
    std::uint32_t id = nextSceneId_++;
    scenes_.push_back({id, name});
    if (activeScene_.empty()) {
        activeScene_ = name;
    }
    std::uint32_t savedScene = buildScene_;
    buildScene_ = id;
    ++buildDepth_;
    sceneBuilders_.at(name)(*this);
    --buildDepth_;
    buildScene_ = savedScene;
    // Collected before the steps run, as awake() may create objects and grow objects_.
    std::vector<GameObject*> roots;
    for (auto& o : objects_) {
        if (o->scene_ == id && !o->parent_) {
            roots.push_back(o.get());
        }
    }
    for (GameObject* r : roots) {
        if (!r->destroyed()) {
            refreshSubtree(*r);
        }
    }
    if (mode == LoadMode::Single) {
        time_.markLevelLoaded();
    }
    forEachSystem([&](Subsystem& s) { s.sceneLoaded(name.c_str()); });
}

void World::unloadSceneInternal(const std::string& name) {
    auto it =
        std::find_if(scenes_.begin(), scenes_.end(), [&](const SceneInfo& s) { return s.name == name; });
    if (it == scenes_.end()) {
        return;
    }
    std::uint32_t id = it->id;
    // The scene's entry is removed after its objects, so sceneNameOf() still knows the scene
    // during their destroy steps.
    destroySceneObjects(id, false);
    std::erase_if(scenes_, [id](const SceneInfo& s) { return s.id == id; });
}

// ---------------------------------------------------------------- subsystems, transforms, application

void World::addSystem(std::type_index type, std::unique_ptr<Subsystem> sys) {
    systemIndex_[type] = sys.get();
    newSystems_.push_back(std::move(sys));
}

void World::adoptNewSystems() {
    // A system made while the systems run (a callback that builds the first component of a new kind) joins
    // once no pass is walking the list.
    if (systemPassDepth_ > 0) {
        return;
    }
    for (auto& sys : newSystems_) {
        // Equal orders keep their order of arrival: a new 10 goes behind the 10s already there.
        auto pos = std::upper_bound(systems_.begin(), systems_.end(), sys,
                                    [](const auto& a, const auto& b) { return a->order() < b->order(); });
        systems_.insert(pos, std::move(sys));
    }
    newSystems_.clear();
}

void World::watchTransform(GameObject& obj) {
    if (obj.watched_) {
        return;
    }
    obj.watched_ = true;
    ++watchedCount_;
    // An ancestor marked in this pass walked its subtree before this one was watched: the next move of it
    // walks again.
    for (GameObject* o = &obj; o; o = o->parent_) {
        o->markedPass_ = 0;
    }
}

void World::markMoved(GameObject& obj) {
    if (watchedCount_ == 0) {
        return;
    }
    markMovedTree(obj);
}

// A walk without allocation: transform writes are frequent. A subtree walked since the last take is not
// walked again (a newly watched object clears the stamps on its way up).
void World::markMovedTree(GameObject& obj) {
    if (obj.markedPass_ == movedPass_) {
        return;
    }
    obj.markedPass_ = movedPass_;
    // The flag keeps an object from being listed twice when a fresh watch makes the walk run
    // again.
    if (obj.watched_ && !obj.inDirtyList_) {
        obj.inDirtyList_ = true;
        moved_.push_back(Ref<GameObject>(&obj));
    }
    for (GameObject* c : obj.children_) {
        markMovedTree(*c);
    }
}

void World::takeMovedObjects(std::vector<Ref<GameObject>>& out) {
    out.clear();
    out.swap(moved_);
    // Raising the pass number outdates the stamps at once, so no walk is needed to clear them.
    ++movedPass_;
    for (auto& r : out) {
        if (r) {
            r->inDirtyList_ = false;
        }
    }
}

void World::quit() {
    if (quitRequested_) {
        return;
    }
    // Set before the callbacks, so a quit() from inside one returns at once. The store is saved
    // after them and so includes what they wrote to it.
    quitRequested_ = true;
    forEachLive([](Component& c) { c.onApplicationQuit(); });
    store_->save();
}

void World::setFocus(bool focused) {
    forEachLive([focused](Component& c) { c.onApplicationFocus(focused); });
}

void World::setPaused(bool paused) {
    forEachLive([paused](Component& c) { c.onApplicationPause(paused); });
}

} // namespace eng
