/*
 * Hashes a joined tracking row from the same four fields that equality compares.
 */
#include "QuorvelCore/Records/Common/Tracking.h"

#include "QuorvelCore/Base/HashCombine.h"

size_t std::hash<quorvel::TrackingRow>::operator()(const quorvel::TrackingRow& row) const noexcept {
    return quorvel::hashFields(row.app, row.phrase, row.concept_, row.since);
}
