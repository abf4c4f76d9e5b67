/*
 * Picks the AI error out of a caught failure and words it for the user. text relies on error for
 * the kind, then lets mayHaveCounted decide whether the remembered quota still stands.
 */
#include "QuorvelCore/AI/AIFailure.h"

#include "QuorvelCore/Database/AIQuotaStore.h"
#include "QuorvelCore/Records/AI/AIQuota.h"
#include "QuorvelCore/Strings/AIService.h"
#include "QuorvelCore/Strings/Errors.h"

namespace quorvel::AIFailure {

std::optional<AIError> error(const std::exception_ptr& failed) {
    // Rethrowing a null exception_ptr is undefined, so it is answered first.
    if (!failed)
        return std::nullopt;
    try {
        std::rethrow_exception(failed);
    } catch (const AIError& error) {
        // Returned by value, so the result does not depend on the exception staying alive.
        return error;
    } catch (...) {
        return std::nullopt;
    }
}

std::string text(const std::exception_ptr& failed, const QuorvelDatabase& db,
                 const std::function<std::string(const std::string& plain)>& otherwise) {
    const std::optional<AIError> ai = error(failed);
    if (!ai)
        return otherwise(Strings::Errors::plain(failed));
    if (!ai->mayHaveCounted())
        return ai->message();
    // Reached only when the count is in doubt; errors that certainly counted nothing returned
    // above and leave the remembered quota alone.
    AIQuotaStore::forget(db);
    return ai->message() + " " + Strings::AIService::mayHaveCounted();
}

}  // namespace quorvel::AIFailure
