#pragma once
// Keeps the customer reviews of the user's own apps in the database, and sends and deletes replies.
//
// App Store reviews are read with the App Store Connect key that sees the app, Google Play reviews
// with the user's service account. After every read the outcome is stored as the app's
// ReviewsStatus; an offline read never replaces a stored successful one. The daily run reads each
// own app once a day (an app read successfully today is skipped; any other status is read again).
// The job holds no state of its own: its memory is the tables review and review_status.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/DeveloperAccounts/ASCCredentials.h"
#include "QuorvelCore/GooglePlay/PlayServiceAccount.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"
#include "QuorvelCore/Records/DeveloperAccounts/ReviewsFailure.h"
#include "QuorvelCore/Records/DeveloperAccounts/ReviewsStatus.h"
#include "QuorvelCore/Records/DeveloperAccounts/StoreReview.h"

namespace quorvel {

class HTTPTransport;
class QuorvelDatabase;
class Sleeper;

struct ReviewsJob {
    // Makes a transport from a request and a resource time-out (seconds).
    using Transports = std::function<std::shared_ptr<HTTPTransport>(double timeout, double resourceTimeout)>;

    // The time-outs of the live job's transports.
    static constexpr double requestTimeout = 60;
    static constexpr double resourceTimeout = 240;

    std::shared_ptr<QuorvelDatabase> db;
    std::shared_ptr<HTTPTransport> transport;
    std::shared_ptr<Sleeper> sleeper;  // the job's clock and the clients' pauses
    Calendar calendar;
    // The key for an App Store id; nothing when none is set up or none sees the app. May throw.
    std::function<std::optional<ASCCredentials>(const std::string& appleID)> appleCredentials;
    // The stored service account, or nothing. May throw.
    std::function<std::optional<PlayServiceAccount>()> playAccount;

    // Over the secret store, the system clock and curl transports (or the given ones) with the
    // time-outs above; the key choice remembers its key per app in `db`.
    static ReviewsJob live(std::shared_ptr<QuorvelDatabase> db, const Calendar& calendar,
                           Transports transports = {});

    // The user's own apps not read successfully today, one after another. Never throws.
    ReviewsReport run() const;
    // Reads the app now, whatever its last status; answers the status of the read. Never throws.
    ReviewsStatus refresh(const TrackedApp& app) const;
    // Sends the trimmed text as the reply (replacing an App Store reply: the old one is deleted
    // first) and stores the reply as the store took it. Throws ReviewsFailure, and what the key
    // choice and the database throw.
    ReviewReply reply(const std::string& text, const StoreReview& review, const TrackedApp& app) const;
    // Deletes an App Store reply and clears it in the database; Google Play throws cannotDelete.
    void deleteReply(const StoreReview& review, const TrackedApp& app) const;

    // The stored status of a failed read.
    static ReviewsStatus status(const ReviewsFailure& failure, Store store);

  private:
    std::pair<ReviewsStatus, int64_t> read(const TrackedApp& app) const;
    std::vector<StoreReview> fetch(const TrackedApp& app, int64_t appID) const;
    ReviewReply landed(const std::string& text, const StoreReview& review, const TrackedApp& app,
                       const std::function<ReviewReply()>& send) const;
};

}  // namespace quorvel
