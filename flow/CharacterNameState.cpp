/*
 * Writes the spawn point's two fields out as they stand.
 */
#include "flow/CharacterName.h"

#include "platform/core/StateWriter.h"

void CharacterName::writeState(eng::StateWriter& out) const {
    out.write("isOpponent", isOpponent);
    out.write("name", name);
}
