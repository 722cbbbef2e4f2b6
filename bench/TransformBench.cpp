// World poses read from the transform cache next to a bare loop that builds them from the root on each read
// (what every read used to cost). Run: build/release/bench/quellary_bench --benchmark_filter=Transform
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"

#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>

#include <memory>
#include <vector>

namespace {

constexpr int kChains = 100;
constexpr int kDepth = 8; // a rig's depth: root, body, spine, arm, hand, weapon, muzzle, flash

struct Local {
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 scale;
};

// 100 chains of 8 objects, each a little offset and turned from its parent.
struct Rigs {
    std::unique_ptr<eng::World> world;
    std::vector<eng::GameObject*> roots;
    std::vector<eng::Transform*> leaves;
    std::vector<std::vector<Local>> locals; // the same chains as plain data, root first

    Rigs() {
        eng::Log::get().setStderr(false);
        world = std::make_unique<eng::World>();
        for (int c = 0; c < kChains; ++c) {
            eng::GameObject* parent = nullptr;
            std::vector<Local> chain;
            for (int d = 0; d < kDepth; ++d) {
                eng::GameObject& o = world->createObject("Part", parent);
                o.transform().setLocalPosition({0.1f * static_cast<float>(c), 0.3f, 0.2f});
                o.transform().setLocalEulerAngles({5.f, 10.f * static_cast<float>(d), 0.f});
                chain.push_back({o.transform().localPosition(), o.transform().localRotation(),
                                 o.transform().localScale()});
                if (!parent) {
                    roots.push_back(&o);
                }
                parent = &o;
            }
            leaves.push_back(&parent->transform());
            locals.push_back(std::move(chain));
        }
    }
};

Rigs& rigs() {
    static Rigs r;
    return r;
}

// A leaf's position, rotation and matrix, as the physics sync and the aim code read them each frame.
void BM_TransformReadLeaves(benchmark::State& state) {
    Rigs& r = rigs();
    float sum = 0.f;
    for (auto _ : state) {
        for (eng::Transform* t : r.leaves) {
            sum += t->position().x + t->rotation().w + t->localToWorld()[0][0];
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * kChains);
}
BENCHMARK(BM_TransformReadLeaves)->Unit(benchmark::kMicrosecond);

// Baseline: the same three reads built from the root each time, in a bare loop over plain data.
void BM_TransformReadLeavesFromRoot(benchmark::State& state) {
    Rigs& r = rigs();
    float sum = 0.f;
    for (auto _ : state) {
        for (const std::vector<Local>& chain : r.locals) {
            for (int read = 0; read < 3; ++read) {
                glm::mat4 m(1.f);
                glm::quat q(1.f, 0.f, 0.f, 0.f);
                for (const Local& l : chain) {
                    m = m * (glm::translate(glm::mat4(1.f), l.position) * glm::mat4_cast(l.rotation) *
                             glm::scale(glm::mat4(1.f), l.scale));
                    q = q * l.rotation;
                }
                sum += read == 0 ? m[3][0] : read == 1 ? q.w : m[0][0];
            }
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * kChains);
}
BENCHMARK(BM_TransformReadLeavesFromRoot)->Unit(benchmark::kMicrosecond);

// Every root moved, then every leaf read: the marking stops at what is stale already, and a read rebuilds
// its chain once.
void BM_TransformMoveAndRead(benchmark::State& state) {
    Rigs& r = rigs();
    float sum = 0.f;
    float x = 0.f;
    for (auto _ : state) {
        x += 0.001f;
        for (eng::GameObject* root : r.roots) {
            root->transform().setLocalPosition({x, 0.3f, 0.2f});
            root->transform().setLocalPosition({x, 0.31f, 0.2f});
        }
        for (eng::Transform* t : r.leaves) {
            sum += t->position().x + t->rotation().w + t->localToWorld()[0][0];
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * kChains);
}
BENCHMARK(BM_TransformMoveAndRead)->Unit(benchmark::kMicrosecond);

} // namespace
