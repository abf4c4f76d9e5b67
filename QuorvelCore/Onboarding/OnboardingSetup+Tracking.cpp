// The keyword step of the first-run flow: the app's subtitle, the autocomplete lists of its
// candidates, and the tracking of the keywords the user ticked.
#include <algorithm>
#include <set>
#include <string_view>
#include <utility>

#include "QuorvelCore/AppStore/AppStoreProductPage.h"
#include "QuorvelCore/Base/OrElse.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Database/ListingStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/Listings/ListingRead.h"
#include "QuorvelCore/Onboarding/OnboardingKeywords.h"
#include "QuorvelCore/Onboarding/OnboardingSetup.h"
#include "QuorvelCore/Records/Common/Concept.h"
#include "QuorvelCore/Search/AppTitle.h"
#include "QuorvelCore/Search/SearchService.h"
#include "QuorvelCore/Search/SuggestionBook.h"
#include "QuorvelCore/Vocabulary/OnboardingCountries.h"
#include "QuorvelCore/Web/Fetcher.h"

namespace quorvel::OnboardingSetup {

namespace {

using Pair = std::pair<int64_t, int64_t>;
using Lists = std::map<std::string, std::vector<std::string>>;

// The order in which each keyword's stores are handled, and so the order of the trackings answered
// for it.
constexpr Store storeOrder[] = {Store::appStore, Store::iPad, Store::mac, Store::googlePlay};

// The NOT NULL test makes a local word without a form in use look like no row at all, so one
// fallback covers both cases. With phrase 10 pointing to 25, 25 is tracked; without a row, or with
// a null there, 10 itself is.
constexpr std::string_view usedPhraseSQL =
    "SELECT used_phrase_id FROM local_word WHERE phrase_id = ? AND used_phrase_id IS NOT NULL";
// A pair from `replacing` may still have its row here, because deletions come last. OR IGNORE
// passes over a uniqueness conflict instead of failing the whole write.
constexpr std::string_view trackSQL =
    "INSERT OR IGNORE INTO tracking (app_id, phrase_id, since) VALUES (?, ?, ?)";
constexpr std::string_view untrackSQL = "DELETE FROM tracking WHERE app_id = ? AND phrase_id = ?";

// The subtitle field of a snapshot, trimmed: nothing when the snapshot has no such field, an absent
// inner value when the field is blank (which still settles the question).
std::optional<std::optional<std::string>> subtitleField(const std::optional<ListingSnapshot>& snapshot) {
    if (!snapshot)
        return std::nullopt;
    const auto field = snapshot->fields.find(ListingField::subtitle);
    if (field == snapshot->fields.end())
        return std::nullopt;
    // A blank field returns a filled outer optional around an empty inner one. The caller's test
    // then succeeds and the search ends with no subtitle, instead of moving on to an older source.
    return nonEmpty(field->second);
}

// The last resort for a subtitle, and the only one that uses the network. No request for the app,
// a failed fetch, an unparsable page and a blank subtitle all come out as none, so the caller
// needs no error handling.
std::optional<std::string> productPageSubtitle(const TrackedApp& app, std::string_view country,
                                               const Fetcher& fetcher) {
    const std::optional<HTTPRequest> request = AppStoreProductPage::request(app.storeID, country);
    if (!request)
        return std::nullopt;
    const FetchOutcome outcome =
        fetcher.fetch(*request, ListingRead::circuitKey(*request), Fetcher::Patience::background);
    if (!outcome.isOK())
        return std::nullopt;
    return orElse(
        "First run: an App Store product page",
        [&] { return nonEmpty(AppStoreProductPage::parse(outcome.response.body).subtitle); },
        [](const std::exception_ptr&) { return std::optional<std::string>(); });
}

bool looksLikeATitle(const std::string& term) {
    return AppTitle::looksLikeATitle(term);
}

}  // namespace

// Sources are tried in turn and the first that settles the question wins, with the stored
// snapshots before the fetch so that the network is used only when they say nothing.
std::optional<std::string> subtitle(const TrackedApp& app, const std::optional<std::string>& known,
                                    std::string_view country, Day today, const QuorvelDatabase& db,
                                    const Fetcher* fetcher) {
    if (app.store == Store::googlePlay)
        return std::nullopt;
    // A blank `known` does not settle the question, unlike a blank snapshot field: the search goes
    // on.
    if (known)
        if (std::optional<std::string> given = nonEmpty(*known))
            return given;
    // Snapshots are looked up by the stored id, so an app not yet saved goes straight to the
    // product page.
    if (app.id) {
        const std::string code(country);
        const auto none = [](const std::exception_ptr&) { return std::optional<ListingSnapshot>(); };
        // A snapshot that cannot be read counts as none, which lets the later sources still be
        // tried.
        const std::optional<ListingSnapshot> todays = orElse(
            "First run: today's snapshot", [&] { return ListingStore::snapshot(db, *app.id, code, today); },
            none);
        // The test is on the outer optional, so this may return none: today's listing without a
        // subtitle must win over an earlier one that had it.
        if (auto field = subtitleField(todays))
            return *field;
        const std::optional<ListingSnapshot> earlier = orElse(
            "First run: the latest snapshot",
            [&]() -> std::optional<ListingSnapshot> {
                if (auto last = ListingStore::lastSnapshot(db, *app.id, code, today))
                    return std::move(last->second);
                return std::nullopt;
            },
            none);
        if (auto field = subtitleField(earlier))
            return *field;
    }
    if (fetcher == nullptr)
        return std::nullopt;
    return productPageSubtitle(app, country, *fetcher);
}

Lists suggestions(const std::vector<std::string>& prefixes, const Market& market,
                  std::shared_ptr<const QuorvelDatabase> db, std::shared_ptr<const SearchService> search,
                  Day today, Instant now) {
    // Taken before `search` is moved into the book, since the pointer may be null afterwards and
    // every call would then look offline.
    const bool live = search != nullptr;
    SuggestionBook book(std::move(db), std::move(search), market, today, now);
    // Without a search service the kept lists are loaded once and looked up per prefix; with one,
    // the book is asked prefix by prefix and this stays empty.
    const Lists kept = live ? Lists{} : book.known();
    Lists lists;
    for (const std::string& prefix : prefixes) {
        if (lists.contains(prefix))
            continue;
        if (live) {
            // The book answers a kept list without asking and keeps what the store answers.
            if (std::optional<std::vector<std::string>> terms = book.terms(prefix))
                lists.emplace(prefix, std::move(*terms));
        } else if (const auto found = kept.find(prefix); found != kept.end()) {
            lists.emplace(prefix, found->second);
        }
    }
    // Only the copy to be returned is filtered. A prefix whose terms all look like titles keeps
    // its key with an empty list, unlike one without an answer, which has no key.
    for (auto& [prefix, terms] : lists)
        std::erase_if(terms, looksLikeATitle);
    return lists;
}

std::vector<Tracking> track(const std::vector<std::string>& keywords,
                            const std::vector<std::string>& countries, const std::vector<TrackedApp>& apps,
                            const std::vector<Tracking>& replacing, Day today, const QuorvelDatabase& db) {
    return db.write([&](SQLiteConnection& connection) {
        return track(connection, keywords, countries, apps, replacing, today);
    });
}

// Works in three steps whose order matters: note which existing pairs must stay untouched, insert
// the wanted pairs, then delete what is left of `replacing`. Suppose phrases 10 and 11 of app 1
// are being replaced and the new keywords lead to 11 and 12. Then 11 and 12 are answered as made,
// and 10 is deleted.
std::vector<Tracking> track(SQLiteConnection& connection, const std::vector<std::string>& keywords,
                            const std::vector<std::string>& countries, const std::vector<TrackedApp>& apps,
                            const std::vector<Tracking>& replacing, Day today) {
    {
        std::set<Pair> replaced;
        for (const Tracking& tracking : replacing)
            replaced.emplace(tracking.appID, tracking.phraseID);
        // What is tracked already and was not made by the earlier commit stays as it is.
        std::set<Pair> kept;
        // Pairs in `replacing` are held out of `kept`, otherwise one chosen again would be skipped
        // below, be missing from the answer and then be deleted at the end.
        for (const TrackingRow& row : QuorvelDatabase::trackings(connection))
            if (row.app.id && row.phrase.id && !replaced.contains({*row.app.id, *row.phrase.id}))
                kept.emplace(*row.app.id, *row.phrase.id);

        const std::string since = today.string();
        std::vector<Tracking> made;
        std::set<std::string> seen;
        for (const std::string& written : keywords) {
            const std::string keyword = trimmingWhitespace(written);
            // Blank text is tested first, so it never enters `seen`. Repeats are compared by key,
            // so "Budget" followed by "budget" gives one keyword, written as "Budget".
            if (keyword.empty() || !seen.insert(OnboardingKeywords::key(keyword)).second)
                continue;
            const Concept concept_ = QuorvelDatabase::addConcept(connection, keyword);
            if (!concept_.id)
                continue;
            for (const Store store : storeOrder) {
                // Stays empty when the store's apps have no id yet; the loop over countries then
                // still adds the phrases, but no tracking.
                std::vector<int64_t> appIDs;
                for (const TrackedApp& app : apps)
                    if (app.store == store && app.id)
                        appIDs.push_back(*app.id);
                // Phrases are made for every store with apps, even when none of them is saved yet.
                const bool hasApps = std::any_of(apps.begin(), apps.end(),
                                                 [&](const TrackedApp& app) { return app.store == store; });
                if (!hasApps)
                    continue;
                for (const std::string& country : countries) {
                    // A country without a market on this store is passed over for this store only,
                    // as China is on Google Play, and can still be used on the others.
                    const std::optional<Market> market = OnboardingCountries::market(country, store);
                    if (!market)
                        continue;
                    const Phrase phrase =
                        QuorvelDatabase::addPhrase(connection, *concept_.id, *market, keyword);
                    if (!phrase.id)
                        continue;
                    // The local form the local-words feature put in use in this market is what is
                    // measured there.
                    const int64_t tracked =
                        connection.scalar<int64_t>(usedPhraseSQL, *phrase.id).value_or(*phrase.id);
                    for (const int64_t appID : appIDs) {
                        // The test uses the phrase really tracked, after the local form is
                        // resolved. A kept pair is also left out of the answer, so passing that
                        // answer back later as `replacing` cannot delete a tracking that this call
                        // did not make.
                        if (kept.contains({appID, tracked}))
                            continue;
                        connection.execute(trackSQL, appID, tracked, since);
                        made.push_back(Tracking{appID, tracked, today});
                    }
                }
            }
        }

        // Reduced to app and phrase, because the dates may differ: a replaced tracking can carry
        // an earlier day than the one made now.
        std::set<Pair> madePairs;
        for (const Tracking& tracking : made)
            madePairs.emplace(tracking.appID, tracking.phraseID);
        // Runs after the inserts, when it is known which pairs were chosen again. Those are spared
        // rather than deleted and rewritten, so a row that the insert passed over keeps its first
        // `since`. With no keywords at all, everything in `replacing` is deleted.
        for (const Tracking& tracking : replacing)
            if (!madePairs.contains({tracking.appID, tracking.phraseID}))
                connection.execute(untrackSQL, tracking.appID, tracking.phraseID);
        return made;
    }
}

}  // namespace quorvel::OnboardingSetup
