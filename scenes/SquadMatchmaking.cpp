// The matchmaking screen of the squad match.
#include "flow/MultiplayerLoading.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/SceneKit.h"
#include "scenes/SquadScenes.h"

#include <string>

namespace scenes {

namespace {

// An empty slot is dim until its name arrives.
constexpr glm::vec4 kEmptySlot{0.3f, 0.3f, 0.3f, 0.5f};

void buildSlots(eng::World& w, eng::GameObject& ui, const std::string& team,
                std::vector<eng::Ref<eng::Text>>& texts, std::vector<eng::Ref<eng::Image>>& images) {
    eng::GameObject& column = place(w, &ui, team);
    for (int k = 0; k < MultiplayerLoading::kSlots; ++k) {
        eng::Image& slot = image(w, column, team + " Slot " + std::to_string(k + 1), "PlayerSlot");
        slot.color = kEmptySlot;
        images.emplace_back(&slot);
        texts.emplace_back(&label(w, slot.gameObject(), "Name", "Searching..."));
    }
}

} // namespace

void fillNameSets(MultiplayerLoading& screen) {
    screen.OpponentsStrings_Set_1 = {"Viper", "Rook", "Havoc", "Nomad", "Talon"};
    screen.OpponentsStrings_Set_2 = {"Ghost", "Blaze", "Onyx", "Saber", "Drift"};
    screen.PlayersStrings_Set_1 = {"Falcon", "Ranger", "Bishop", "Comet", "Echo"};
    screen.PlayersStrings_Set_2 = {"Atlas", "Harbor", "Flint", "Orbit", "Quill"};
}

// The screen's component sits on a root of its own: it stays through the load into the match, its canvas
// does not.
void buildMatchmakingScene(eng::World& w) {
    auto& screen = place(w, nullptr, "Matchmaking").addComponent<MultiplayerLoading>();
    eng::GameObject& ui = canvas(w, "Matchmaking Canvas", 0).gameObject();
    label(w, ui, "Title", "Finding players");
    screen.TimerText = &label(w, ui, "Timer Text");
    buildSlots(w, ui, "Opponents", screen.OpponentsTextFields, screen.OpponentImages);
    buildSlots(w, ui, "Players", screen.PlayersTextFields, screen.PlayerImages);
    fillNameSets(screen);
    screen.SavedOpponents.resize(MultiplayerLoading::kSlots);
    screen.SavedPlayers.resize(MultiplayerLoading::kSlots);
}

} // namespace scenes
