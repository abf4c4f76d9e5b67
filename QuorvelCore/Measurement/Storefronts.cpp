#include "QuorvelCore/Measurement/Storefronts.h"

#include <map>
#include <optional>

#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Database/NameWatchStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Measurement/SampleBook.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"
#include "QuorvelCore/Records/Measurement/NameResult.h"
#include "QuorvelCore/Records/Measurement/ObservationStatus.h"
#include "QuorvelCore/Records/Measurement/RankObservation.h"
#include "QuorvelCore/Records/Search/SearchPage.h"
#include "QuorvelCore/Search/SampleStatus.h"

namespace quorvel {

namespace {

// How a sample of the day read its page, as far as its stored observations tell.
enum class SampleKind { noAnswer, cardsAlone, other };

// One app's stored sample: left out by featured cards alone, shown on them (or within a list too short
// to tell), failed, or read from a list.
SampleKind kindOf(const RankObservation& observation, int64_t cap) {
    if (observation.status.get<ObservationStatus::Failed>())
        return SampleKind::noAnswer;
    const int64_t count = observation.totalCount.value_or(0);
    if (observation.status.get<ObservationStatus::NotRanked>())
        return count > 0 && leftOutByNoResults(observation.status, observation.totalCount, cap)
                   ? SampleKind::cardsAlone
                   : SampleKind::other;
    return SampleKind::other;
}

bool shownWithinFewResults(const RankObservation& observation, int64_t cap) {
    const auto* measured = observation.status.get<ObservationStatus::Measured>();
    return measured && observation.totalCount && measured->rank <= *observation.totalCount &&
           *observation.totalCount < cap;
}

}  // namespace

void Storefronts::note(const Market& market, const SearchPage& page) {
    if (!listsNoResults(page))
        listed_.insert(market.key());
}

void Storefronts::noteChanged(const Market& market) {
    changed_.insert(market.key());
}

void Storefronts::add(const Storefronts& other) {
    listed_.insert(other.listed_.begin(), other.listed_.end());
    changed_.insert(other.changed_.begin(), other.changed_.end());
    carried_.insert(other.carried_.begin(), other.carried_.end());
}

bool Storefronts::listed(const Market& market) const {
    return listed_.contains(market.key());
}

bool Storefronts::changed(const Market& market) const {
    return changed_.contains(market.key());
}

bool Storefronts::anyListed(Store store) const {
    const std::string prefix = std::string(storedValue(store)) + ":";
    for (const std::string& key : listed_) {
        if (key.starts_with(prefix))
            return true;
    }
    return false;
}

bool Storefronts::cardsAnswer(const Market& market, std::string_view term) const {
    const std::string key = market.key();
    if (changed_.contains(key))
        return false;
    return listed_.contains(key) || carried_.contains({key, folded(term)});
}

void Storefronts::carryEarlierRuns(const QuorvelDatabase& db, Day day, const std::vector<TrackingRow>& rows,
                                   const SampleBook& book) {
    // The storefronts whose name page listed earlier in the day: only such a page, or a card read
    // beside a list of its storefront, is kept for the name watch.
    std::set<std::string> witnessed;
    for (const TrackedApp& app : db.apps()) {
        if (!app.isMine || !app.id)
            continue;
        for (const NameResult& row : NameWatchStore::nameResults(db, *app.id, day, day))
            witnessed.insert(row.market);
    }
    if (witnessed.empty())
        return;
    std::map<int64_t, const Phrase*> phrases;
    for (const TrackingRow& row : rows) {
        if (row.phrase.id && witnessed.contains(row.phrase.market.key()))
            phrases.emplace(*row.phrase.id, &row.phrase);
    }
    // By phrase and sample: whether some app was left out by featured cards alone, and whether the
    // answer showed anything else.
    std::map<std::pair<int64_t, int64_t>, std::pair<bool, bool>> samples;
    for (const auto& [key, observation] : book.rows) {
        const auto phrase = phrases.find(observation.phraseID);
        if (phrase == phrases.end() || observation.sample < 0)
            continue;
        const int64_t cap = searchCap(phrase->second->market.store);
        auto& [cards, other] = samples[{observation.phraseID, observation.sample}];
        switch (kindOf(observation, cap)) {
            case SampleKind::cardsAlone:
                cards = true;
                break;
            case SampleKind::other:
                other = other || !shownWithinFewResults(observation, cap);
                break;
            case SampleKind::noAnswer:
                break;
        }
    }
    std::map<int64_t, bool> alike;  // by phrase: every answered sample of the day was cards alone
    for (const auto& [key, kind] : samples) {
        const auto& [cards, other] = kind;
        if (!cards && !other)
            continue;
        const auto [entry, fresh] = alike.emplace(key.first, cards && !other);
        if (!fresh)
            entry->second = entry->second && cards && !other;
    }
    for (const auto& [phrase, cardsAlone] : alike) {
        if (cardsAlone)
            carried_.emplace(phrases.at(phrase)->market.key(), folded(phrases.at(phrase)->text));
    }
}

}  // namespace quorvel
