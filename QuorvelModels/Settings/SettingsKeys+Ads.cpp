// The Apple Search Ads credentials: kept whole in the secret store, deleted, and the key pair made
// here for the Apple Ads console.
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/OrElse.h"
#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Base/VisibleText.h"
#include "QuorvelCore/DeveloperAccounts/AppleAdsAuth.h"
#include "QuorvelCore/DeveloperAccounts/AppleAdsCredentials.h"
#include "QuorvelCore/Secrets/SecretStore.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Strings/Guide.h"
#include "QuorvelCore/Strings/KeyFiles.h"
#include "QuorvelCore/Strings/Notes.h"
#include "QuorvelCore/Strings/Notice.h"
#include "QuorvelCore/Strings/Settings.h"
#include "QuorvelModels/Settings/SettingsKeys.h"

namespace quorvel {

// Checks run from cheapest to dearest, and each failure returns before the store is written, so
// the credentials kept earlier and `adsSaved` stay as they were. The emptiness and line checks
// look at the built credentials, not at the raw arguments.
void SettingsKeys::saveAds(const std::string& clientID, const std::string& teamID, const std::string& keyID,
                           const std::string& privateKey) {
    const AppleAdsCredentials credentials(clientID, teamID, keyID, privateKey);
    // A save that would keep credentials that cannot sign says so instead of "saved".
    if (credentials.clientID.empty() || credentials.teamID.empty() || credentials.keyID.empty() ||
        credentials.privateKeyPEM.empty()) {
        adsOutcome = Outcome{Strings::KeyFiles::adsIncomplete(), false};
        return;
    }
    // The ids go into every signed request and the settings as typed.
    if (!VisibleText::isLine(credentials.clientID) || !VisibleText::isLine(credentials.teamID) ||
        !VisibleText::isLine(credentials.keyID)) {
        adsOutcome = Outcome{Strings::Notice::saveFailed(Strings::Notes::hiddenCharacter()), false};
        return;
    }
    // Signs once and throws the result away, only to learn whether the private key can be used.
    // Doing this before the write keeps an unusable key from replacing one that works.
    try {
        (void)AppleAdsAuth::clientSecret(credentials, now(), 60);
    } catch (const AppleAdsAuth::Failure&) {
        adsOutcome = Outcome{Strings::KeyFiles::adsUnreadableKey(), false};
        return;
    }
    try {
        services_.secrets->set(writeJSON(JSON(credentials)), AppleAdsCredentials::account);
    } catch (const CancellationError&) {
        // Cancellation goes on to the caller and is not turned into a failure text on the page.
        throw;
    } catch (const std::exception& error) {
        logUnexpected("saving the Apple Ads keys");
        adsOutcome = Outcome{Strings::Notice::saveFailed(Strings::Errors::plain(error)), false};
        return;
    }
    // Reached only once the store has taken the credentials. The generated pair is dropped here,
    // so its private key stays no longer in this object's state than the save needs.
    adsSaved = true;
    keyPair = std::nullopt;
    adsOutcome = Outcome{Strings::Settings::adsKeysSaved(), true};
}

// A failed removal leaves `adsSaved` as it was, since the credentials may still be in the store.
// Success clears the last outcome and shows no message of its own.
void SettingsKeys::deleteAds() {
    try {
        services_.secrets->remove(AppleAdsCredentials::account);
    } catch (const CancellationError&) {
        throw;
    } catch (const std::exception& error) {
        logUnexpected("removing the Apple Ads keys");
        adsOutcome =
            Outcome{Strings::Notice::removeFailed("Apple Ads", Strings::Errors::plain(error)), false};
        return;
    }
    adsSaved = false;
    adsOutcome = std::nullopt;
}

// The pair lives only in this property: making another replaces it, and nothing reaches the secret
// store until `saveAds` is called.
void SettingsKeys::makeKeyPair() {
    keyPair = AppleAdsKeyPair::generate();
}

// Copies the public half only. With no pair made, or after a save has dropped it, this does
// nothing and leaves the last outcome standing.
void SettingsKeys::copyPublicKey() {
    const std::optional<AppleAdsKeyPair>& pair = keyPair.get();
    if (!pair)
        return;
    services_.copy(pair->publicPEM);
    adsOutcome = Outcome{Strings::Guide::publicKeyCopied(), true};
}

}  // namespace quorvel
