/*
 * Copies an app's monthly traffic-source reports from a Cloud Storage bucket into the database and
 * reports the result as a PlayImport value. An import fetches a token, lists the objects under the
 * package's prefix, keeps the month files, sorts them, and then downloads, parses and saves them
 * one by one. The ledger in HistoryStore carries state between imports: a file whose name and
 * generation are already there is skipped. Steps signal trouble by throwing Failure, into which
 * errors of the token code and the transport are translated, while cancellation passes through the
 * steps untouched. importListingTraffic turns whatever was thrown into an outcome.
 */
#include "QuorvelCore/GooglePlay/PlayReportsBucket.h"

#include <algorithm>
#include <ostream>
#include <set>

#include "QuorvelCore/Base/AnswerJSON.h"
#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Base/WebAddress.h"
#include "QuorvelCore/Database/HistoryStore.h"
#include "QuorvelCore/Database/PlayTrafficStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/GooglePlay/PlayAuth.h"
#include "QuorvelCore/GooglePlay/PlayError.h"
#include "QuorvelCore/GooglePlay/PlayReportFile.h"

namespace quorvel {

namespace {

using Failure = PlayImport::Failure;

// Compares against ASCII directly, so the answer does not depend on the locale and bytes of
// multi-byte UTF-8 characters are simply not digits.
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// True for empty text as well; both callers pass a slice of exactly six characters, having checked
// the length first.
bool allDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), isDigit);
}

std::string failureText(Failure::Kind kind, int64_t status) {
    std::string out(Failure::name(kind));
    // The number is shown for server alone: server with 503 reads "server(503)", while a status
    // given with another kind is left out, just as the constructor stores 0 for it.
    if (kind == Failure::Kind::server)
        out += "(" + std::to_string(status) + ")";
    return out;
}

HTTPRequest authorizedGET(std::string url, std::string_view token) {
    HTTPRequest request;
    request.url = std::move(url);
    request.method = "GET";
    request.headers = {{"Authorization", "Bearer " + std::string(token)}};
    return request;
}

// The token step's errors in this client's terms. The token is never part of any of them.
Failure failureOf(const PlayError& error) {
    // A key that cannot be read and a key that is refused become one case here, and kinds without
    // a case of their own end as unreadable.
    switch (error.kind()) {
        case PlayError::Kind::unreadableKey:
        case PlayError::Kind::badCredentials:
            return Failure::badCredentials();
        case PlayError::Kind::server:
            return Failure::server(error.status());
        case PlayError::Kind::offline:
            return Failure::offline();
        default:
            return Failure::unreadable();
    }
}

}  // namespace

// --- Bucket address ---------------------------------------------------------------------------------

std::optional<std::string> PlayReportsBucket::parse(std::string_view typed) {
    static constexpr std::string_view scheme = "gs://";
    static constexpr std::string_view bucketPrefix = "pubsite_prod_";
    std::string trimmed = trimmingWhitespace(typed);
    std::string_view text = trimmed;
    if (text.starts_with(scheme))
        text.remove_prefix(scheme.size());
    text = text.substr(0, text.find('/'));
    if (!text.starts_with(bucketPrefix) || text.size() == bucketPrefix.size())
        return std::nullopt;
    for (char c : text.substr(bucketPrefix.size())) {
        if (!((c >= 'a' && c <= 'z') || isDigit(c) || c == '_'))
            return std::nullopt;
    }
    // text is a view into the local trimmed, so the result has to be a copy that outlives this
    // call.
    return std::string(text);
}

// --- Outcome ----------------------------------------------------------------------------------------

PlayImport::Failure::Failure(Kind kind, int64_t status)
    : Error(failureText(kind, status)), kind_(kind), status_(kind == Kind::server ? status : 0) {}

std::string_view PlayImport::Failure::name(Kind kind) {
    switch (kind) {
        case Kind::server:
            return "server";
        case Kind::badCredentials:
            return "badCredentials";
        case Kind::permissionMissing:
            return "permissionMissing";
        case Kind::bucketNotFound:
            return "bucketNotFound";
        case Kind::offline:
            return "offline";
        case Kind::damagedFile:
            return "damagedFile";
        case Kind::unreadable:
            return "unreadable";
    }
    // Reached only by a value that is none of the enumerators. As the switch has no default, a
    // compiler can warn when a new kind is added without a name.
    return "unreadable";
}

std::ostream& operator<<(std::ostream& out, const PlayImport::Failure& failure) {
    return out << failure.text();
}

std::ostream& operator<<(std::ostream& out, const PlayImport& outcome) {
    if (const PlayImport::Imported* imported = outcome.asImported()) {
        out << "imported(" << imported->files << ", ";
        // The day is absent when the app has no stored totals, which can happen even after a
        // successful import.
        if (imported->lastDay)
            out << *imported->lastDay;
        else
            out << "no day";
        return out << ", " << (imported->termsGrouped ? "true" : "false") << ")";
    }
    if (const PlayImport::Failure* failure = outcome.failure())
        return out << "failed(" << *failure << ")";
    return out << "nothingYet";
}

// --- Requests ---------------------------------------------------------------------------------------

std::optional<HTTPRequest> PlayReportsClient::listRequest(std::string_view bucket, std::string_view prefix,
                                                          std::string_view token,
                                                          std::optional<std::string_view> pageToken) {
    // The fields parameter limits the answer to what list() reads. Dropping nextPageToken from it
    // would make a long listing look complete after its first page, and dropping generation would
    // leave the ledger keys unable to tell a rewritten file from the old one.
    std::string url = std::string(apiBase) + WebAddress::percentEncoded(bucket) +
                      "/o?prefix=" + WebAddress::percentEncoded(prefix) +
                      "&fields=items(name,generation),nextPageToken";
    if (pageToken)
        url += "&pageToken=" + WebAddress::percentEncoded(*pageToken);
    if (!WebAddress::isWebAddress(url))
        return std::nullopt;
    return authorizedGET(std::move(url), token);
}

std::optional<HTTPRequest> PlayReportsClient::downloadRequest(std::string_view bucket, std::string_view name,
                                                              std::string_view token) {
    // alt=media asks for the object's content; without it the API answers with the object's
    // metadata as JSON.
    std::string url = std::string(apiBase) + WebAddress::percentEncoded(bucket) + "/o/" +
                      WebAddress::percentEncoded(name) + "?alt=media";
    if (!WebAddress::isWebAddress(url))
        return std::nullopt;
    return authorizedGET(std::move(url), token);
}

// --- Names ------------------------------------------------------------------------------------------

std::string PlayReportsClient::reportPrefix(std::string_view package) {
    // The closing "_" keeps "com.example2" out of a listing for "com.example", but
    // "com.example_beta" still matches; isMonthFile sorts those out afterwards.
    return std::string(namePrefix) + std::string(package) + "_";
}

bool PlayReportsClient::isMonthFile(std::string_view name, std::string_view prefix) {
    // The exact length is what tells packages apart: for the prefix of "com.example", a file of
    // "com.example_beta" is five characters too long. It also guarantees that the six characters
    // read below exist.
    if (name.size() != prefix.size() + 6 + trafficSourceEnding.size() || !name.starts_with(prefix) ||
        !name.ends_with(trafficSourceEnding))
        return false;
    return allDigits(name.substr(prefix.size(), 6));
}

std::optional<std::string> PlayReportsClient::month(std::string_view name) {
    // The 7 is one "_" plus six digits. This test has to come before the subtractions below, which
    // are unsigned and would wrap around on a shorter name.
    if (!name.ends_with(trafficSourceEnding) || name.size() < trafficSourceEnding.size() + 7)
        return std::nullopt;
    std::string_view digits = name.substr(name.size() - trafficSourceEnding.size() - 6, 6);
    if (name[name.size() - trafficSourceEnding.size() - 7] != '_' || !allDigits(digits))
        return std::nullopt;
    // For "202413" the last two digits give 1 * 10 + 3 = 13, which is refused; "202403" gives 3
    // and is returned as "2024-03".
    const int month = (digits[4] - '0') * 10 + (digits[5] - '0');
    if (month < 1 || month > 12)
        return std::nullopt;
    return std::string(digits.substr(0, 4)) + "-" + std::string(digits.substr(4, 2));
}

// --- Steps ------------------------------------------------------------------------------------------

PlayReportsClient::PlayReportsClient(PlayServiceAccount account, std::shared_ptr<HTTPTransport> transport,
                                     std::function<Instant()> now, size_t maxReportBytes)
    : account_(std::move(account)),
      transport_(std::move(transport)),
      now_(std::move(now)),
      maxReportBytes_(maxReportBytes) {}

HTTPResponse PlayReportsClient::send(const HTTPRequest& request) const {
    try {
        return PlayAuth::send(*transport_, request);
    } catch (const PlayError& error) {
        throw failureOf(error);
    } catch (const TransportError& error) {
        switch (error.code()) {
            case TransportError::Code::cancelled:
                // Rethrown as the TransportError it is. The per-file handlers of
                // importListingTraffic do not catch that type, so cancelling stops the import
                // instead of counting as one bad file.
                throw;
            case TransportError::Code::dataLengthExceedsMaximum:
                throw Failure::unreadable();
            default:
                throw Failure::server(0);
        }
    }
}

std::string PlayReportsClient::accessToken() const {
    try {
        return PlayAuth::accessToken(account_, *transport_, now_(), scope);
    } catch (const PlayError& error) {
        throw failureOf(error);
    } catch (const TransportError& error) {
        if (error.code() == TransportError::Code::cancelled)
            throw;
        throw Failure::server(0);
    }
}

std::vector<PlayReportsClient::Object> PlayReportsClient::list(std::string_view bucket,
                                                               std::string_view prefix,
                                                               std::string_view token) const {
    std::vector<Object> objects;
    // Holds the page tokens met so far, both to notice a repeated one and to bound the number of
    // pages.
    std::set<std::string> seenTokens;
    std::optional<std::string> pageToken;
    while (true) {
        std::optional<HTTPRequest> request = listRequest(bucket, prefix, token, pageToken);
        if (!request)
            throw Failure::unreadable();
        HTTPResponse response = send(*request);
        switch (response.status) {
            case 401:
                throw Failure::badCredentials();
            case 403:
                throw Failure::permissionMissing();
            case 404:
                // A 404 here speaks of the bucket itself: a prefix that matches no object is
                // answered with success and an empty listing.
                throw Failure::bucketNotFound();
            default:
                if (response.status < 200 || response.status > 299)
                    throw Failure::server(response.status);
        }
        std::optional<AnswerJSON::Value> answer = AnswerJSON::parse(response.body);
        const AnswerJSON::Value* root = answer ? AnswerJSON::object(&*answer) : nullptr;
        if (!root)
            throw Failure::unreadable();
        for (const AnswerJSON::Value* item : AnswerJSON::objects(AnswerJSON::member(root, "items"))) {
            const std::string* name = AnswerJSON::text(AnswerJSON::member(item, "name"));
            if (!name)
                continue;
            const std::string* generation = AnswerJSON::text(AnswerJSON::member(item, "generation"));
            // An object without a usable generation is kept with an empty one, so its ledger key
            // ends in a bare "#".
            objects.push_back(Object{*name, generation ? *generation : std::string()});
        }
        const std::string* next = AnswerJSON::text(AnswerJSON::member(root, "nextPageToken"));
        if (!next)
            return objects;
        // insert reports false for a token seen before, which would mean going in a circle. The
        // first page needs no token, so 499 tokens allow 500 pages; a 500th distinct token throws,
        // and the objects gathered so far are dropped rather than passed off as the full listing.
        if (!seenTokens.insert(*next).second || seenTokens.size() > maxPageTokens)
            throw Failure::unreadable();
        pageToken = *next;
    }
}

std::string PlayReportsClient::download(std::string_view bucket, std::string_view name,
                                        std::string_view token) const {
    std::optional<HTTPRequest> request = downloadRequest(bucket, name, token);
    if (!request)
        throw Failure::unreadable();
    HTTPResponse response = send(*request);
    if (response.status == 403)
        throw Failure::permissionMissing();
    // Other refusals keep their number here: a file deleted since the listing gives server(404),
    // not bucketNotFound.
    if (response.status < 200 || response.status > 299)
        throw Failure::server(response.status);
    // This cap is checked on the body already received, before it is parsed; a body of exactly
    // maxReportBytes_ still passes.
    if (response.body.size() > maxReportBytes_)
        throw Failure::unreadable();
    // body is a member of a local, which a plain return would copy; the move avoids duplicating a
    // large report.
    return std::move(response.body);
}

// --- Import -----------------------------------------------------------------------------------------

PlayImport PlayReportsClient::importListingTraffic(std::string_view package, std::string_view bucket,
                                                   int64_t appID, const QuorvelDatabase& database) const {
    std::string token;
    std::vector<Object> objects;
    const std::string prefix = reportPrefix(package);
    // A failure in these two steps ends the import before the database is touched, unlike a
    // failure of a single file further down.
    try {
        token = accessToken();
        objects = list(bucket, prefix, token);
    } catch (const Failure& failure) {
        return PlayImport::failed(failure);
    } catch (...) {
        logUnexpected("Google Play reports: the list");
        return PlayImport::failed(Failure::unreadable());
    }

    std::vector<Object> reports;
    for (Object& object : objects) {
        if (isMonthFile(object.name, prefix))
            reports.push_back(std::move(object));
    }
    // Byte order of UTF-8 is code-point order; "yyyyMM" in the name makes it oldest month first.
    std::stable_sort(reports.begin(), reports.end(),
                     [](const Object& a, const Object& b) { return a.name < b.name; });
    // Decided by what the bucket lists, not by what is new: when each file was read earlier, the
    // outcome is imported with 0 files.
    if (reports.empty())
        return PlayImport::nothingYet();

    int64_t files = 0;
    std::optional<Failure> firstFailure;
    try {
        for (const Object& report : reports) {
            // A rewritten object gets a new generation and with it a new key, so "...csv#5" being
            // in the ledger does not stop "...csv#6" from being read.
            const std::string key = report.name + "#" + report.generation;
            if (HistoryStore::wasRead(database, ledgerSource, key))
                continue;
            // A month that cannot be (2024-13) is never marked, so it is passed over on every import.
            std::optional<std::string> reportMonth = month(report.name);
            if (!reportMonth)
                continue;
            // Stands outside the inner try, so that a cancellation leaves the loop instead of
            // being noted as this file's failure.
            Task::checkCancellation();
            std::vector<PlayListingRow> rows;
            try {
                // Download and both parsing stages finish before anything is saved, so a file that
                // fails in one of them leaves the stored rows as they were.
                rows = PlayReportFile::listing(PlayReportFile::rows(download(bucket, report.name, token)));
            } catch (const PlayReportFileError&) {
                if (!firstFailure)
                    firstFailure = Failure::damagedFile();
                continue;
            } catch (const Failure& failure) {
                if (!firstFailure)
                    firstFailure = failure;
                continue;
            }
            // Saving has to come before marking. If saving throws, the file stays unmarked and the
            // next import reads it again; in the reverse order the month would be skipped from
            // then on without its rows.
            PlayTrafficStore::savePlayListing(database, appID, *reportMonth, rows);
            HistoryStore::markRead(database, ledgerSource, key, appID, now_());
            ++files;
        }
        // One failed file decides the outcome even if others went well. With three new files and a
        // 403 on the second, the first and third are stored and marked, yet the result is
        // failed(permissionMissing) and the count is not reported.
        if (firstFailure)
            return PlayImport::failed(*firstFailure);

        // Queried from the database after the loop, so the day and the flag cover earlier imports
        // too and are filled in even when no file was new.
        std::vector<PlayListingTotal> totals = PlayTrafficStore::playListing(database, appID);
        const bool termsGrouped = PlayTrafficStore::playSearchTerms(database, appID).empty();
        std::optional<Day> lastDay;
        // Taking the last element as the latest day relies on playListing returning its totals in
        // ascending day order.
        if (!totals.empty())
            lastDay = totals.back().day;
        return PlayImport::imported(files, lastDay, termsGrouped);
    } catch (...) {
        // Database errors and cancellations end up here. Files already marked are skipped by the
        // next import, which carries on with the remaining ones.
        logUnexpected("Google Play reports: the import");
        return PlayImport::failed(Failure::unreadable());
    }
}

}  // namespace quorvel
