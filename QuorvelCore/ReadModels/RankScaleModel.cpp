/*
 * Splits an overview's keyword rows into ranked needles and unranked entries, then derives
 * everything else from those two lists: the count of each band and the tally of reasons. The
 * factory settles depth and country before it reads a row, because both the filter and the bands
 * depend on them. The totals and the summary sentence only read what the factory stored. The axis
 * functions are static and know nothing of a model, so needles and ticks line up only when they
 * are given the same cap.
 */
#include "QuorvelCore/ReadModels/RankScaleModel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <string>
#include <tuple>
#include <vector>

#include <fmt/format.h>

#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Strings/Count.h"
#include "QuorvelCore/Strings/OverviewScale.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelCore/Vocabulary/ReadModels+CountryOrder.h"

namespace quorvel {

namespace {

using Reason = RankScaleModel::Reason;

// The first matching test decides. An absent status and one that none of the tests recognises both
// end as measuring, so a row without a rank still gets a reason.
Reason reasonOf(const std::optional<ObservationStatus>& status) {
    if (!status)
        return Reason::measuring;
    if (status->get<ObservationStatus::NotRanked>())
        return Reason::notInFirst;
    if (status->get<ObservationStatus::Corrected>())
        return Reason::corrected;
    if (status->get<ObservationStatus::Suspect>())
        return Reason::suspect;
    if (status->get<ObservationStatus::Failed>() || status->get<ObservationStatus::Skipped>())
        return Reason::notMeasured;
    return Reason::measuring;
}

// Looks up without inserting, so a band that has no entry reads as 0, as on a model that was never
// filled.
int64_t countOf(const std::map<RankSegment, int64_t>& counts, RankSegment segment) {
    auto found = counts.find(segment);
    return found == counts.end() ? 0 : found->second;
}

}  // namespace

RankScaleModel RankScaleModel::of(const OverviewModel& overview, const std::optional<std::string>& country) {
    RankScaleModel model;
    model.appID = overview.app.id;
    model.cap = searchCap(overview.app.store);
    std::vector<std::string> codes;
    for (const KeywordRow& row : overview.rows)
        codes.push_back(row.country);
    // Taken from all rows before the country filter, so the list of choices stays complete while
    // one country is selected.
    model.countries = ReadModels::sortedCountries(codes);
    // A code that no row carries leaves model.country empty, and the loop below then keeps every
    // row instead of producing an empty scale.
    if (country &&
        std::find(model.countries.begin(), model.countries.end(), *country) != model.countries.end())
        model.country = country;

    for (const KeywordRow& row : overview.rows) {
        if (model.country && row.country != *model.country)
            continue;
        // A kept row goes to exactly one of the two lists, so total() equals the number of rows
        // that passed the filter.
        if (row.rank)
            model.needles.push_back(Needle{row.phraseID, row.keyword, row.country, *row.rank, row.change});
        else
            model.unranked.push_back(Unranked{row.phraseID, row.keyword, row.country, reasonOf(row.status)});
    }
    // Their places sorted rather than the needles: a large account's are tens of thousands, and the
    // sort's moves of each would cost more than its comparisons. Each keyword composed once.
    std::vector<std::string> keys;
    // keys[i] belongs to needles[i], so the needles must stay where they are until the sort of
    // places is done.
    keys.reserve(model.needles.size());
    for (const Needle& needle : model.needles)
        keys.push_back(composed(needle.keyword));
    std::vector<size_t> places(model.needles.size());
    std::iota(places.begin(), places.end(), size_t{0});
    // Rank decides first, then the composed keyword, then the phrase id. Ranks 5, 2, 2 with keys
    // "b", "d", "c" give places 2, 1, 0. Rows equal on all three keep the overview's order.
    std::stable_sort(places.begin(), places.end(), [&](size_t a, size_t b) {
        const Needle& first = model.needles[a];
        const Needle& second = model.needles[b];
        return std::tie(first.rank, keys[a], first.phraseID) <
               std::tie(second.rank, keys[b], second.phraseID);
    });
    std::vector<Needle> sorted;
    sorted.reserve(places.size());
    // places holds each index once, so no needle is moved from twice; the emptied ones go when
    // sorted replaces the vector.
    for (const size_t index : places)
        sorted.push_back(std::move(model.needles[index]));
    model.needles = std::move(sorted);

    // Zeroes come first so that a band on the scale has an entry even when no keyword falls in it.
    for (RankSegment segment : RankSegments::shown(model.cap))
        model.counts[segment] = 0;
    for (const Needle& needle : model.needles)
        ++model.counts[needle.segment()];
    // Needles never count as notRanked, since they hold a rank; with this line the counts add up
    // to total().
    model.counts[RankSegment::notRanked] = static_cast<int64_t>(model.unranked.size());

    // This order breaks ties: the stable sort below keeps it among equal counts. With notInFirst
    // 2, suspect 5 and measuring 2 the result is suspect, notInFirst, measuring. A reason missing
    // from this array would never be reported.
    constexpr std::array<Reason, 5> order = {Reason::notInFirst, Reason::corrected, Reason::suspect,
                                             Reason::notMeasured, Reason::measuring};
    for (Reason reason : order) {
        const int64_t count = std::count_if(model.unranked.begin(), model.unranked.end(),
                                            [&](const Unranked& entry) { return entry.reason == reason; });
        if (count > 0)
            model.reasons.push_back(ReasonCount{reason, count});
    }
    std::stable_sort(model.reasons.begin(), model.reasons.end(),
                     [](const ReasonCount& a, const ReasonCount& b) { return a.count > b.count; });
    return model;
}

int64_t RankScaleModel::topTen() const {
    return countOf(counts, RankSegment::topThree) + countOf(counts, RankSegment::fourToTen);
}

// The top 3 are part of the top 10 figure, not added to it. Ranks 2, 7 and 40 plus one unranked
// keyword read as 2 in the top 10, 1 of them in the top 3, 3 ranked, 1 not ranked.
std::string RankScaleModel::summary() const {
    const int64_t three = countOf(counts, RankSegment::topThree);
    const std::string keywords = Strings::Count::keywords(total());
    return Strings::pick(
        fmt::format("{}: {} in the top 10, {} of them in the top 3; {} ranked; {} not ranked.", keywords,
                    topTen(), three, ranked(), unranked.size()),
        fmt::format("{} : {} dans le top 10, dont {} dans le top 3 ; {} classés ; {} non classés.", keywords,
                    topTen(), three, ranked(), unranked.size()));
}

double RankScaleModel::position(double rank, int64_t cap) {
    // ln(1) is 0, so a cap of 1 would divide by zero; the guard also keeps the clamp's lower bound
    // below its upper one.
    if (cap < 2)
        return 0;
    // With a cap of 100, rank 1 gives 0, rank 10 gives 0.5, and rank 250 is held at 1.
    const double clamped = std::clamp(rank, 1.0, static_cast<double>(cap));
    return std::log(clamped) / std::log(static_cast<double>(cap));
}

// The comparison is strict because the cap itself is appended last: a cap of 50 ends in 30, 50 and
// a cap of 200 in 100, 200, without a repeat.
std::vector<int64_t> RankScaleModel::majorTicks(int64_t cap) {
    std::vector<int64_t> ticks;
    for (int64_t value : {1, 2, 3, 5, 10, 20, 30, 50, 100, 250})
        if (value < cap)
            ticks.push_back(value);
    ticks.push_back(cap);
    return ticks;
}

// A cap of 30 gives 4, 6, 7, 8, 9, 15, 25; a cap of 100 takes the deep list up to 90. The search
// in major keeps a tick from appearing in both sets if either list is edited.
std::vector<int64_t> RankScaleModel::minorTicks(int64_t cap) {
    const std::vector<int64_t> deep = {4, 6, 7, 8, 9, 40, 60, 70, 80, 90, 150, 200};
    const std::vector<int64_t> shallow = {4, 6, 7, 8, 9, 15, 25};
    const std::vector<int64_t> major = majorTicks(cap);
    std::vector<int64_t> ticks;
    for (int64_t value : cap > 50 ? deep : shallow)
        if (value < cap && std::find(major.begin(), major.end(), value) == major.end())
            ticks.push_back(value);
    return ticks;
}

// Only notInFirst puts the cap into its text. Measuring leaves the switch and shares the final
// return.
std::string RankScaleModel::words(Reason reason, int64_t cap) {
    switch (reason) {
        case Reason::notInFirst:
            return Strings::OverviewScale::notInFirst(cap);
        case Reason::corrected:
            return Strings::OverviewScale::corrected();
        case Reason::suspect:
            return Strings::OverviewScale::suspect();
        case Reason::notMeasured:
            return Strings::OverviewScale::notMeasured();
        case Reason::measuring:
            break;
    }
    return Strings::OverviewScale::measuring();
}

}  // namespace quorvel
