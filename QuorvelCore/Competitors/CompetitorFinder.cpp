/*
 * Tallies the apps that come up in searches for the user's keywords and ranks them as competitors.
 * searches lays out the searches; their results enter through add or addEntries, and both end in
 * tally, which credits the apps per store and records the user's own place. describe and name then
 * fill gaps in apps already tallied. order sorts the tallies and all turns them into records,
 * which the other lists filter, shorten or reorder, while standing and searchedKeywords read the
 * recorded places.
 */
#include "QuorvelCore/Competitors/CompetitorFinder.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include "QuorvelCore/AppStore/ITunesLookup.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Competitors/Rivals.h"
#include "QuorvelCore/Vocabulary/OnboardingCountries.h"

namespace quorvel {

namespace {

// What the finder's order compares of one app, its name and store id composed once.
struct RankKey {
    size_t keywords = 0;
    size_t ahead = 0;
    int64_t searches = 0;
    int64_t bestRank = 0;
    std::string name;
    std::string id;
};

// The finder's order: more keywords, more lists ahead of yours, more searches, better best rank,
// then name, then id.
bool comesUpMoreKeyed(const RankKey& first, const RankKey& second) {
    // A field decides only when those before it are equal: 4 keywords with no list ahead still
    // come before 3 keywords with 3 lists ahead.
    if (first.keywords != second.keywords)
        return first.keywords > second.keywords;
    if (first.ahead != second.ahead)
        return first.ahead > second.ahead;
    if (first.searches != second.searches)
        return first.searches > second.searches;
    if (first.bestRank != second.bestRank)
        return first.bestRank < second.bestRank;
    if (first.name != second.name)
        return first.name < second.name;
    return first.id < second.id;
}

RankKey keyOf(const FoundCompetitor& competitor) {
    // These must be the same fields that order takes from a tally, or comesUpMore and the sorted
    // lists would disagree.
    return RankKey{competitor.keywords.size(),    competitor.ahead.size(),
                   competitor.searches,           competitor.best.rank,
                   composed(competitor.app.name), composed(competitor.app.storeID)};
}

constexpr int64_t largest = std::numeric_limits<int64_t>::max();
constexpr int64_t smallest = std::numeric_limits<int64_t>::min();

// How far a lead at `rank` stands ahead of the user's place: an unlisted user app outweighs every
// listed place, a correction none.
int64_t gap(int64_t rank, const YourPlace& yours) {
    // With the user at place 8, a lead at rank 3 has a gap of 5.
    if (const auto* ranked = std::get_if<YourPlace::Ranked>(&yours.value))
        return ranked->place - rank;
    if (std::holds_alternative<YourPlace::Absent>(yours.value))
        return largest;
    return smallest;
}

// Whether a lead at `rank` over `yours` beats the current one; asked before the lead is made, since
// most places of a page would not.
bool leadsByMore(int64_t rank, const YourPlace& yours, const std::optional<Lead>& current) {
    if (!current)
        return true;
    int64_t candidateGap = gap(rank, yours);
    int64_t currentGap = gap(current->rank, current->yours);
    if (candidateGap != currentGap)
        return candidateGap > currentGap;
    // Equal gaps go to the better rank: two leads over an unlisted app both have the largest gap,
    // so rank 2 beats rank 5. When the ranks are equal too, the current lead stays.
    return rank < current->rank;
}

// Whether `candidate` is a better place of the user's app than `current`: any rank beats any
// absence or correction, a smaller rank a larger one, a longer list without the app a shorter one
// (the app was looked for further); a correction never beats anything.
bool betterPlace(const YourPlace& candidate, const YourPlace& current) {
    if (const auto* ranked = std::get_if<YourPlace::Ranked>(&candidate.value)) {
        const auto* rankedNow = std::get_if<YourPlace::Ranked>(&current.value);
        // A null rankedNow means the current place is an absence or a correction, and either one
        // loses to a rank.
        return rankedNow == nullptr || ranked->place < rankedNow->place;
    }
    if (const auto* absent = std::get_if<YourPlace::Absent>(&candidate.value)) {
        if (std::holds_alternative<YourPlace::Corrected>(current.value))
            return true;
        const auto* absentNow = std::get_if<YourPlace::Absent>(&current.value);
        // Against a ranked place absentNow is null and the absence loses. Otherwise absent from 50
        // shown beats absent from 20, and equal lengths keep the current place.
        return absentNow != nullptr && absent->shown > absentNow->shown;
    }
    return false;
}

// The position of the country in OnboardingCountries::all(); every other country after them all.
size_t countryRank(const std::string& country) {
    static const std::map<std::string, size_t> ranks = [] {
        std::map<std::string, size_t> out;
        const std::vector<std::string>& countries = OnboardingCountries::all();
        for (size_t i = 0; i < countries.size(); ++i)
            out.emplace(countries[i], i);
        return out;
    }();
    const auto found = ranks.find(country);
    // Unlisted countries share one rank, so the stable sort in standing leaves them in the order
    // of their codes.
    return found == ranks.end() ? ranks.size() : found->second;
}

// Adds the place to the sorted, distinct places.
void insertPlace(std::vector<size_t>& places, size_t place) {
    // Places mostly come in order, the pages going by keyword: those go on the end at once.
    if (places.empty() || places.back() < place) {
        places.push_back(place);
        return;
    }
    // Given {0, 2, 5}, place 2 changes nothing and place 3 makes {0, 2, 3, 5}.
    const auto at = std::lower_bound(places.begin(), places.end(), place);
    if (at == places.end() || *at != place)
        places.insert(at, place);
}

// An app's countries by place in `names`, most searches first, as Rivals::byCount orders them.
std::vector<std::string> countriesByCount(const std::vector<std::pair<size_t, int64_t>>& counts,
                                          const std::vector<std::string>& names) {
    // tally keeps one count per country, so emplace meets no name twice here and drops no count.
    std::map<std::string, int64_t> byName;
    for (const auto& [place, count] : counts)
        byName.emplace(names[place], count);
    return Rivals::byCount(byName);
}

// The keywords at the places, in the finder's order.
std::vector<std::string> inOrder(const std::vector<std::string>& keywords,
                                 const std::vector<size_t>& places) {
    // The places are indexes into `keywords` and already sorted, so the result follows the order
    // in which the keywords were first given.
    std::vector<std::string> out;
    out.reserve(places.size());
    for (size_t place : places)
        out.push_back(keywords[place]);
    return out;
}

}  // namespace

int64_t Standing::searched() const {
    // An absence or a correction is a recorded place too, so such a keyword counts as searched.
    return std::count_if(places.begin(), places.end(),
                         [](const KeywordPlace& one) { return one.place.has_value(); });
}

int64_t Standing::topTen() const {
    return std::count_if(places.begin(), places.end(), [](const KeywordPlace& one) {
        const auto* ranked = one.place ? std::get_if<YourPlace::Ranked>(&one.place->value) : nullptr;
        // Places start at 1, so this takes 1 to 10.
        return ranked != nullptr && ranked->place < 11;
    });
}

int64_t Standing::ranked() const {
    return std::count_if(places.begin(), places.end(), [](const KeywordPlace& one) {
        return one.place && std::holds_alternative<YourPlace::Ranked>(one.place->value);
    });
}

std::string CompetitorSearch::key() const {
    // The keyword goes in as it stands, so spellings that differ in case give different keys.
    return std::string(storedValue(market.store)) + ":" + market.country + ":" + keyword;
}

std::vector<std::string> CompetitorFinder::searchedCountries(const std::vector<std::string>& countries) {
    // A list shorter than the limit is kept whole; a longer one loses its end, so the order given
    // decides which countries are searched.
    const size_t kept = std::min(countries.size(), static_cast<size_t>(countriesSearched));
    return std::vector<std::string>(countries.begin(), countries.begin() + static_cast<std::ptrdiff_t>(kept));
}

std::vector<CompetitorSearch> CompetitorFinder::searches(const std::vector<std::string>& keywords,
                                                         const std::vector<std::string>& countries,
                                                         const std::vector<Store>& stores) {
    std::vector<CompetitorSearch> all;
    // Store by store, then country by country, with the keywords innermost. Two stores, three
    // countries and ten keywords give 60 searches at most; a country without a market in a store
    // adds none for that store.
    for (Store store : stores)
        for (const std::string& country : countries)
            if (const std::optional<Market> market = OnboardingCountries::market(country, store))
                for (const std::string& keyword : keywords)
                    all.push_back(CompetitorSearch{keyword, *market});
    return all;
}

CompetitorFinder::CompetitorFinder(const std::vector<std::string>& keywords,
                                   const std::vector<TrackedApp>& yours) {
    // The size is read before the push, so a new keyword is mapped to the index it is about to
    // take. A repeated one fails to insert and keeps its first place: "a", "b", "a" gives a at 0
    // and b at 1.
    for (const std::string& keyword : keywords)
        if (keywordPlaces_.try_emplace(keyword, keywords_.size()).second)
            keywords_.push_back(keyword);
    // Kept per store, so an id is taken for the user's app only in the store where that app is
    // tracked.
    for (const TrackedApp& app : yours)
        yours_[app.store].insert(app.storeID);
}

void CompetitorFinder::add(const SearchResult& result, const CompetitorSearch& search) {
    const auto* answer = result.get<SearchResult::Page>();
    // A result without a page raises the unanswered count and nothing else; it records no place,
    // so it does not make its keyword count as searched.
    if (answer == nullptr) {
        ++unanswered_;
        return;
    }
    const SearchPage& page = answer->page;
    // The user's place is looked for in the full list of ids, while names and subtitles come from
    // page.top.
    tally(
        page.ids.size(), [&](size_t i) -> const std::string& { return page.ids[i]; }, page.top, &page.faces,
        page.spellCorrection, search.keyword, search.market);
}

void CompetitorFinder::addEntries(const std::vector<SearchEntry>& entries,
                                  const std::optional<std::string>& correction, const std::string& keyword,
                                  const Market& market) {
    // The entries serve both as the list of ids and as the source of names. No faces come with
    // them, so describe or name has to supply those.
    tally(
        entries.size(), [&](size_t i) -> const std::string& { return entries[i].id; }, entries, nullptr,
        correction, keyword, market);
}

// Takes in one answered page. The user's place is settled first, over the whole list, because the
// second pass compares each app with it to tell who is ahead; that pass credits only the first
// `top` places.
template <typename IdAt>
void CompetitorFinder::tally(size_t count, const IdAt& idAt, const std::vector<SearchEntry>& leading,
                             const FaceMap* faces, const std::optional<std::string>& correction,
                             const std::string& keyword, const Market& market) {
    const Store store = market.store;
    const std::string& country = market.country;
    // Counted before the correction is looked at, so a corrected search is an answered one.
    ++answered_;
    // Keywords the finder was not given are tallied for their places only: nothing asks whether
    // they were searched or where the user's app stood on them.
    const auto known = keywordPlaces_.find(keyword);
    const auto recordPlace = [&](YourPlace place) {
        if (known == keywordPlaces_.end())
            return;
        std::vector<std::map<std::string, YourPlace>>& places = places_[store];
        // Gives the store one map per keyword, since standing reads this list by keyword index.
        // Later calls find the size already right and change nothing.
        places.resize(keywords_.size());
        // A second page for the same keyword and country replaces the recorded place, while the
        // app tallies below go on adding up.
        places[known->second].insert_or_assign(country, std::move(place));
    };

    // The listed apps answer another term than the keyword, so the correction is recorded and no
    // app is credited.
    if (correction) {
        recordPlace(YourPlace::corrected(*correction));
        return;
    }

    // Which of the tallied places are the user's apps, found in the same pass as its place.
    const std::set<std::string>& own = yours_[store];
    const size_t limit = std::min(count, static_cast<size_t>(top));
    std::array<bool, static_cast<size_t>(CompetitorFinder::top)> ownAt{};
    // Until one of the user's apps is found, the place is an absence from the whole list and
    // yourIndex lies beyond every real index, which puts all tallied apps ahead.
    YourPlace place = YourPlace::absent(static_cast<int64_t>(count));
    int64_t yourIndex = largest;
    // Runs past the tallied places until a first own app is found, then only to their end to mark
    // further own apps. With ten tallied places, own apps at indexes 2 and 7 give place 3 and two
    // marks; a single one at index 40 gives place 41 and no mark.
    for (size_t i = 0; i < count && (yourIndex == largest || i < limit); ++i) {
        if (!own.contains(idAt(i)))
            continue;
        if (i < limit)
            ownAt[i] = true;
        if (yourIndex == largest) {
            place = YourPlace::ranked(static_cast<int64_t>(i) + 1);
            yourIndex = static_cast<int64_t>(i);
        }
    }
    recordPlace(place);

    // A new country is mapped to the index it is about to take, and an index equal to the list's
    // size shows that it still has to be appended. Map and list must grow together, because the
    // tallies store these indexes instead of names.
    const size_t countryAt = countryPlaces_.try_emplace(country, countries_.size()).first->second;
    if (countryAt == countries_.size())
        countries_.push_back(country);
    std::unordered_map<std::string, Tally>& storeTallies = tallies_[store];
    for (size_t i = 0; i < limit; ++i) {
        // The user's own apps are not their own competitors.
        if (ownAt[i])
            continue;
        const std::string& id = idAt(i);
        int64_t index = static_cast<int64_t>(i);
        Tally& tally = storeTallies[id];
        // The first name found is kept. The subtitle is taken from the same entry, so the two
        // belong together, and one of only white space counts as none.
        if (tally.name.empty()) {
            auto entry = std::find_if(leading.begin(), leading.end(),
                                      [&](const SearchEntry& e) { return e.id == id; });
            if (entry != leading.end() && !entry->name.empty()) {
                tally.name = entry->name;
                tally.subtitle.reset();
                if (entry->subtitle) {
                    std::string trimmed = trimmingWhitespace(*entry->subtitle);
                    if (!trimmed.empty())
                        tally.subtitle = trimmed;
                }
            }
        }
        // A face without an icon may still be replaced by one from a later page; once there is an
        // icon, the face stays.
        if (!tally.face.icon && faces != nullptr) {
            auto face = faces->find(id);
            if (face != faces->end() && !face->second.empty())
                tally.face = face->second;
        }
        if (known != keywordPlaces_.end())
            insertPlace(tally.keywords, known->second);
        // With the user at index 4, the apps at 0 to 3 are ahead; with the user unlisted, all of
        // them are.
        if (index < yourIndex) {
            if (known != keywordPlaces_.end())
                insertPlace(tally.ahead, known->second);
            if (leadsByMore(index + 1, place, tally.lead))
                tally.lead = Lead{keyword, country, index + 1, place};
        }
        // Counts listings, not keywords: an app listed once for the same keyword in each of three
        // countries has 3 searches but 1 keyword.
        ++tally.searches;
        // Only a strictly better rank replaces the best place, so among equal ranks the first one
        // tallied keeps its keyword and country.
        if (!tally.best || index + 1 < tally.best->rank)
            tally.best = BestPlace{index + 1, keyword, country};
        // Each pair holds a country's index in countries_ and the number of listings there.
        const auto counted = std::find_if(tally.countries.begin(), tally.countries.end(),
                                          [&](const auto& one) { return one.first == countryAt; });
        if (counted == tally.countries.end())
            tally.countries.emplace_back(countryAt, 1);
        else
            ++counted->second;
    }
}

// Has an effect only after the pages are in: an id without a tally is passed over, not added.
// Names and faces already present are kept.
void CompetitorFinder::describe(const std::map<std::string, StoreApp>& apps, Store store) {
    auto storeTallies = tallies_.find(store);
    if (storeTallies == tallies_.end())
        return;
    for (const auto& [id, app] : apps) {
        auto tally = storeTallies->second.find(id);
        if (tally == storeTallies->second.end())
            continue;
        if (tally->second.name.empty() && !app.name.empty())
            tally->second.name = app.name;
        if (tally->second.face.empty())
            tally->second.face = app.face;
    }
}

// Fills the same gaps from lookup records. A reading without a name is skipped whole, so its face
// is not used either.
void CompetitorFinder::name(const std::map<std::string, LookupReading>& readings, Store store) {
    auto storeTallies = tallies_.find(store);
    if (storeTallies == tallies_.end())
        return;
    for (const auto& [id, reading] : readings) {
        if (reading.name.empty())
            continue;
        auto tally = storeTallies->second.find(id);
        if (tally == storeTallies->second.end())
            continue;
        if (tally->second.name.empty())
            tally->second.name = reading.name;
        if (tally->second.face.empty())
            tally->second.face = reading.face();
    }
}

// The pointers lead into the finder's own tallies, so the result must be used while the finder is
// alive and unchanged.
std::vector<std::pair<const std::string*, const CompetitorFinder::Tally*>> CompetitorFinder::order(
    Store store) const {
    std::vector<std::pair<const std::string*, const Tally*>> ordered;
    auto storeTallies = tallies_.find(store);
    if (storeTallies == tallies_.end())
        return ordered;
    // Sorted as comesUpMore sorts them, with each name and id composed once rather than at every
    // comparison that comes to them: most apps stand on as few keywords as many others.
    struct Keyed {
        RankKey key;
        const std::string* id;
        const Tally* tally;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(storeTallies->second.size());
    for (const auto& [id, tally] : storeTallies->second) {
        // all and rankedCounts read the best place without checking it, so a tally that has none
        // must not get past here.
        if (!tally.best)
            continue;
        keyed.push_back(Keyed{RankKey{tally.keywords.size(), tally.ahead.size(), tally.searches,
                                      tally.best->rank, composed(tally.name), composed(id)},
                              &id, &tally});
    }
    // The tallies come in no set order: ids that compose alike fall back on the ids as stored.
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& first, const Keyed& second) {
        if (comesUpMoreKeyed(first.key, second.key))
            return true;
        if (comesUpMoreKeyed(second.key, first.key))
            return false;
        return *first.id < *second.id;
    });
    ordered.reserve(keyed.size());
    for (const Keyed& one : keyed)
        ordered.emplace_back(one.id, one.tally);
    return ordered;
}

// Includes apps that still have no name; unnamed relies on that, while ranked takes them out.
std::vector<FoundCompetitor> CompetitorFinder::all(Store store) const {
    std::vector<FoundCompetitor> found;
    const std::vector<std::pair<const std::string*, const Tally*>> ordered = order(store);
    found.reserve(ordered.size());
    for (const auto& [id, tally] : ordered)
        found.push_back(FoundCompetitor{FoundApp{store, *id, tally->name, tally->subtitle, tally->face},
                                        inOrder(keywords_, tally->keywords), inOrder(keywords_, tally->ahead),
                                        tally->searches, *tally->best,
                                        countriesByCount(tally->countries, countries_), tally->lead});
    return found;
}

std::vector<FoundCompetitor> CompetitorFinder::ranked(Store store) const {
    std::vector<FoundCompetitor> named;
    for (FoundCompetitor& competitor : all(store))
        if (!competitor.app.name.empty())
            named.push_back(std::move(competitor));
    return named;
}

// Same apps in the same order as ranked, but with the numbers of keywords and lists ahead in place
// of the lists themselves.
std::vector<FoundCount> CompetitorFinder::rankedCounts(Store store) const {
    std::vector<FoundCount> counted;
    for (const auto& [id, tally] : order(store))
        if (!tally->name.empty())
            counted.push_back(FoundCount{FoundApp{store, *id, tally->name, tally->subtitle, tally->face},
                                         static_cast<int64_t>(tally->keywords.size()),
                                         static_cast<int64_t>(tally->ahead.size()), *tally->best});
    return counted;
}

std::vector<FoundCompetitor> CompetitorFinder::close(Store store) const {
    std::vector<FoundCompetitor> out;
    for (FoundCompetitor& competitor : ranked(store))
        if (competitor.keywords.size() >= needed())
            out.push_back(std::move(competitor));
    return out;
}

std::vector<FoundCompetitor> CompetitorFinder::best(Store store, int64_t limit) const {
    std::vector<FoundCompetitor> out = close(store);
    // A limit of zero or less empties the list, and one at or above its size leaves it whole.
    if (limit < static_cast<int64_t>(out.size()))
        out.resize(static_cast<size_t>(std::max<int64_t>(limit, 0)));
    return out;
}

std::vector<FoundCompetitor> CompetitorFinder::preselected(Store store) const {
    return best(store, preselectedCount);
}

std::vector<FoundCompetitor> CompetitorFinder::aheadOfYou(Store store) const {
    std::vector<FoundCompetitor> out = ranked(store);
    // Stable, so apps ahead on equally many keywords keep the finder's order: counts of 3, 5 and 3
    // become the 5, then the two 3s as they stood.
    std::stable_sort(out.begin(), out.end(), [](const FoundCompetitor& first, const FoundCompetitor& second) {
        return first.ahead.size() > second.ahead.size();
    });
    return out;
}

std::vector<FoundCompetitor> CompetitorFinder::aheadPicks(Store store, int64_t limit) const {
    std::vector<FoundCompetitor> out;
    for (FoundCompetitor& competitor : aheadOfYou(store)) {
        // Checked before an app is added, so a limit of zero or less gives an empty list.
        if (static_cast<int64_t>(out.size()) >= limit)
            break;
        if (competitor.ahead.size() >= needed())
            out.push_back(std::move(competitor));
    }
    return out;
}

std::vector<std::string> CompetitorFinder::unnamed(Store store, int64_t within) const {
    std::vector<std::string> ids;
    const std::vector<FoundCompetitor> found = all(store);
    // `within` counts places in the whole order, not unnamed apps: for named, unnamed, unnamed and
    // a limit of 2, one id is returned.
    const size_t count = std::min(found.size(), static_cast<size_t>(std::max<int64_t>(within, 0)));
    for (size_t i = 0; i < count; ++i)
        if (found[i].app.name.empty())
            ids.push_back(found[i].app.storeID);
    return ids;
}

Standing CompetitorFinder::standing(Store store) const {
    Standing standing;
    const auto storePlaces = places_.find(store);
    for (size_t at = 0; at < keywords_.size(); ++at) {
        // Every keyword gets a row, in the order given; one without a recorded place keeps both
        // fields empty.
        KeywordPlace row{keywords_[at], std::nullopt, std::nullopt};
        if (storePlaces != places_.end()) {
            // The index is valid because recordPlace sizes the store's list to the number of
            // keywords before writing to it.
            if (const std::map<std::string, YourPlace>& countries = storePlaces->second[at];
                !countries.empty()) {
                std::vector<std::pair<std::string, YourPlace>> recorded(countries.begin(), countries.end());
                // The map runs by country code, so the places are put in the order of countryRank
                // first. As betterPlace asks for a strict gain, the earlier country wins a tie:
                // place 4 in two countries is shown for the one ranked first, and place 30
                // anywhere beats an absence.
                std::stable_sort(recorded.begin(), recorded.end(), [](const auto& first, const auto& second) {
                    return countryRank(first.first) < countryRank(second.first);
                });
                for (const auto& [country, place] : recorded) {
                    if (!row.place || betterPlace(place, *row.place)) {
                        row.place = place;
                        row.country = country;
                    }
                }
            }
        }
        standing.places.push_back(std::move(row));
    }
    return standing;
}

int64_t CompetitorFinder::searchedKeywords(Store store) const {
    const auto storePlaces = places_.find(store);
    if (storePlaces == places_.end())
        return 0;
    // One recorded place in any country is enough, be it a rank, an absence or a correction.
    return std::count_if(storePlaces->second.begin(), storePlaces->second.end(),
                         [](const auto& countries) { return !countries.empty(); });
}

bool CompetitorFinder::comesUpMore(const FoundCompetitor& first, const FoundCompetitor& second) {
    return comesUpMoreKeyed(keyOf(first), keyOf(second));
}

}  // namespace quorvel
