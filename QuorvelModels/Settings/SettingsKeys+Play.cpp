// The Google Play connection: the service account's key, kept in the secret store with only the two
// members the clients use, and the Play Console reports bucket, kept as a database setting.
#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SettingStore.h"
#include "QuorvelCore/DeveloperAccounts/StoreKeys.h"
#include "QuorvelCore/GooglePlay/PlayReportsBucket.h"
#include "QuorvelCore/GooglePlay/PlayServiceAccount.h"
#include "QuorvelCore/Secrets/SecretStore.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Strings/Notice.h"
#include "QuorvelCore/Strings/StoreHistory.h"
#include "QuorvelModels/Settings/SettingsKeys.h"

namespace quorvel {

// The reading step yields either a problem or an account, so after the early return the variant
// must hold the account and `std::get` cannot throw.
void SettingsKeys::savePlay(const std::string& json) {
    const auto read = StoreKeys::playServiceAccount(json);
    if (const auto* problem = std::get_if<StoreKeys::PlayKeyProblem>(&read)) {
        storesOutcome = Outcome{StoreKeys::message(*problem), false};
        return;
    }
    try {
        // What is stored is the parsed account written out again, not the pasted text, so whatever
        // the parser did not keep never reaches the store.
        services_.secrets->set(writeJSON(JSON(std::get<PlayServiceAccount>(read))),
                               PlayServiceAccount::account);
    } catch (const CancellationError&) {
        throw;
    } catch (const std::exception& error) {
        logUnexpected("saving the Google Play service account");
        storesOutcome = Outcome{Strings::Notice::saveFailed(Strings::Errors::plain(error)), false};
        return;
    }
    // Set after the write, so a failed save over an existing key still shows that key as saved.
    playSaved = true;
    storesOutcome = std::nullopt;
}

// The flag falls only when the store has removed the key; on failure the page goes on showing it
// as saved, beside the reason.
void SettingsKeys::deletePlay() {
    try {
        services_.secrets->remove(PlayServiceAccount::account);
    } catch (const CancellationError&) {
        throw;
    } catch (const std::exception& error) {
        logUnexpected("removing the Google Play service account");
        storesOutcome =
            Outcome{Strings::Notice::removeFailed("Google Play", Strings::Errors::plain(error)), false};
        return;
    }
    playSaved = false;
    storesOutcome = std::nullopt;
}

// The text is parsed before the database is looked at, so a malformed bucket is reported as such
// even when no database is open. Each failure leaves `bucket` as it was.
void SettingsKeys::saveBucket(const std::string& text, const QuorvelDatabase* db) {
    const std::optional<std::string> name = PlayReportsBucket::parse(text);
    if (!name) {
        storesOutcome = Outcome{Strings::StoreHistory::bucketInvalid(), false};
        return;
    }
    // Without a database nothing would be kept: the save fails and the bucket shown stays.
    if (!db) {
        storesOutcome = Outcome{Strings::Notice::saveFailed(Strings::Notice::noDatabase()), false};
        return;
    }
    const std::string address = "gs://" + *name;
    try {
        SettingStore::setSetting(*db, bucketSetting, address);
    } catch (const CancellationError&) {
        throw;
    } catch (const std::exception& error) {
        logUnexpected("saving the Google Play reports bucket");
        storesOutcome = Outcome{Strings::Notice::saveFailed(Strings::Errors::plain(error)), false};
        return;
    }
    // The shown value changes only after the setting is written, so the page never shows a bucket
    // that failed to be kept.
    bucket = address;
    storesOutcome = Outcome{Strings::StoreHistory::bucketSaved(), true};
}

}  // namespace quorvel
