/*
 * Plays out a timed matchmaking screen: a countdown runs while both teams' name slots fill one by
 * one, and a separate chain of delays then loads the match scene. All of it is driven by delayed
 * calls set up in start, with i and j holding each team's next slot and a choosing the name set
 * for both. The object outlives the scene change so that the match can read the saved names for
 * its bots.
 */
#include "flow/MultiplayerLoading.h"

#include "flow/Multiplayer.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/math/NumberFormat.h"
#include "platform/math/Random.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <string>

namespace {

constexpr int kSetCount = 2;

const eng::StaticsReset kStaticsReset([] { MultiplayerLoading::instance.reset(); });

// Only ever lengthens the list. The added entries are empty strings, which gives fillSlot a place
// to store each name; a list that is already longer keeps its extra entries.
void growToSlots(std::vector<std::string>& saved, const char* field) {
    if (saved.size() >= static_cast<std::size_t>(MultiplayerLoading::kSlots)) {
        return;
    }
    eng::logWarningF("MultiplayerLoading: {} holds {} names, fewer than the {} slots; it is made longer",
                     field, saved.size(), MultiplayerLoading::kSlots);
    saved.resize(MultiplayerLoading::kSlots);
}

} // namespace

void MultiplayerLoading::bindMethods(eng::MethodTable<MultiplayerLoading>& t) {
    ENG_BIND(t, DecreaseTimer);
    ENG_BIND(t, SetOpponent);
    ENG_BIND(t, SetPlayer);
    // Two steps whose names differ only in case: the first waits for the final loading, the second loads.
    ENG_BIND(t, LoadGameplayScene);
    ENG_BIND(t, ShowFinalLoading);
    ENG_BIND(t, LoadGamePlayScene);
}

void MultiplayerLoading::awake() {
    // An earlier screen also survived its scene load, so it is destroyed here; otherwise two would
    // remain alive. The newest one becomes the instance the match reads.
    if (MultiplayerLoading* last = instance.get(); last && last != this) {
        world().destroy(last->gameObject());
    }
    instance = this;
    world().markSurvivesLoads(gameObject());
}

void MultiplayerLoading::start() {
    TimeRemaining = kCountdown;
    invoke(&MultiplayerLoading::DecreaseTimer, kTick);
    showTime();
    invoke(&MultiplayerLoading::SetOpponent, kOpponentStep);
    invoke(&MultiplayerLoading::SetPlayer, kPlayerStep);
    invoke(&MultiplayerLoading::LoadGameplayScene, kFinalLoadingAt);
    // Drawn once, so both teams take their names from the set with the same number.
    a = world().random().range(0, kSetCount);
    growToSlots(SavedOpponents, "SavedOpponents");
    growToSlots(SavedPlayers, "SavedPlayers");
}

void MultiplayerLoading::DecreaseTimer() {
    // At 1 the count drops to 0 and one more call is scheduled; that call only redraws "00 Sec"
    // and ends the chain. Reaching zero doesn't load anything.
    if (TimeRemaining > 0) {
        --TimeRemaining;
        invoke(&MultiplayerLoading::DecreaseTimer, kTick);
    }
    showTime();
}

// Two digits from 9 down: "09 Sec".
void MultiplayerLoading::showTime() {
    if (!TimerText) {
        return;
    }
    TimerText->text = eng::format::padded(TimeRemaining, 2) + " Sec";
}

void MultiplayerLoading::SetOpponent() {
    fillSlot(i, OpponentsTextFields, OpponentImages, a == 0 ? OpponentsStrings_Set_1 : OpponentsStrings_Set_2,
             SavedOpponents, "opponent");
    // Schedules another call only while a slot remains. With four slots, for instance, i fills 0,
    // 1, 2 and 3, and the call at 3 stops the chain.
    if (i <= kSlots - 2) {
        invoke(&MultiplayerLoading::SetOpponent, kOpponentStep);
        ++i;
    }
}

void MultiplayerLoading::SetPlayer() {
    fillSlot(j, PlayersTextFields, PlayerImages, a == 0 ? PlayersStrings_Set_1 : PlayersStrings_Set_2,
             SavedPlayers, "teammate");
    if (j <= kSlots - 2) {
        invoke(&MultiplayerLoading::SetPlayer, kPlayerStep);
        ++j;
    }
}

// Each list is checked on its own, so a short or unset one doesn't hold back the others. The image
// turns white before the name check, so a slot without a name still shows its picture, while its
// text and saved name stay unchanged.
void MultiplayerLoading::fillSlot(int slot, const std::vector<eng::Ref<eng::Text>>& fields,
                                  const std::vector<eng::Ref<eng::Image>>& images,
                                  const std::vector<std::string>& set, std::vector<std::string>& saved,
                                  const char* team) {
    const auto k = static_cast<std::size_t>(slot);
    if (k < images.size() && images[k]) {
        images[k]->color = glm::vec4(1.f);
    }
    ENG_FAIL_IF(k >= set.size(),
                "MultiplayerLoading: the {} name set {} has no name {}; the slot stays empty", team, a + 1,
                slot);
    if (k < fields.size() && fields[k]) {
        fields[k]->text = set[k];
    }
    if (k < saved.size()) {
        saved[k] = set[k];
    }
}

// Loading time is the sum of three delays counted from start: kFinalLoadingAt, kFinalLoadingDelay
// and kLoadDelay. The chain never looks at TimeRemaining, so changing the countdown alone doesn't
// move the load.
void MultiplayerLoading::LoadGameplayScene() {
    invoke(&MultiplayerLoading::ShowFinalLoading, kFinalLoadingDelay);
}

void MultiplayerLoading::ShowFinalLoading() {
    invoke(&MultiplayerLoading::LoadGamePlayScene, kLoadDelay);
}

// By now the saved names should be filled, because Multiplayer reads them when it spawns its first
// bots.
void MultiplayerLoading::LoadGamePlayScene() {
    world().loadScene(Multiplayer::kSceneName);
}
