/*
 * Answers from the cheapest source that can: first the print stored in the database, then one
 * background fetch whose body is turned into a print. The result separates final answers from
 * those worth asking for again.
 */
#include "QuorvelCore/Web/Icons/IconCheck.h"

#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Base/ListingHash.h"
#include "QuorvelCore/Database/IconStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Web/Fetcher.h"
#include "QuorvelCore/Web/Icons/IconCache.h"

namespace quorvel {

IconCheck::Reading IconCheck::reading(Store store, std::string_view url) const {
    try {
        if (std::optional<IconPrint> stored = IconStore::iconPrint(*db_, store, ListingHash::identity(url)))
            return Reading::printed(std::move(*stored));
    } catch (...) {
        logUnexpected("Icons: the stored print");
        // A database that cannot be read has no print to offer; the picture itself may still answer.
    }

    // Tested after the database, so a stored print is returned even for an address that may not be
    // requested.
    if (!IconCache::isFetchable(url))
        return Reading::unreadable();

    const FetchOutcome outcome =
        fetcher_->fetch(IconCache::request(std::string(url)), std::nullopt, Fetcher::Patience::background);
    switch (outcome.kind) {
        case FetchOutcome::Kind::ok: {
            if (std::optional<IconPrint> print = IconPrint::fromImage(outcome.response.body))
                return Reading::printed(std::move(*print), outcome.response.body);
            // A 2xx answer whose body yields no print is final, not a reason to retry.
            return Reading::unreadable();
        }
        case FetchOutcome::Kind::failed:
            // Other reasons, such as the transient one a cancelled fetch gives, leave the address
            // open for another day.
            return outcome.reason == FailureReason::invalidResponse ? Reading::unreadable()
                                                                    : Reading::unanswered();
        case FetchOutcome::Kind::offline:
            break;
    }
    return Reading::unanswered();
}

}  // namespace quorvel
