/*
 * Searches a market for terms whose answers can be checked and turns what comes back into
 * verdicts. check drives the work: checkName for each own app that is not skipped, then
 * crossCheck, one request after another, with results and counts gathered in one Outcome. A
 * verdict is true, false, or absent when no answer could decide it. A failed search leaves a note,
 * while an absent network ends the run.
 */
#include "QuorvelCore/Measurement/Canaries.h"

#include <algorithm>
#include <string>

#include "QuorvelCore/AppStore/CrossCheck.h"
#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Search/SampleStatus.h"

namespace quorvel::Canaries {

namespace {

// The notes are stored with the check and read by people diagnosing a store; they are one fixed
// text in every interface language.
constexpr std::string_view noteSeparator = " \u00B7 ";
// The inner spaces belong to the quotes: the name Foo is noted as « Foo ».
constexpr std::string_view openQuote = "\u00AB ";
constexpr std::string_view closeQuote = " \u00BB";
// Rounds in which the order may differ before the failure stands; one round that agrees is enough
// to pass.
constexpr int64_t crossCheckAttempts = 3;
// Counted from 1 and inclusive: #3 passes, #4 does not.
constexpr int64_t passingPlaces = 3;

std::string inGuillemets(std::string_view text) {
    std::string note(openQuote);
    note += text;
    note += closeQuote;
    return note;
}

std::string joined(const std::vector<std::string>& notes) {
    std::string text;
    for (size_t i = 0; i < notes.size(); ++i) {
        if (i > 0)
            text += noteSeparator;
        text += notes[i];
    }
    return text;
}

// The result of one own app, or nothing when the network dropped during its searches.
struct NameCheck {
    // Absent exactly when offline is true, so check may dereference it once it has ruled that out.
    std::optional<CanaryResult> result;
    bool offline = false;
};

// Tries the names in order until one passes. `searches` is the caller's counter, raised in place,
// so searches made before the network dropped stay counted although their notes and pages are
// discarded.
NameCheck checkName(const Market& market, const TrackedApp& app, const std::vector<std::string>& appNames,
                    const SearchService& search, int64_t& searches) {
    CanaryResult result{market, nameKind(app), std::nullopt, "", {}, {}};
    std::vector<std::string> notes;
    // An absent or false verdict both differ from true, so the loop goes on after a failed name
    // and a later one can still pass the check.
    for (size_t attempt = 0; attempt < appNames.size() && result.passed != true; ++attempt) {
        const std::string& name = appNames[attempt];
        Task::checkCancellation();
        SearchResult answer = search.search(name, market);
        ++searches;
        if (answer.isOffline())
            return {std::nullopt, true};
        if (const auto* failed = answer.get<SearchResult::Failed>()) {
            notes.push_back(inGuillemets(name) + ": search failed (" +
                            std::string(storedValue(failed->reason)) + ")");
            continue;
        }
        const SearchPage& page = answer.get<SearchResult::Page>()->page;
        // A corrected page answers another term, so the app's place in it decides nothing: the
        // page is not kept and the verdict stays as it was.
        if (page.spellCorrection) {
            notes.push_back(inGuillemets(name) + ": corrected to " + inGuillemets(*page.spellCorrection));
            continue;
        }
        auto found = std::find(page.ids.begin(), page.ids.end(), app.storeID);
        const bool listed = found != page.ids.end();
        // Means something only together with `listed`: on a page of two ids without the app it
        // comes to 3, which would be within passingPlaces.
        const int64_t place = (found - page.ids.begin()) + 1;
        notes.push_back(inGuillemets(name) + ": " + (listed ? "#" + std::to_string(place) : "absent"));
        // `!result.passed` asks whether there is no verdict yet, not whether it is false: the
        // first readable page that does not pass sets false, and later ones leave it so.
        if (listed && place <= passingPlaces)
            result.passed = true;
        else if (!result.passed)
            result.passed = false;
        result.names.push_back(NamePage{name, static_cast<int64_t>(attempt), page});
    }
    result.detail = joined(notes);
    // A false verdict means at least one readable page was kept, so all_of does not succeed here
    // on an empty list.
    if (result.passed == false &&
        std::all_of(result.names.begin(), result.names.end(),
                    [](const NamePage& named) { return listsNoResults(named.page); })) {
        for (const NamePage& named : result.names)
            result.emptied.push_back(named.term);
    }
    return {std::move(result), false};
}

// Up to three rounds of web list then native search; ends with a result unless the network drops.
void crossCheck(const Market& market, const std::string& term, const SearchService& search,
                Outcome& outcome) {
    CanaryResult result{market, std::string(crossCheckKind), std::nullopt, "", {}, {}};
    bool compared = false;      // a native answer was compared with the web list
    bool nativeListed = false;  // and one of those listed results
    for (int64_t attempt = 1; attempt <= crossCheckAttempts; ++attempt) {
        // A later round comes only after one that found a different order, so `result` already
        // holds false and that round's detail. An interruption then keeps the failure and appends
        // a "then ..." note; in the first round it leaves the check undecided.
        const bool later = attempt > 1;
        Task::checkCancellation();
        std::optional<WebTopList> web = search.webTop(term, market.country);
        if (!web) {
            result.passed = later ? std::optional<bool>(false) : std::nullopt;
            result.detail = later ? result.detail + std::string(noteSeparator) + "then web search unavailable"
                                  : "web search unavailable";
            outcome.webUnanswered = 1;
            break;
        }
        ++outcome.webAnswered;
        // A term with too few results on the web page says nothing about the order: the check stays
        // undecided rather than failing a sound day, and another search would not make the list longer.
        if (const size_t readable = CrossCheck::readableIDs(*web); readable < CrossCheck::fewestWebIDs) {
            const std::string note = "too few web results (" + std::to_string(readable) + ")";
            if (!later)
                result.passed = std::nullopt;
            result.detail = later ? result.detail + std::string(noteSeparator) + "then " + note
                                  : inGuillemets(term) + ": " + note;
            break;
        }

        Task::checkCancellation();
        // Reached only with a web list long enough to compare, so a missing or short one costs no
        // store search.
        SearchResult answer = search.search(term, market);
        ++outcome.searches;
        // Returns before the push at the end: the cross-check then adds no result, even if an
        // earlier round differed.
        if (answer.isOffline()) {
            outcome.offline = true;
            return;
        }
        if (const auto* failed = answer.get<SearchResult::Failed>()) {
            const std::string reason(storedValue(failed->reason));
            result.passed = later ? std::optional<bool>(false) : std::nullopt;
            result.detail = later
                                ? result.detail + std::string(noteSeparator) + "then search failed: " + reason
                                : "search failed: " + reason;
            break;
        }
        const SearchPage& page = answer.get<SearchResult::Page>()->page;
        compared = true;
        nativeListed = nativeListed || !page.ids.empty();
        if (CrossCheck::agrees(page.ids, *web, CrossCheck::checkDepth, CrossCheck::checkShare)) {
            result.passed = true;
            result.detail = inGuillemets(term) + ": same order (attempt " + std::to_string(attempt) + ")";
            break;
        }
        // Provisional until the last round: a later agreement replaces both values. Three
        // differing rounds end with "(3 attempts)".
        result.passed = false;
        result.detail = inGuillemets(term) + ": different order (" + std::to_string(attempt) + " attempts)";
    }
    // One native answer with any id, in any round, keeps the term out of `emptied`.
    if (result.passed == false && compared && !nativeListed)
        result.emptied.push_back(term);
    outcome.results.push_back(std::move(result));
}

}  // namespace

std::string nameKind(const TrackedApp& app) {
    return std::string(nameKindPrefix) + app.storeID;
}

std::string emptyListKindOf(std::string_view term) {
    return std::string(emptyListKind) + ":" + std::string(term);
}

bool isEmptyList(std::string_view kind) {
    // The colon must follow at once: "emptyList" and "emptyList:chess" match, "emptyLists" does
    // not.
    return kind == emptyListKind ||
           (kind.starts_with(emptyListKind) && kind.substr(emptyListKind.size(), 1) == ":");
}

Outcome check(const Market& market, const OwnApps& own, const std::optional<std::string>& crossCheckTerm,
              const std::set<std::string>& skip, const SearchService& search) {
    Outcome outcome;
    for (const auto& [app, appNames] : own) {
        if (skip.contains(nameKind(app)))
            continue;
        NameCheck named = checkName(market, app, appNames, search, outcome.searches);
        if (named.offline) {
            outcome.offline = true;
            return outcome;
        }
        outcome.results.push_back(std::move(*named.result));
    }
    // The kind does not contain the term, so a skipped cross-check stays skipped whichever term is
    // given.
    if (market.store == Store::appStore && crossCheckTerm && !skip.contains(std::string(crossCheckKind)))
        crossCheck(market, *crossCheckTerm, search, outcome);
    return outcome;
}

std::vector<std::string> names(const std::optional<std::string>& localized, const TrackedApp& app) {
    std::vector<std::string> candidates;
    if (localized)
        candidates.push_back(*localized);
    candidates.push_back(app.name);
    candidates.push_back(app.displayName());

    std::vector<std::string> unique;
    // The first of equal names keeps its place. The comparison is exact, so names differing only
    // in case are both searched.
    for (std::string& candidate : candidates) {
        if (std::find(unique.begin(), unique.end(), candidate) == unique.end())
            unique.push_back(std::move(candidate));
    }
    return unique;
}

}  // namespace quorvel::Canaries
