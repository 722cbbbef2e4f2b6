#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <vector>

namespace Skarvelund {

// A tactical agent that keeps formation behind its squad's captain. Its following belongs to the agents'
// brain code; the squad set-up only hands it to the captain.
class FormationFollower : public eng::Component {
    ENG_CLASS(FormationFollower, eng::Component)
};

// The captain of a tactical squad: the followers it leads.
class CaptainScript : public eng::Component {
    ENG_CLASS(CaptainScript, eng::Component)

    std::vector<eng::Ref<FormationFollower>> squadMembers;
};

} // namespace Skarvelund

// Gives a squad's captain its members when the squad is created.
class SquadMemberSetter : public eng::Component {
    ENG_CLASS(SquadMemberSetter, eng::Component)

    eng::Ref<Skarvelund::CaptainScript> captain;
    std::vector<eng::Ref<Skarvelund::FormationFollower>> squadMembers;

    void awake() override;
};
