/*
 * Hashes a slot from its scalar fields and app count, then folds in the apps in vector order.
 */
#include "QuorvelCore/Records/Measurement/Slot.h"

#include "QuorvelCore/Base/HashCombine.h"

size_t std::hash<quorvel::Slot>::operator()(const quorvel::Slot& slot) const noexcept {
    size_t seed = quorvel::hashFields(slot.day, slot.phrase, slot.sample, slot.apps.size());
    for (const auto& app : slot.apps)
        quorvel::hashCombine(seed, app);
    return seed;
}
