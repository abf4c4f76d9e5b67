/*
 * Changes a Google Play listing inside an edit, a server-side draft that takes effect only when
 * committed. An operation checks the proposal, fetches a token, opens an edit, reads the live
 * texts and compares them; write() then patches and commits, or the edit is deleted. Every request
 * on an edit goes through call(), which applies the allow-list, the retries and the mapping of
 * status codes to PlayError. The object keeps no token or edit between operations, so both are
 * handed from step to step as arguments.
 */
#include "QuorvelCore/GooglePlay/GooglePlayPublisher.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>

#include "QuorvelCore/Base/AnswerJSON.h"
#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/Regex.h"
#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Base/WebAddress.h"
#include "QuorvelCore/GooglePlay/PlayAuth.h"
#include "QuorvelCore/Strings/Listing.h"
#include "QuorvelCore/Strings/PlayConsole.h"
#include "QuorvelCore/Strings/Strings.h"

namespace quorvel {

namespace {

// The two slots a Google Play listing proposal carries, in the order they are compared and written.
constexpr std::array<ListingSlot, 2> playSlots = {ListingSlot::title, ListingSlot::shortDescription};

// Compiled once; a compiled pattern is immutable and shared by the matchers of every thread.
const std::vector<std::unique_ptr<icu::RegexPattern>>& compiledRules() {
    // A function-local static is initialised once even when several threads arrive together. The
    // patterns keep the order of rules, because allowed() pairs the two by index.
    static const auto patterns = [] {
        std::vector<std::unique_ptr<icu::RegexPattern>> out;
        for (const auto& rule : GooglePlayPublisher::rules)
            out.push_back(Regex::compiled(rule.pattern));
        return out;
    }();
    return patterns;
}

// An ICU failure counts as no match, so an error refuses a request and never admits one. find()
// looks for a match anywhere in the path, which is why the rules carry their own anchors.
bool matches(const icu::RegexPattern* pattern, const icu::UnicodeString& path) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(pattern->matcher(path, status));
    if (U_FAILURE(status))
        return false;
    bool found = matcher->find(status);
    return U_SUCCESS(status) && found;
}

// Needed because the package name class in the rules admits dots, so ".." alone would fit it.
// Whole pieces are compared: "/a/../b" splits into "", "a", ".." and "b" and is caught, while
// "/a..b" is not. The <= lets a trailing slash yield one last empty piece, after which start
// passes the size and the loop ends.
bool hasDotDotPiece(std::string_view path) {
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        if (path.substr(start, end - start) == "..")
            return true;
        start = end + 1;
    }
    return false;
}

std::string base(const std::string& packageName) {
    return "/androidpublisher/v3/applications/" + packageName + "/edits";
}

std::string listingPath(const std::string& packageName, const std::string& edit,
                        const std::string& language) {
    return base(packageName) + "/" + edit + "/listings/" + language;
}

std::vector<ListingSlot> slotsOf(const std::vector<ListingChange>& changes) {
    std::vector<ListingSlot> slots;
    for (const auto& change : changes)
        slots.push_back(change.slot);
    return slots;
}

}  // namespace

std::string PlayPrepareReport::detail() const {
    if (fields.empty())
        return Strings::PlayConsole::nothingToChange(language);
    std::string labels;
    for (auto slot : fields) {
        if (!labels.empty())
            labels += ", ";
        labels += label(slot);
    }
    return Strings::PlayConsole::prepared(language, labels);
}

GooglePlayPublisher::GooglePlayPublisher(PlayServiceAccount account, std::shared_ptr<HTTPTransport> transport,
                                         std::shared_ptr<Sleeper> sleeper, std::function<Instant()> now)
    : account_(std::move(account)),
      transport_(std::move(transport)),
      sleeper_(std::move(sleeper)),
      now_(std::move(now)) {}

Instant GooglePlayPublisher::systemNow() {
    return quorvel::now();
}

// --- Pure helpers ---------------------------------------------------------------------------------

std::vector<ListingChange> GooglePlayPublisher::changes(const AnswerJSON::Value& live,
                                                        const Proposal& proposal) {
    std::vector<ListingChange> out;
    for (auto slot : playSlots) {
        // A missing member reads as "", so a field absent from the listing and empty in the
        // proposal is no change. The comparison is exact: a difference in letter case or a
        // trailing space alone is already a change.
        std::string before =
            AnswerJSON::optionalText(AnswerJSON::member(&live, storedValue(slot))).value_or("");
        std::string after = proposal.text.text(slot);
        if (before != after)
            out.push_back(ListingChange{slot, std::move(before), std::move(after)});
    }
    return out;
}

bool GooglePlayPublisher::allowed(std::string_view method, std::string_view path) {
    if (hasDotDotPiece(path))
        return false;
    auto text = icu::UnicodeString::fromUTF8(icu::StringPiece(path.data(), path.size()));
    const auto& patterns = compiledRules();
    for (size_t i = 0; i < rules.size(); ++i) {
        // The method is compared exactly, including case, and must belong to the same rule as the
        // pattern: a GET on a path that only the DELETE rule covers is refused.
        if (rules[i].method == method && matches(patterns[i].get(), text))
            return true;
    }
    return false;
}

std::string GooglePlayPublisher::message(std::string_view body) {
    const std::optional<AnswerJSON::Value> json = AnswerJSON::parse(body);
    const AnswerJSON::Value* error = json ? AnswerJSON::object(AnswerJSON::member(&*json, "error")) : nullptr;
    return AnswerJSON::optionalText(AnswerJSON::member(error, "message")).value_or(Strings::noDetail());
}

// PlayError::server also covers a 429, since call() throws it for that status too. A
// PlayError::offline from PlayAuth::send is no longer a TransportError, so a connection known to
// be missing does not count as uncertain.
bool GooglePlayPublisher::uncertain(const std::exception& error) {
    if (dynamic_cast<const TransportError*>(&error))
        return true;
    auto play = dynamic_cast<const PlayError*>(&error);
    return play && play->kind() == PlayError::Kind::server;
}

// --- Requests -------------------------------------------------------------------------------------

std::string GooglePlayPublisher::call(const std::string& method, const std::string& path,
                                      const std::string& token, const Query& query,
                                      const std::optional<std::string>& body, int retries) const {
    // Checked before the URL is built, so a refused request never reaches the transport.
    if (!allowed(method, path))
        throw PlayError::refusedByQuorvel(method + " " + path);

    // The allow-list admits only characters a URL path carries as they are, so the URL always forms.
    std::string url = std::string(host) + path;
    if (!query.empty())
        url += "?" + WebAddress::query(query);
    const HTTPRequest request = PlayAuth::authorizedRequest(method, std::move(url), token, body);

    // The clamp keeps retryDelays[attempt] inside the array: retries of 5 becomes 2, and -1
    // becomes 0.
    const size_t allowedRetries =
        static_cast<size_t>(std::clamp(retries, 0, static_cast<int>(retryDelays.size())));
    // With two retries a lasting 503 runs so: request, 2 s wait, request, 5 s wait, request, then
    // PlayError::server(503). Only answers are retried; an exception from the transport leaves the
    // loop at once.
    for (size_t attempt = 0;; ++attempt) {
        HTTPResponse response = PlayAuth::send(*transport_, request);
        const int64_t status = response.status;
        if (status >= 200 && status <= 299)
            return std::move(response.body);
        if (status == 429 || (status >= 500 && status <= 599)) {
            if (attempt < allowedRetries) {
                sleeper_->sleep(retryDelays[attempt]);
                continue;
            }
            throw PlayError::server(status);
        }
        if (status == 400 || status == 409 || status == 412)
            throw PlayError::rejected(message(response.body));
        if (status == 401)
            throw PlayError::badCredentials();
        if (status == 403)
            throw PlayError::forbidden(message(response.body));
        // The status must stay at the front of this text: read() recognises a missing language by
        // its leading "404".
        throw PlayError::unreadable(std::to_string(status) + " " + message(response.body));
    }
}

std::string GooglePlayPublisher::accessToken() const {
    return PlayAuth::accessToken(account_, *transport_, now_(), PlayAuth::scope);
}

std::string GooglePlayPublisher::openEdit(const std::string& packageName, const std::string& token) const {
    // No retry: a failed answer may hide an edit that was opened, and a repeat could open a second
    // one while the first one's id is unknown.
    std::string body = call("POST", base(packageName), token, {}, std::string("{}"), 0);
    const std::optional<AnswerJSON::Value> json = AnswerJSON::parse(body);
    if (std::optional<std::string> id =
            json ? AnswerJSON::optionalText(AnswerJSON::member(&*json, "id")) : std::nullopt)
        return std::move(*id);
    throw PlayError::unreadable(Strings::PlayConsole::noEditID());
}

AnswerJSON::Value GooglePlayPublisher::read(const std::string& language, const std::string& packageName,
                                            const std::string& edit, const std::string& token) const {
    std::string body;
    try {
        body = call("GET", listingPath(packageName, edit, language), token, {}, std::nullopt, 2);
    } catch (const PlayError& error) {
        // call() has no error kind of its own for a 404, so it is told apart by the text. For a
        // listing path it is taken to mean that the app has no listing in this language.
        if (error.kind() == PlayError::Kind::unreadable && error.text().starts_with("404"))
            throw PlayError::languageMissing(language);
        throw;
    }
    std::optional<AnswerJSON::Value> json = AnswerJSON::parse(body);
    if (!json)
        throw JSONError("The listing is not JSON.");
    return std::move(*json);
}

AnswerJSON::Value GooglePlayPublisher::readOrDropEdit(const std::string& language,
                                                      const std::string& packageName, const std::string& edit,
                                                      const std::string& token) const {
    try {
        return read(language, packageName, edit, token);
    } catch (...) {
        // deleteEdit() handles its own failures inside, so the bare throw below still passes on
        // the error of the read.
        deleteEdit(packageName, edit, token);
        throw;
    }
}

void GooglePlayPublisher::deleteEdit(const std::string& packageName, const std::string& edit,
                                     const std::string& token, int retries) const noexcept {
    // Callers run this while another error is pending or when the work is already done, so a
    // failed cleanup is only logged and cannot replace the real outcome.
    try {
        call("DELETE", base(packageName) + "/" + edit, token, {}, std::nullopt, retries);
    } catch (...) {
        logUnexpected("Google Play: the edit's deletion");
    }
}

// Opens a second edit, because a new edit starts from the app's current state and so shows whether
// the commit took effect. The result true means every planned text was found; false means only
// that this could not be confirmed, which includes a failed token, connection or read.
bool GooglePlayPublisher::landed(const std::vector<ListingChange>& changes, const std::string& language,
                                 const std::string& packageName, const std::string& token) const noexcept {
    std::string edit;
    try {
        edit = openEdit(packageName, token);
    } catch (...) {
        logUnexpected("Google Play: the check of the commit");
        return false;
    }
    std::optional<AnswerJSON::Value> listing;
    try {
        listing = read(language, packageName, edit, token);
    } catch (...) {
        logUnexpected("Google Play: the check of the commit");
    }
    // Deleted before the texts are compared, so that each return below leaves the checking edit
    // given up.
    deleteEdit(packageName, edit, token);
    if (!listing)
        return false;
    for (const auto& change : changes) {
        const std::string* text = AnswerJSON::text(listing->find(storedValue(change.slot)));
        if (text == nullptr || *text != change.after)
            return false;
    }
    return true;
}

// Takes over the edit: it ends either committed or with an attempt to delete it, so callers must
// not use it afterwards.
void GooglePlayPublisher::write(const std::vector<ListingChange>& changes, const std::string& language,
                                const std::string& packageName, const std::string& edit,
                                const std::string& token) const {
    // Holds the changed fields only; a PATCH leaves the fields it does not name as they are.
    JSON patch = JSON::object();
    for (const auto& change : changes)
        patch[std::string(storedValue(change.slot))] = change.after;
    try {
        // Retrying is harmless here, as sending the same texts to the same edit twice gives the
        // same draft.
        call("PATCH", listingPath(packageName, edit, language), token, {},
             writeJSON(patch, JSONStyle::sortedKeys()), 2);
    } catch (...) {
        deleteEdit(packageName, edit, token);
        throw;
    }

    // The error is kept in a pointer because the check and the cleanup run after its handler has
    // ended, where a bare throw would have nothing to rethrow.
    std::exception_ptr failure;
    bool mayHaveLanded = false;
    try {
        // Sent once only: after an unclear answer landed() looks at the result instead of
        // committing again.
        call("POST", base(packageName) + "/" + edit + ":commit", token,
             {{"changesNotSentForReview", "true"}, {"changesInReviewBehavior", "ERROR_IF_IN_REVIEW"}},
             std::nullopt, 0);
        // A committed edit is closed, so there is nothing to delete.
        return;
    } catch (const std::exception& error) {
        failure = std::current_exception();
        mayHaveLanded = uncertain(error);
    } catch (...) {
        failure = std::current_exception();
    }
    // No answer said whether the commit was applied: look before reporting a failure that may not be one.
    if (mayHaveLanded && landed(changes, language, packageName, token))
        return;
    // Reached when the commit was clearly refused or could not be confirmed. The caller gets the
    // commit's own error, not one from the check.
    deleteEdit(packageName, edit, token);
    std::rethrow_exception(failure);
}

// --- Operations -----------------------------------------------------------------------------------

namespace {

// The blocking finding is tested first, so an Apple proposal that also has one reports
// notPreparable.
void checkProposal(const Proposal& proposal) {
    if (!proposal.isPreparable())
        throw PlayError::notPreparable();
    if (proposal.store != Store::googlePlay)
        throw PlayError::refusedByQuorvel(Strings::PlayConsole::anAppStoreListing());
}

}  // namespace

GooglePlayPublisher::PlayPreparePlan GooglePlayPublisher::plan(const Proposal& proposal,
                                                               const std::string& packageName) const {
    checkProposal(proposal);
    std::string token = accessToken();
    // A listing can be read only within an edit, so even this read-only operation opens one. It is
    // deleted before returning, and apply() opens its own.
    std::string edit = openEdit(packageName, token);
    const AnswerJSON::Value live = readOrDropEdit(proposal.locale, packageName, edit, token);
    deleteEdit(packageName, edit, token);
    return PlayPreparePlan{proposal.locale, changes(live, proposal), packageName};
}

PlayPrepareReport GooglePlayPublisher::apply(const PlayPreparePlan& plan) const {
    // Returns before the token is fetched, so an empty plan needs neither a connection nor a
    // working key.
    if (plan.changes.empty())
        return PlayPrepareReport{plan.language, {}};
    std::string token = accessToken();
    std::string edit = openEdit(plan.packageName, token);
    // The planned texts are written without reading the listing again; the before values in the
    // plan play no part.
    write(plan.changes, plan.language, plan.packageName, edit, token);
    return PlayPrepareReport{plan.language, slotsOf(plan.changes)};
}

PlayPrepareReport GooglePlayPublisher::prepare(const Proposal& proposal,
                                               const std::string& packageName) const {
    checkProposal(proposal);
    std::string token = accessToken();
    std::string edit = openEdit(packageName, token);
    const AnswerJSON::Value live = readOrDropEdit(proposal.locale, packageName, edit, token);
    auto found = changes(live, proposal);
    // write() would otherwise commit an edit with an empty patch. This deletion is the operation's
    // last request and may retry twice, so it can wait up to 2 + 5 = 7 seconds; if it still fails,
    // the report is returned all the same.
    if (found.empty()) {
        deleteEdit(packageName, edit, token, 2);
        return PlayPrepareReport{proposal.locale, {}};
    }
    write(found, proposal.locale, packageName, edit, token);
    return PlayPrepareReport{proposal.locale, slotsOf(found)};
}

}  // namespace quorvel
