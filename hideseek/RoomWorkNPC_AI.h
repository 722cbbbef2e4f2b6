#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/time/Routine.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace eng {
class Animator;
class AudioSource;
class Collider;
class Image;
class NavAgent;
class OffscreenMarker;
class Random;
} // namespace eng

class RoomWorkNPC_AI;

// One HUD slot of a room NPC: its face, and the cross drawn over it once the NPC is dead.
struct NpcIcon {
    eng::Ref<eng::Image> icon;
    eng::Ref<eng::Image> crossImg;
    eng::Ref<RoomWorkNPC_AI> npc; // not read by the game
};

// A person of the environment's room: walks between work points and works there, wanders to random room
// points and pauses, and runs from its hunter (the AI seeker) or the player when one comes near. Thinks on
// a brain tick; everything runs on game time, so nothing happens while the time scale is 0.
class RoomWorkNPC_AI : public eng::Component {
    ENG_CLASS(RoomWorkNPC_AI, eng::Component)

    enum class AIState { GoWorkPoint = 0, GoRandomPoint = 1, Idle = 2, Flee = 3 };

    std::string aiIcon; // the face sprite for the HUD slot
    NpcIcon UiIconRef;
    bool useGameStateGate = true;
    bool startFrozen = true;
    eng::Ref<eng::GameObject> player;
    eng::Ref<eng::GameObject> hunter;
    eng::Ref<eng::Collider> roomVolume; // the first collider on the NPC or its parents when unset
    std::vector<eng::Ref<eng::GameObject>> workPoints;
    float workPointStoppingDistance = 0.5f;

    bool fleeFromPlayer = true;
    bool fleeFromHunter = true;
    bool enableWorkCycle = true;
    bool panicOnlyRun = true;
    float playerThreatDistance = 8.f;
    float hunterThreatDistance = 10.f;
    float safeDistanceToExitFlee = 14.f;
    float minDistanceFromWalls = 0.5f;
    int navmeshSampleAttempts = 10;
    float navmeshSampleMaxDistance = 2.5f;
    float brainTick = 0.2f;
    glm::vec2 workDurationRange{1.5f, 4.f};
    glm::vec2 randomStopRange{0.4f, 1.2f};
    float fleeDistance = 10.f;
    float fleeRepathInterval = 0.35f;
    float rareBumpIntoHunterChance = 0.08f;
    float bumpDuration = 1.2f;

    eng::Ref<eng::Animator> animator; // the first animator in the children when unset
    std::string idleAnim = "Idle";
    std::string runAnim = "Run";
    std::string walkAnim = "Walk";
    std::string workAnim = "Work";
    float moveSpeed = 2.6f;
    float fleeSpeed = 4.2f;
    bool ignorePlayerThreatWhenHuman = true;

    glm::vec2 panicRestRange{0.27f, 5.8f};
    eng::Ref<eng::AudioSource> panicSource;
    std::vector<eng::AudioClip> panicClips;
    eng::Ref<eng::AudioSource> voiceSource;
    eng::RoutineHandle _panicRoutine{};
    std::vector<eng::AudioClip> deathClips;
    eng::Ref<eng::AudioSource> moveAudioSource;
    std::vector<eng::AudioClip> panicMoveClips;
    float moveAudioFade = 0.25f; // not read
    int _lastMoveClip = -1;
    int _lastPanicIdx = -1;
    int _lastPanicIndex = -1; // no step picks with it
    int _lastDeathIndex = -1;
    bool debugLogs = false;

    eng::Ref<eng::NavAgent> agent;
    AIState state = AIState::Idle;
    double nextBrainTime = 0.0;
    double nextFleeRepathTime = 0.0;
    double idleEndTime = 0.0;
    double bumpEndTime = 0.0;
    bool isBumping = false;
    int lastWorkIndex = -1;
    glm::vec3 currentRandomTarget{0.f};
    float playerThreatSqr = 0.f;
    float hunterThreatSqr = 0.f;
    float safeExitSqr = 0.f;
    bool isDead = false;
    eng::Ref<eng::OffscreenMarker> indicator;
    eng::Event<RoomWorkNPC_AI*> OnDead;
    bool _pendingGoWork = false;

    // --- life cycle
    void awake() override;
    void onEnable() override;
    void start() override;
    void update() override;
    void lateUpdate() override;
    void writeState(eng::StateWriter& out) const override;

    // --- operations
    void Kill();
    void Set_AI_UiIcon();
    void SetIndicatorColor();
    void GoWorkAfterPause() { _pendingGoWork = true; }
    // Clamps the tunables to their ranges and recomputes the squared distances; run after editing them.
    void OnValidate();
    void FreezeAI();
    void BeginAI();

    // The threat the NPC runs from now, or none.
    eng::GameObject* GetHighestThreat() const;

    // A draw in [0, count) that tries again, up to `draws` draws in all, while it repeats `last`.
    static int PickNoRepeat(eng::Random& random, int count, int last, int draws);

    static void bindMethods(eng::MethodTable<RoomWorkNPC_AI>& t);

private:
    // --- states
    void SetState(AIState newState, eng::GameObject* threat = nullptr);
    void enterState(AIState newState, eng::GameObject* threat);
    void runStateRules();
    void beginWork();
    void beginPause();
    void walkTo(AIState walking, void (RoomWorkNPC_AI::*choosePoint)());
    void goToNextWorkPoint();
    void goToRandomPoint();
    bool gateClosed() const;
    bool arrived(float reach) const;

    // --- threats and flight
    eng::GameObject* closestEnabledThreat() const;
    bool playerIgnored() const;
    float sqrDistanceTo(const eng::GameObject& other) const;
    void FleeFrom(eng::GameObject* threat);
    bool TryGetRandomPointInVolume(glm::vec3& out);

    // --- sounds and animations
    void play(const std::string& animState);
    const std::string& moveAnim() const;
    void startPanicCries();
    void stopPanicCries();
    eng::Routine panicCries();
    void startMoveLoop();
    void stopMoveLoop();
    void playDeathCry();
    void ResetPanicLoop();
    void ResetVoiceLoop();
    bool musicOn() const;
    void diag(const std::string& line) const;
};

const char* toString(RoomWorkNPC_AI::AIState state);
