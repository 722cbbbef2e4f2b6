/*
 * Reports the drop from the body's gravity flag, or false without a body.
 */
#include "props/AppleFall.h"

#include "platform/core/StateWriter.h"
#include "platform/physics/Rigidbody.h"

void AppleFall::writeState(eng::StateWriter& out) const {
    const auto* body = getComponent<eng::Rigidbody>();
    out.write("falling", body && body->useGravity);
}
