/*
 * Brings past store pages of an app from the web archive into the database. importHistory turns
 * the app into page addresses, has captures list at most one capture a month for them, drops those
 * marked as read and fetches the rest oldest first until the budget is spent. Requests pass
 * through get, which repeats server failures, and getOnce, which waits for the pacer and turns
 * transport errors and statuses into Failure or CancellationError. The read marks in the database
 * are what lets a later call go on where this one ended.
 */
#include "QuorvelCore/Listings/ListingArchive.h"

#include <fmt/format.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <ostream>
#include <utility>

#include "QuorvelCore/Base/AnswerJSON.h"
#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Base/ValidUTF8.h"
#include "QuorvelCore/Base/Version.h"
#include "QuorvelCore/Base/WebAddress.h"
#include "QuorvelCore/Database/HistoryStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SettingStore.h"
#include "QuorvelCore/Listings/ArchivedListing.h"
#include "QuorvelCore/Records/Common/StoreHosts.h"
#include "QuorvelCore/Vocabulary/MakerAddresses.h"
#include "QuorvelCore/Web/HTTPTransport.h"
#include "QuorvelCore/Web/HostPacer.h"
#include "QuorvelCore/Web/Sleeper.h"
#include "QuorvelCore/Web/WebAddressReading.h"

namespace quorvel {

namespace {

using Failure = ArchiveImport::Failure;

// The order in fl fixes the cells of each row: captures takes the time stamp from row[0] and the
// address from row[1]. collapse=timestamp:6 compares the first six digits, year and month, so
// 20210304101500 and 20210320080000 fall together as 202103.
constexpr std::string_view cdxQueryTail =
    "&output=json&fl=timestamp,original,digest&filter=statuscode:200"
    "&collapse=timestamp:6";

std::string archiveRoot() {
    return fmt::format("https://{}", StoreHosts::webArchive);
}

// The text as an address curl can send: bytes outside ASCII (letters the CDX encoding keeps, an
// archived address as the archive wrote it) become their %XX escapes; nothing when the result is no
// http(s) address.
std::optional<std::string> formedURL(std::string_view text) {
    // ASCII is copied as it stands, percent signs included, so parts escaped by encode are not
    // escaped twice. A two-byte letter such as é (C3 A9) becomes %C3%A9.
    std::string url;
    url.reserve(text.size());
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80)
            url += fmt::format("%{:02X}", byte);
        else
            url += c;
    }
    if (!WebAddress::isWebAddress(url))
        return std::nullopt;
    return url;
}

// A time stamp goes into the capture's path: digits only, so that it cannot change the path.
bool isStamp(std::string_view timestamp) {
    return !timestamp.empty() && timestamp.find_first_not_of("0123456789") == std::string_view::npos;
}

bool isNumberCharacter(UChar32 c) {
    return (U_GET_GC_MASK(c) & U_GC_N_MASK) != 0;
}

// "id" followed only by number characters ("id" alone qualifies too).
bool isIDComponent(std::string_view component) {
    if (!component.starts_with("id"))
        return false;
    component.remove_prefix(2);
    for (size_t at = 0; at < component.size();) {
        const UTF8Sequence sequence = utf8SequenceAt(component, at);
        if (!sequence.whole || !isNumberCharacter(static_cast<UChar32>(sequence.value)))
            return false;
        at += sequence.length;
    }
    return true;
}

bool isCancelled(const TransportError& error) {
    return error.code() == TransportError::Code::cancelled;
}

}  // namespace

std::string ListingArchive::userAgent() {
    return fmt::format("Keldra/{} (+{})", Quorvel::version, MakerAddresses::webSite);
}

ListingArchive::ListingArchive(std::shared_ptr<HTTPTransport> transport, std::shared_ptr<Sleeper> sleeper)
    : transport_(std::move(transport)),
      sleeper_(sleeper),
      pacer_(std::make_shared<HostPacer>(pacingInterval, pacingJitter, std::move(sleeper))) {}

std::string ListingArchive::totalSetting(int64_t appID) {
    return fmt::format("history.archive.total.{}", appID);
}

std::string ListingArchive::fileID(int64_t appID, std::string_view timestamp) {
    return fmt::format("{}:{}", appID, timestamp);
}

std::optional<std::string> ListingArchive::slug(std::string_view lookup) {
    const std::optional<AnswerJSON::Value> answer = AnswerJSON::parse(lookup);
    if (!answer || !answer->is_object())
        return std::nullopt;
    const std::vector<const AnswerJSON::Value*> results =
        AnswerJSON::objects(AnswerJSON::member(&*answer, "results"));
    if (results.empty())
        return std::nullopt;
    const std::string* address = AnswerJSON::text(AnswerJSON::member(results.front(), "trackViewUrl"));
    if (!address)
        return std::nullopt;
    const std::optional<WebAddressReading> url = readWebAddress(*address);
    if (!url)
        return std::nullopt;
    // With /us/app/some-name/id123 the pieces are us, app, some-name and id123, and the answer is
    // some-name. With /us/app/id123 the piece before the id is app, which belongs to the path and
    // is no name. The first id piece decides; later ones are not looked at.
    const std::vector<std::string> components = nonEmptyPieces(url->path, '/');
    for (size_t i = 0; i < components.size(); ++i) {
        if (!isIDComponent(components[i]))
            continue;
        if (i == 0 || components[i - 1] == "app")
            return std::nullopt;
        return components[i - 1];
    }
    return std::nullopt;
}

// The position in the returned list becomes the rank in captures, so the address to be preferred
// for a month must come first. An empty slug counts as none, since it would leave a double slash
// in the path.
std::vector<std::string> ListingArchive::addresses(const TrackedApp& app,
                                                   const std::optional<std::string>& slug) {
    if (app.store == Store::googlePlay)
        return {fmt::format("{}/store/apps/details?id={}", StoreHosts::googlePlayWeb, app.storeID)};
    if (slug && !slug->empty())
        return {fmt::format("{}/us/app/{}/id{}", StoreHosts::appStoreWeb, *slug, app.storeID),
                fmt::format("{}/us/app/{}/id{}?mt=8", StoreHosts::iTunesLookup, *slug, app.storeID)};
    return {fmt::format("{}/us/app/id{}", StoreHosts::appStoreWeb, app.storeID)};
}

std::string ListingArchive::encode(std::string_view text) {
    std::string encoded;
    encoded.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const UTF8Sequence sequence = utf8SequenceAt(text, at);
        if (!sequence.whole)
            return std::string(text);
        const auto c = static_cast<UChar32>(sequence.value);
        // A question mark, = or & must not stay, or the archive would take the rest of the page
        // address for parameters of its own query: details?id=a.b becomes details%3Fid%3Da.b.
        const bool kept =
            (U_GET_GC_MASK(c) & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) != 0 ||
            (c < 0x80 && std::string_view("-._~/").find(static_cast<char>(c)) != std::string_view::npos);
        if (kept) {
            encoded.append(text.substr(at, sequence.length));
        } else {
            for (size_t i = 0; i < sequence.length; ++i)
                encoded += fmt::format("%{:02X}", static_cast<unsigned char>(text[at + i]));
        }
        at += sequence.length;
    }
    return encoded;
}

std::string ListingArchive::getOnce(const std::string& url, bool capture) const {
    // The wait stands here and not in get, so that each retry is paced as well.
    pacer_->wait(StoreHosts::webArchive);
    HTTPRequest request{url, "GET", {{"User-Agent", userAgent()}}};
    HTTPResponse response;
    try {
        response = transport_->send(request);
    } catch (const TransportError& error) {
        if (isCancelled(error))
            throw CancellationError();
        // These three codes mean that the device has no usable connection. Any other transport
        // error becomes a server failure with status 0, which get tries again.
        switch (error.code()) {
            case TransportError::Code::notConnectedToInternet:
            case TransportError::Code::internationalRoamingOff:
            case TransportError::Code::dataNotAllowed:
                throw Failure::offline();
            default:
                throw Failure::server(0);
        }
    }
    if (response.status >= 200 && response.status <= 299)
        return std::move(response.body);
    if (response.status == 429)
        throw Failure::busy();
    // The archive has no copy of that page after all: read as a page without a listing.
    if (response.status == 404 && capture)
        return {};
    throw Failure::server(response.status);
}

std::string ListingArchive::get(const std::string& url, bool capture) const {
    for (size_t retries = 0;; ++retries) {
        try {
            return getOnce(url, capture);
        } catch (const Failure& failure) {
            // With two waits the third server failure is final: at retries 0 the loop sleeps 10 s,
            // at 1 it sleeps 30 s, and at 2 the failure goes out. The same test keeps the index
            // below within retryWaits.
            if (failure.kind() != Failure::Kind::server || retries >= retryWaits.size())
                throw;
        }
        sleeper_->sleep(retryWaits[retries]);
    }
}

std::vector<ListingArchive::Capture> ListingArchive::captures(
    const std::vector<std::string>& addresses) const {
    // The query collapses months within one address only; this map does it across addresses. If
    // address 0 lists 20200105120000 and address 1 lists 20200120120000, both have the key 202001
    // and the first stays, with rank 0.
    std::map<std::string, Capture> byMonth;
    for (size_t i = 0; i < addresses.size(); ++i) {
        const std::optional<std::string> url = formedURL(
            archiveRoot() + "/cdx/search/cdx?url=" + encode(addresses[i]) + std::string(cdxQueryTail));
        if (!url)
            continue;
        const std::string body = get(*url, false);
        const std::optional<AnswerJSON::Value> rows = AnswerJSON::parse(body);
        if (!rows || !rows->is_array())
            throw Failure::unreadable();
        // The whole answer is checked before a row is used, because str() below relies on string
        // cells; one odd cell fails the listing as a whole.
        for (const AnswerJSON::Value& row : *rows)
            if (!row.is_array() || !std::all_of(row.begin(), row.end(), [](const AnswerJSON::Value& cell) {
                    return cell.is_string();
                }))
                throw Failure::unreadable();
        bool header = true;
        for (const AnswerJSON::Value& row : *rows) {
            if (std::exchange(header, false) || row.size() < 2)
                continue;
            std::string timestamp = row[0].str();
            const std::string month = timestamp.substr(0, 6);
            // Addresses are asked in rank order, so a month already held was seen at a lower or equal
            // rank: the first row of a month wins.
            if (byMonth.contains(month))
                continue;
            byMonth.emplace(month, Capture{std::move(timestamp), row[1].str(), static_cast<int64_t>(i)});
        }
    }
    std::vector<Capture> list;
    list.reserve(byMonth.size());
    for (auto& [month, capture] : byMonth)
        list.push_back(std::move(capture));
    // Stamps of equal length compare as text in the order of time, so the oldest capture comes
    // first and a spent budget leaves the newest for later.
    std::stable_sort(list.begin(), list.end(),
                     [](const Capture& a, const Capture& b) { return a.timestamp < b.timestamp; });
    return list;
}

ArchiveImport ListingArchive::importHistory(const TrackedApp& app, const std::optional<std::string>& slug,
                                            const QuorvelDatabase& db, int64_t pages,
                                            const Progress& progress) const {
    if (!app.id)
        return ArchiveImport::failed(Failure::unreadable());
    const int64_t appID = *app.id;

    std::vector<Capture> listed;
    try {
        listed = captures(addresses(app, slug));
    } catch (const CancellationError&) {
        return ArchiveImport::imported(0, 0, 0);
    } catch (const Failure& failure) {
        return ArchiveImport::failed(failure);
    } catch (...) {
        logUnexpected("listing the web archive's captures");
        return ArchiveImport::failed(Failure::unreadable());
    }
    if (listed.empty())
        return ArchiveImport::noCaptures();

    int64_t imported = 0;
    int64_t unreadable = 0;
    int64_t otherLanguage = 0;
    try {
        const auto total = static_cast<int64_t>(listed.size());
        SettingStore::setSetting(db, totalSetting(appID), std::to_string(total));
        // The pointers lead into listed, which must not grow or be reordered while they are in
        // use.
        std::vector<const Capture*> pending;
        for (const Capture& capture : listed)
            if (!HistoryStore::wasRead(db, source, fileID(appID, capture.timestamp)))
                pending.push_back(&capture);
        // Captures read in earlier calls count as examined: with 48 listed and 30 marked, progress
        // starts at (30, 48), and a fully used budget of 10 ends it at (40, 48) with 8 left.
        int64_t examined = total - static_cast<int64_t>(pending.size());
        if (progress)
            progress(examined, total);

        for (const Capture* capture : pending) {
            // The budget spent: the rest stays pending for a later call.
            if (imported + unreadable + otherLanguage >= pages)
                break;
            if (Task::isCancelled())
                break;
            // The id_ after the stamp asks the archive for the page as it was captured, without
            // its rewritten links and toolbar.
            const std::optional<std::string> url =
                isStamp(capture->timestamp)
                    ? formedURL(archiveRoot() + "/web/" + capture->timestamp + "id_/" + capture->original)
                    : std::nullopt;
            if (!url)
                continue;
            const std::string page = get(*url, true);
            const std::optional<std::string> language =
                ArchivedListing::language(ArchivedListing::text(page));
            // A page that names no language is taken as English. Lower case lets EN-us and en-US
            // pass the same prefix test.
            std::string lowered = language.value_or("en");
            std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            if (!lowered.starts_with("en")) {
                ++otherLanguage;
            } else if (std::optional<ListingSnapshot> snapshot = ArchivedListing::read(app.store, page)) {
                HistoryStore::saveArchivedListing(db, appID, capture->timestamp, capture->original,
                                                  *snapshot);
                ++imported;
            } else {
                ++unreadable;
            }
            // Marked for all three outcomes, so that unreadable and other-language pages are not
            // fetched again. The mark must follow the save: if the save throws, the capture stays
            // unmarked and a later call reads it again, while a mark set first would lose the
            // listing.
            HistoryStore::markRead(db, source, fileID(appID, capture->timestamp), appID, sleeper_->now());
            ++examined;
            if (progress)
                progress(examined, total);
        }
    } catch (const CancellationError&) {
    } catch (const Failure& failure) {
        // The counts are dropped here, but captures stored and marked before the failure stay so,
        // and the next call goes on after them.
        return ArchiveImport::failed(failure);
    } catch (...) {
        logUnexpected("importing the web archive's captures");
        return ArchiveImport::failed(Failure::unreadable());
    }
    // Reached when the list is done, the budget is spent or the task is cancelled; a capture whose
    // fetch was cut off has no mark and stays pending.
    return ArchiveImport::imported(imported, unreadable, otherLanguage);
}

std::ostream& operator<<(std::ostream& out, const ListingArchive::Capture& capture) {
    return out << capture.timestamp << " " << capture.original << " (rank " << capture.rank << ")";
}

}  // namespace quorvel
