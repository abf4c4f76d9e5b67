/*
 * Checks a niche's store and country, measures how crowded the first ten places of a search are,
 * and turns sources, run ends and top apps into their stored form. The measuring runs one way:
 * NicheFacts::of condenses the top apps into counts and a median, difficulty() rates that median,
 * and reach() joins the rating with the places within reach. Without a median, both difficulty()
 * and reach() stay absent. The only lasting state is the category list, built once on first use.
 */
#include "QuorvelCore/Catalogue/NicheFinder.h"

#include <algorithm>
#include <cmath>

#include "QuorvelCore/AppStore/AppleHints.h"
#include "QuorvelCore/Base/DecodingHelpers.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Records/Search/Competition.h"
#include "QuorvelCore/Search/AppTitle.h"
#include "QuorvelCore/Strings/Niche.h"
#include "QuorvelCore/Vocabulary/OnboardingCountries.h"

namespace quorvel {

// Answers nothing for a store other than these two or a country without an onboarding market. The
// country kept is the one the market carries, not the caller's text, and the genre isn't checked
// against categories().
std::optional<Niche> Niche::make(Store store, std::string_view country, int64_t genre) {
    if (store != Store::appStore && store != Store::iPad)
        return std::nullopt;
    std::optional<Market> market = OnboardingCountries::market(country, store);
    if (!market)
        return std::nullopt;
    return Niche{store, market->country, genre, *market};
}

std::string NicheFinder::Category::name() const {
    return Strings::Niche::category(genre);
}

// The median needs at least five values, with empty places counted as zeros. With 7 results rated
// 50, 80, 120, 300, 400, 900 and 2000 times, three zeros join them and the median is (80 + 120) /
// 2 = 100.
NicheFacts NicheFacts::of(const std::vector<NicheTopApp>& top, int64_t results) {
    const size_t first = std::min<size_t>(top.size(), 10);
    std::vector<int64_t> counts;
    NicheFacts facts;
    facts.results = results;
    double ratingSum = 0;
    int64_t rated = 0;
    for (size_t i = 0; i < first; ++i) {
        // An app whose number of ratings is unknown is neither weak nor part of the median.
        if (top[i].ratings) {
            counts.push_back(*top[i].ratings);
            if (*top[i].ratings < NicheFinder::weakRatings)
                ++facts.weak;
        }
        // A zero average is left out, so it can't pull the mean down.
        if (top[i].rating && *top[i].rating > 0) {
            ratingSum += *top[i].rating;
            ++rated;
        }
    }
    // Taken before the zeros go in, so it counts only apps whose number of ratings was given.
    facts.known = static_cast<int64_t>(counts.size());
    // Empty places of the first ten count as apps without ratings.
    counts.insert(counts.end(), static_cast<size_t>(std::max<int64_t>(0, 10 - results)), 0);
    std::sort(counts.begin(), counts.end());
    if (counts.size() >= 5) {
        const size_t middle = counts.size() / 2;
        facts.medianRatings =
            counts.size() % 2 == 1 ? counts[middle] : (counts[middle - 1] + counts[middle]) / 2;
    }
    if (rated > 0)
        facts.averageRating = ratingSum / static_cast<double>(rated);
    return facts;
}

int64_t NicheFacts::open() const {
    return std::max<int64_t>(0, 10 - results);
}

// Empty places and weak apps count alike; the cap keeps the sum within ten places.
int64_t NicheFacts::withinReach() const {
    return std::min<int64_t>(10, open() + weak);
}

std::optional<int64_t> NicheFacts::difficulty() const {
    if (!medianRatings)
        return std::nullopt;
    return Competition::difficulty(*medianRatings);
}

// Works out 80 + 2 × withinReach − 0.8 × difficulty, rounded half up, in tenths to stay with
// integers: the 5 in 805 does the rounding. Difficulty 38 with 3 places gives 561 / 10 = 56. The
// extremes are 1005 / 10 = 100 and 5 / 10 = 0.
std::optional<int64_t> NicheFacts::reach() const {
    std::optional<int64_t> d = difficulty();
    if (!d)
        return std::nullopt;
    return (805 + 20 * withinReach() - 8 * std::clamp<int64_t>(*d, 0, 100)) / 10;
}

bool NichePhrase::isAppName() const {
    if (AppTitle::looksLikeATitle(term))
        return true;
    std::vector<std::string> names;
    names.reserve(top.size());
    for (const NicheTopApp& app : top)
        names.push_back(app.name);
    return AppTitle::isName(term, names);
}

std::string NicheRun::category() const {
    return Strings::Niche::category(genre);
}

NicheFinder::Run::End NicheFinder::end(Ending ending) {
    switch (ending) {
        case Ending::finished:
            return Run::End::finished;
        case Ending::stopped:
            return Run::End::stopped;
        case Ending::offline:
            return Run::End::offline;
        case Ending::unanswered:
            return Run::End::unanswered;
        case Ending::blocked:
            return Run::End::blocked;
    }
    return Run::End::stopped;
}

// The game kinds follow 6014 directly, so a parent comes before its children in the list.
const std::vector<NicheFinder::Category>& NicheFinder::categories() {
    static const std::vector<Category> list = [] {
        std::vector<Category> made;
        for (int64_t genre = 6000; genre <= 6014; ++genre)
            made.push_back({genre, std::nullopt});
        for (int64_t kind = 7001; kind <= 7019; ++kind)
            if (kind != 7010)
                made.push_back({kind, 6014});
        for (int64_t genre = 6015; genre <= 6027; ++genre)
            if (genre != 6019)
                made.push_back({genre, std::nullopt});
        return made;
    }();
    return list;
}

// The hints request is built only to read its host, so the term "a" has no effect on the search
// itself and nothing is sent here.
std::vector<std::string> NicheFinder::circuits(const Niche& niche) {
    const HTTPRequest hints = AppleHints::request("a", niche.market.storefrontID.value_or(""));
    return {std::string(searchHost(niche.store)), hints.host() + "/suggest", AppStoreCharts::circuitKey()};
}

std::string_view storedValue(NicheFinder::Source source) {
    return source == NicheFinder::Source::suggested ? "suggested" : "names";
}

std::string_view storedValue(NicheFinder::Run::End end) {
    switch (end) {
        case NicheFinder::Run::End::finished:
            return "finished";
        case NicheFinder::Run::End::stopped:
            return "stopped";
        case NicheFinder::Run::End::offline:
            return "offline";
        case NicheFinder::Run::End::unanswered:
            return "unanswered";
        case NicheFinder::Run::End::blocked:
            return "blocked";
    }
    return "stopped";
}

// Compares against storedValue, so reading and writing share one spelling. A new run end must join
// this list too, or its stored text reads back as nothing.
std::optional<NicheFinder::Run::End> parseNicheRunEnd(std::string_view text) {
    for (NicheFinder::Run::End end :
         {NicheFinder::Run::End::finished, NicheFinder::Run::End::stopped, NicheFinder::Run::End::offline,
          NicheFinder::Run::End::unanswered, NicheFinder::Run::End::blocked})
        if (storedValue(end) == text)
            return end;
    return std::nullopt;
}

void to_json(JSON& json, const NicheFinder::TopApp& app) {
    json = JSON::object();
    json["id"] = app.id;
    json["name"] = app.name;
    putOptional(json, "icon", app.icon);
    putOptional(json, "rating", app.rating);
    putOptional(json, "ratings", app.ratings);
}

// Fills a local value first, so a decoding error leaves the caller's app as it was.
void from_json(const JSON& json, NicheFinder::TopApp& app) {
    NicheFinder::TopApp read;
    read.id = decodeString(requiredMember(json, "id"));
    read.name = decodeString(requiredMember(json, "name"));
    if (const JSON* icon = optionalMember(json, "icon"))
        read.icon = decodeString(*icon);
    if (const JSON* rating = optionalMember(json, "rating")) {
        if (!rating->is_number())
            throw DecodingError(DecodingError::Kind::typeMismatch,
                                std::string("rating: expected a number, found ") + jsonTypeName(*rating));
        read.rating = rating->get<double>();
    }
    if (const JSON* ratings = optionalMember(json, "ratings"))
        read.ratings = decodeInt64(*ratings);
    app = std::move(read);
}

}  // namespace quorvel
