#pragma once
// Writes a proposed Google Play listing (title and short description) into the developer's own
// listing through the Android Publisher API's edits: open an edit, read the listing in one language,
// patch the fields that differ, commit as changes not sent for review. Nothing is ever sent for
// review or published: every request must pass a fixed allow-list of five methods and paths, and the
// commit always carries the parameters that keep it out of review.
//
// Requests go straight to the transport (no pacing, no breaker); each operation signs and exchanges
// its own token first and leaves no edit open, except when a deletion itself fails.
#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "QuorvelCore/Base/AnswerJSON.h"
#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Base/WebAddress.h"
#include "QuorvelCore/GooglePlay/PlayServiceAccount.h"
#include "QuorvelCore/Records/AI/Proposal.h"
#include "QuorvelCore/Records/Common/StoreHosts.h"
#include "QuorvelCore/Records/Listings/ListingSlot.h"
#include "QuorvelCore/Web/HTTPTransport.h"
#include "QuorvelCore/Web/Sleeper.h"

namespace quorvel {

// What was written: the slots in the order of the changes; none when nothing differed.
struct PlayPrepareReport {
    std::string language;
    std::vector<ListingSlot> fields;

    // "Nothing to change in en-US: ..." without fields; else "Prepared in the Play Console (en-US):
    // Title, Short Description, ...".
    std::string detail() const;

    bool operator==(const PlayPrepareReport&) const = default;
};

class GooglePlayPublisher {
  public:
    // The outcome of reading, shown for confirmation before anything is written.
    struct PlayPreparePlan {
        std::string language;                // the proposal's locale
        std::vector<ListingChange> changes;  // title before short description; before = live text
        std::string packageName;

        bool operator==(const PlayPreparePlan&) const = default;
    };

    struct Rule {
        std::string_view method;
        std::string_view pattern;  // searched in the whole path
    };

    static constexpr std::string_view host = "https://androidpublisher.googleapis.com";
    static_assert(host.substr(8) == StoreHosts::googleAndroidPublisher);

    // Open an edit, read a listing, change a listing, commit an edit, delete an edit.
    static constexpr std::array<Rule, 5> rules = {{
        {"POST", "^/androidpublisher/v3/applications/[A-Za-z0-9._]+/edits$"},
        {"GET",
         "^/androidpublisher/v3/applications/[A-Za-z0-9._]+/edits/[A-Za-z0-9_-]+/listings/[A-Za-z0-9-]+$"},
        {"PATCH",
         "^/androidpublisher/v3/applications/[A-Za-z0-9._]+/edits/[A-Za-z0-9_-]+/listings/[A-Za-z0-9-]+$"},
        {"POST", "^/androidpublisher/v3/applications/[A-Za-z0-9._]+/edits/[A-Za-z0-9_-]+:commit$"},
        {"DELETE", "^/androidpublisher/v3/applications/[A-Za-z0-9._]+/edits/[A-Za-z0-9_-]+$"},
    }};

    // The waits before the first and the second retry of a 429 or 5xx answer, in seconds.
    static constexpr std::array<double, 2> retryDelays = {2.0, 5.0};

    GooglePlayPublisher(PlayServiceAccount account, std::shared_ptr<HTTPTransport> transport,
                        std::shared_ptr<Sleeper> sleeper, std::function<Instant()> now = systemNow);

    // Reads the listing in the proposal's locale and compares; changes nothing on Google's side.
    // Throws PlayError::notPreparable for a blocking finding and refusedByQuorvel for a proposal of an
    // Apple store, both before any request.
    PlayPreparePlan plan(const Proposal& proposal, const std::string& packageName) const;
    // Writes a plan that plan() returned, as planned; a plan without changes sends nothing.
    PlayPrepareReport apply(const PlayPreparePlan& plan) const;
    // plan() and apply() in one edit, without a confirmation.
    PlayPrepareReport prepare(const Proposal& proposal, const std::string& packageName) const;

    // Title, then short description: one change for each whose live text (a string member of `live`
    // named by the slot, else "") differs from the proposed one (else "").
    static std::vector<ListingChange> changes(const AnswerJSON::Value& live, const Proposal& proposal);
    // Whether a request may be sent: no ".." piece in the path, and a rule of this exact method whose
    // pattern matches the path.
    static bool allowed(std::string_view method, std::string_view path);
    // Google's error text of an answer body ({"error": {"message": "..."}}), else Strings::noDetail.
    static std::string message(std::string_view body);
    // Whether a failed commit may still have been applied: any transport error, and PlayError::server.
    static bool uncertain(const std::exception& error);

    static Instant systemNow();

  private:
    using Query = WebAddress::QueryItems;

    std::string accessToken() const;
    std::string openEdit(const std::string& packageName, const std::string& token) const;
    // The listing; every lookup reads an answer that is no object as one without members.
    AnswerJSON::Value read(const std::string& language, const std::string& packageName,
                           const std::string& edit, const std::string& token) const;
    // read(), giving the edit up again when the read fails.
    AnswerJSON::Value readOrDropEdit(const std::string& language, const std::string& packageName,
                                     const std::string& edit, const std::string& token) const;
    void write(const std::vector<ListingChange>& changes, const std::string& language,
               const std::string& packageName, const std::string& edit, const std::string& token) const;
    bool landed(const std::vector<ListingChange>& changes, const std::string& language,
                const std::string& packageName, const std::string& token) const noexcept;
    // Never throws: an edit whose deletion fails stays open on Google's side.
    void deleteEdit(const std::string& packageName, const std::string& edit, const std::string& token,
                    int retries = 0) const noexcept;
    // The one primitive every API request goes through; answers the body of a 2xx answer.
    std::string call(const std::string& method, const std::string& path, const std::string& token,
                     const Query& query, const std::optional<std::string>& body, int retries) const;

    PlayServiceAccount account_;
    std::shared_ptr<HTTPTransport> transport_;
    std::shared_ptr<Sleeper> sleeper_;
    std::function<Instant()> now_;
};

}  // namespace quorvel
