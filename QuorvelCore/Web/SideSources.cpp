/*
 * Keeps runs of failing days in a text setting, and turns circuit keys into alerts. record reads
 * the stored run, then extends, restarts or clears it and answers its length, so the count
 * survives only in the database. On the alert side, alert asks source what a key serves; source
 * splits the key into host and path, tries the exact names and then falls back to the image-domain
 * endings. The two halves share no data.
 */
#include "QuorvelCore/Web/SideSources.h"

#include <chrono>
#include <ostream>
#include <vector>

#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SettingStore.h"
#include "QuorvelCore/Records/Common/StoreHosts.h"
#include "QuorvelCore/Strings/Failures.h"
#include "QuorvelCore/Strings/Health.h"
#include "QuorvelCore/Strings/Sources.h"
#include "QuorvelCore/Strings/Strings.h"

namespace quorvel {

namespace SideSources {

namespace {

// Days from `first` through `last`, both included. Days carry no time zone, so UTC counts exactly.
int64_t daysThrough(const Day& first, const Day& last) {
    const Calendar utc = Calendar::utc();
    // Each UTC day has 24 hours, so the cast below drops nothing; a zone with a 23-hour day could
    // lose one. From 2025-03-05 through 2025-03-07 the span is 48 hours, or 2 days, and adding 1
    // gives 3.
    const auto span = last.startDate(utc) - first.startDate(utc);
    return std::chrono::duration_cast<std::chrono::days>(span).count() + 1;
}

// Drops pieces that are empty or do not parse without telling the caller, who must therefore check
// the count: one readable day beside a broken one comes back as a single day.
std::vector<Day> readDays(std::string_view value) {
    std::vector<Day> days;
    size_t at = 0;
    while (at < value.size()) {
        const size_t space = value.find(' ', at);
        const std::string_view piece =
            value.substr(at, space == std::string_view::npos ? value.npos : space - at);
        if (!piece.empty()) {
            if (std::optional<Day> day = Day::parse(piece))
                days.push_back(*day);
        }
        if (space == std::string_view::npos)
            break;
        at = space + 1;
    }
    return days;
}

}  // namespace

std::string settingKey(SideSource source) {
    return "source." + std::string(rawValue(source));
}

std::optional<int64_t> record(SideSource source, bool worked, const Day& day, const QuorvelDatabase& db) {
    const std::string key = settingKey(source);
    const std::string value = SettingStore::setting(db, key).value_or("");
    if (worked) {
        if (!value.empty())
            SettingStore::setSetting(db, key, "");
        return std::nullopt;
    }
    const std::vector<Day> run = readDays(value);
    // The day is already the end of the run, so the count is answered without a write. A run of
    // one day is stored as the same day twice, so it too has two entries.
    if (run.size() == 2 && run[1] == day)
        return daysThrough(run[0], day);
    // With "2025-03-05 2025-03-06" stored, a failure on 2025-03-07 keeps the first day and answers
    // 3. A failure on 2025-03-08 leaves a gap, so the run restarts there and answers 1. The size
    // is tested first because run may be empty.
    const bool continues = run.size() == 2 && run[1] == day.adding(-1);
    const Day first = continues ? run[0] : day;
    SettingStore::setSetting(db, key, first.string() + " " + day.string());
    return daysThrough(first, day);
}

}  // namespace SideSources

namespace HostAlerts {

bool Source::operator==(const Source& other) const {
    if (kind != other.kind)
        return false;
    switch (kind) {
        case Kind::storeSearch:
        case Kind::storeSuggestions:
        case Kind::iconHosts:
            return store == other.store;
        case Kind::listingReads:
            return name == other.name;
        default:
            return true;
    }
}

std::ostream& operator<<(std::ostream& out, const Source& source) {
    switch (source.kind) {
        case Source::Kind::storeSearch:
            return out << "storeSearch(" << storedValue(source.store) << ")";
        case Source::Kind::listingReads:
            return out << "listingReads(" << source.name << ")";
        case Source::Kind::storeSuggestions:
            return out << "storeSuggestions(" << storedValue(source.store) << ")";
        case Source::Kind::iconHosts:
            return out << "iconHosts(" << storedValue(source.store) << ")";
        case Source::Kind::webSearch:
            return out << "webSearch";
        case Source::Kind::lookupHost:
            return out << "lookupHost";
        case Source::Kind::adsHosts:
            return out << "adsHosts";
        case Source::Kind::otherServer:
            return out << "otherServer";
    }
    return out;
}

namespace {

bool endsWith(std::string_view text, std::string_view end) {
    // The length test has to come first: with a shorter text the unsigned subtraction would wrap
    // around and substr would throw.
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// At most two pieces at the first "/" that does not leave an empty piece; empty pieces are dropped.
std::vector<std::string_view> splitOnce(std::string_view key) {
    std::vector<std::string_view> pieces;
    size_t from = 0;
    // The loop ends once a piece is stored, so later slashes stay in the second piece: "host/a/b"
    // gives "host" and "a/b". A leading slash only moves the start, and "host/" gives "host"
    // alone.
    for (size_t i = 0; i < key.size() && pieces.empty(); ++i) {
        if (key[i] != '/')
            continue;
        if (i > from)
            pieces.push_back(key.substr(from, i - from));
        from = i + 1;
    }
    if (from < key.size())
        pieces.push_back(key.substr(from));
    return pieces;
}

std::optional<Source> namedHost(std::string_view host) {
    if (host == StoreHosts::appStoreSearch)
        return Source::storeSearch(Store::appStore);
    if (host == StoreHosts::googlePlayWeb)
        return Source::storeSearch(Store::googlePlay);
    if (host == StoreHosts::appStoreWeb)
        return Source::webSearch();
    if (host == StoreHosts::iTunesLookup)
        return Source::lookupHost();
    if (host == StoreHosts::appleSearchAdsAPI || host == StoreHosts::appleSignInToken)
        return Source::adsHosts();
    return std::nullopt;
}

std::optional<Source> namedPath(std::string_view host, std::string_view path) {
    if (path == "listing") {
        if (host == StoreHosts::googlePlayWeb)
            return Source::listingReads("Google Play");
        if (host == StoreHosts::appStoreWeb)
            return Source::listingReads(Strings::Sources::appStorePage());
        if (host == StoreHosts::iTunesLookup)
            return Source::listingReads(Strings::Sources::iTunesAPI());
    }
    if (path == "suggest") {
        if (host == StoreHosts::appStoreSearch)
            return Source::storeSuggestions(Store::appStore);
        if (host == StoreHosts::googlePlayWeb)
            return Source::storeSuggestions(Store::googlePlay);
    }
    return std::nullopt;
}

}  // namespace

Source source(std::string_view key) {
    const std::vector<std::string_view> pieces = splitOnce(key);
    // A key that is empty or made only of slashes has no pieces and is compared whole.
    const std::string_view host = pieces.empty() ? key : pieces[0];
    // A key with a path is looked up by namedPath alone and never falls back to namedHost, so
    // trouble on one path is not reported as trouble with the host's search.
    const std::optional<Source> named = pieces.size() < 2 ? namedHost(host) : namedPath(host, pieces[1]);
    if (named)
        return *named;
    // Only the host is compared, so an image host counts as iconHosts with or without a path.
    // Exact names were tried above and win over an ending.
    if (endsWith(host, StoreHosts::appStoreImageDomain))
        return Source::iconHosts(Store::appStore);
    for (std::string_view domain : StoreHosts::googlePlayImageDomains) {
        if (endsWith(host, domain))
            return Source::iconHosts(Store::googlePlay);
    }
    return Source::otherServer();
}

Alert alert(std::string_view key, FailureReason reason, const Day& day, Instant at) {
    // Every reason but these two is treated as a refusal by the sources that tell the two apart.
    const bool format = reason == FailureReason::formatChanged || reason == FailureReason::invalidResponse;
    const Source from = source(key);
    const AlertKind storeKind = format ? AlertKind::formatChanged : AlertKind::hostBlocked;
    // This value stands for the sources below whose message does not depend on the reason; the
    // other cases replace it with storeKind.
    AlertKind kind = AlertKind::sourceStopped;
    std::string message;
    switch (from.kind) {
        case Source::Kind::storeSearch: {
            kind = storeKind;
            const std::string subject = Strings::storeSubject(from.store);
            message = format ? Strings::formatChanged(subject) : Strings::hostBlocked(subject);
            break;
        }
        case Source::Kind::listingReads:
            kind = storeKind;
            message =
                format ? Strings::listingUnreadable(from.name) : Strings::Health::listingRefused(from.name);
            break;
        case Source::Kind::webSearch:
            kind = storeKind;
            message = Strings::Health::crossCheckStopped(!format);
            break;
        case Source::Kind::storeSuggestions:
            message = Strings::Health::suggestionsStopped(from.store);
            break;
        case Source::Kind::iconHosts:
            message = Strings::Health::iconsStopped(from.store);
            break;
        case Source::Kind::lookupHost:
            message = Strings::Health::lookupsStopped();
            break;
        case Source::Kind::adsHosts:
            message = Strings::Health::appleAdsStopped();
            break;
        case Source::Kind::otherServer:
            message = Strings::Health::serverStopped();
            break;
    }
    return Alert{std::nullopt, day, kind, std::string(key), std::move(message), at, false};
}

}  // namespace HostAlerts

}  // namespace quorvel
