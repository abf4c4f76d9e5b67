#pragma once
// The one remembered AI quota the programs share between runs, kept as a setting.
#include <optional>

#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Records/AI/AIQuota.h"

namespace quorvel {

class QuorvelDatabase;

namespace AIQuotaStore {

// Stores the quota as the remembered one, replacing any other. A failure is dropped: the remembered
// quota then stays as it was.
void remember(const QuorvelDatabase& db, const AIQuota& quota);
// The remembered quota while it is current at `now`; none when nothing is remembered, after forget,
// when the stored text is no quota or cannot be read, or once the reset instant is reached (the
// stored text is left as it is). Never throws.
std::optional<AIQuota> remembered(const QuorvelDatabase& db, Instant now);
// Clears the remembered quota; a failure is dropped.
void forget(const QuorvelDatabase& db);

}  // namespace AIQuotaStore

}  // namespace quorvel
