/*
 * Turns two caller-supplied operations into one answer: first the key, then the reading made with
 * it. Each step can end the work early with an answer that holds just a note, and the other fields
 * are filled once both have succeeded, so words and a note do not occur together.
 */
#include "QuorvelCore/Listings/KeepWords.h"

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/DeveloperAccounts/ASCError.h"
#include "QuorvelCore/Secrets/Keychain.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Strings/Keep.h"
#include "QuorvelCore/Web/Cancellation.h"
#include "QuorvelCore/Web/TransportError.h"

namespace quorvel {

namespace {

KeepWords noted(std::string note) {
    KeepWords answer;
    answer.note = std::move(note);
    return answer;
}

}  // namespace

KeepWords KeepWords::resolve(const Credentials& credentials, const Read& read) {
    std::optional<ASCCredentials> key;
    try {
        key = credentials();
    } catch (const Keychain::Failure& failure) {
        return noted(Strings::Keep::failed(Strings::Keep::keychain(failure.status())));
    } catch (const std::exception& error) {
        // Rethrown ahead of the logging and the note, because a stopped task would otherwise show
        // up as a failed reading.
        if (isCancellation(error))
            throw;
        logUnexpected("keep words: credentials");
        return noted(Strings::Keep::failed(Strings::Keep::keys(Strings::Errors::plain(error))));
    }
    // Having no key is an ordinary state and not an error, so it gets its own note and no log
    // entry.
    if (!key)
        return noted(Strings::Keep::notLinked());
    ConnectReading reading;
    try {
        reading = read(*key);
    } catch (const ASCError& error) {
        return noted(Strings::Keep::failed(error.message()));
    } catch (const std::exception& error) {
        if (isCancellation(error))
            throw;
        logUnexpected("keep words: reading");
        return noted(Strings::Keep::failed(Strings::Errors::plain(error)));
    }
    KeepWords answer;
    // A set in plain text order: upper case sorts first.
    answer.words = std::vector<std::string>(reading.keep.begin(), reading.keep.end());
    answer.liveKeywords = std::move(reading.live);
    answer.liveVersion = std::move(reading.liveVersion);
    answer.draftKeywords = std::move(reading.draft);
    return answer;
}

}  // namespace quorvel
