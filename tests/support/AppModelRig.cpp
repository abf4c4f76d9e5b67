/*
 * Reaches each rig's database or runtime through the model it holds at the call.
 */
#include "support/AppModelRig.h"

#include "QuorvelCore/Runtime/Runtime.h"
#include "QuorvelModels/AppModel/AppModel.h"

namespace quorvel::testing {

QuorvelDatabase& AppModelRig::db() {
    // Nothing is checked for null, so the model must already have its runtime.
    return *model->runtime()->db;
}

const Runtime& AppModelRig::runtime() {
    return *model->runtime();
}

QuorvelDatabase& LiveAppModelRig::db() {
    return *model->runtime()->db;
}

}  // namespace quorvel::testing
