/*
 * Holds the sheet's data and the rules on it. A row is one word of a concept in one country, with
 * a phrase per store, its candidates and a state; groups gathers the rows that differ only in
 * country. Row ids are built in rowsOf as concept, word key and country joined by '|', and both
 * groups and Group::id rely on that form. The selection is kept in step with the order of the
 * candidates by select and reordered.
 */
#include "QuorvelModels/LocalWords/LocalWordsModel.h"

#include <algorithm>
#include <unordered_map>

#include "QuorvelCore/LocalWords/LocalWords+Text.h"

namespace quorvel {

// The key is taken from this->text because the parameter of that name is already moved from. This
// relies on id_ being declared after text, as members are initialized in the order of their
// declaration.
LocalWordsModel::Candidate::Candidate(std::string text, LocalCandidate::Source source,
                                      std::map<Store, StoreCheck> checks)
    : text(std::move(text)), source(source), checks(std::move(checks)), id_(LocalWords::key(this->text)) {}

bool LocalWordsModel::Candidate::suggested() const {
    return std::any_of(checks.begin(), checks.end(),
                       [](const auto& entry) { return entry.second.suggested; });
}

// Needs a negative answer from each store given. A word checked on 1 of 2 stores and not suggested
// there is therefore neither suggested nor refused. An empty list of stores gives true.
bool LocalWordsModel::Candidate::refused(const std::vector<Store>& on) const {
    return std::all_of(on.begin(), on.end(), [this](Store store) {
        const auto found = checks.find(store);
        return found != checks.end() && !found->second.suggested;
    });
}

LocalWordsModel::Row::Row(std::string id, std::string word, std::string concept_, std::string country,
                          std::vector<std::string> languages, std::vector<std::string> from, bool foreign,
                          std::map<Store, Phrase> phrases, State state, std::vector<Candidate> candidates)
    : id(std::move(id)),
      word(std::move(word)),
      concept_(std::move(concept_)),
      country(std::move(country)),
      languages(std::move(languages)),
      from(std::move(from)),
      foreign(foreign),
      phrases(std::move(phrases)),
      state(std::move(state)),
      candidates(std::move(candidates)) {
    // The this-> matters: the parameter of the same name is empty after the move.
    if (!this->candidates.empty())
        selected = this->candidates.front().id();
}

// Follows the order of allStores, which also sets the order of phraseIDs.
std::vector<Store> LocalWordsModel::Row::stores() const {
    std::vector<Store> in;
    for (Store store : allStores)
        if (phrases.contains(store))
            in.push_back(store);
    return in;
}

std::vector<int64_t> LocalWordsModel::Row::phraseIDs() const {
    std::vector<int64_t> ids;
    for (Store store : stores())
        if (const std::optional<int64_t>& id = phrases.at(store).id)
            ids.push_back(*id);
    return ids;
}

// Falls back to the first candidate when nothing is selected or the selected id is gone, so null
// means the row has no candidates at all. The pointer goes into the list and holds only until the
// list changes; choice gives a copy instead.
const LocalWordsModel::Candidate* LocalWordsModel::Row::chosen() const {
    if (candidates.empty())
        return nullptr;
    if (selected)
        for (const Candidate& candidate : candidates)
            if (candidate.id() == *selected)
                return &candidate;
    return &candidates.front();
}

std::optional<LocalWordsModel::Candidate> LocalWordsModel::Row::choice() const {
    const Candidate* found = chosen();
    return found ? std::optional(*found) : std::nullopt;
}

// A row that came back with nothing still counts as open, so it can be kept or take a word of the
// user's own.
bool LocalWordsModel::Row::isOpen() const {
    return state.kind == State::Kind::notAsked || state.kind == State::Kind::proposed ||
           state.kind == State::Kind::nothing;
}

// The chosen word wins if a store suggests it, even when an earlier candidate is suggested too;
// otherwise the first suggested one is taken. The result can thus differ from the selection.
const LocalWordsModel::Candidate* LocalWordsModel::Row::suggestion() const {
    const Candidate* picked = chosen();
    if (picked && picked->suggested())
        return picked;
    for (const Candidate& candidate : candidates)
        if (candidate.suggested())
            return &candidate;
    return nullptr;
}

std::optional<LocalWordsModel::Candidate> LocalWordsModel::Row::suggested() const {
    const Candidate* found = suggestion();
    return found ? std::optional(*found) : std::nullopt;
}

std::string LocalWordsModel::Group::id() const {
    // The first row's id is the group's key and its country: no need to fold the word again.
    if (!rows.empty())
        return rows.front().id.substr(0, rows.front().id.rfind('|'));
    return concept_ + "|" + LocalWords::key(word);
}

LocalWordsModel::LocalWordsModel(std::optional<Services> services, std::optional<std::string> focus,
                                 std::optional<std::set<int64_t>> scope, std::optional<std::string> appName)
    : services(std::move(services)),
      focus(std::move(focus)),
      scope(std::move(scope)),
      appName(std::move(appName)) {}

// Folds needs with the same concept, word key and country into one row; two needs for the same
// store leave the later phrase. The first need gives the row its text, languages and foreign flag,
// while from can still be filled by a later need that has a source.
std::vector<LocalWordsModel::Row> LocalWordsModel::rowsOf(const std::vector<LocalWordNeed>& needs,
                                                          const std::optional<std::string>& focus) {
    std::vector<Row> built;
    for (const LocalWordNeed& need : needs) {
        const Market& market = need.phrase.market;
        const std::string key =
            need.concept_ + "|" + LocalWords::key(need.phrase.text) + "|" + market.country;
        const auto found =
            std::find_if(built.begin(), built.end(), [&](const Row& row) { return row.id == key; });
        if (found != built.end()) {
            found->phrases[market.store] = need.phrase;
            if (found->from.empty() && need.source)
                found->from = LocalWords::searchLanguages(*need.source);
            continue;
        }
        built.emplace_back(
            key, need.phrase.text, need.concept_, market.country, LocalWords::searchLanguages(market),
            need.source ? LocalWords::searchLanguages(*need.source) : std::vector<std::string>{},
            need.foreign, std::map<Store, Phrase>{{market.store, need.phrase}}, Row::State::notAsked(),
            std::vector<Candidate>{});
    }
    // Brings the focused concept's rows to the front and keeps the order within both parts; the
    // other rows stay in the list.
    if (focus)
        std::stable_partition(built.begin(), built.end(),
                              [&](const Row& row) { return row.concept_ == *focus; });
    return built;
}

// The map holds places in made, not pointers, so they stay valid while the vector grows. Groups
// come out in the order of their first rows.
std::vector<LocalWordsModel::Group> LocalWordsModel::groups() const {
    std::vector<Group> made;
    std::unordered_map<std::string, size_t> byKey;
    for (const Row& row : rows.get()) {
        // The row id already holds the group's key: concept "|" key of the word "|" country.
        const std::string key = row.id.substr(0, row.id.rfind('|'));
        // The size of made is the place the new group will get, so an added key must be followed
        // by its push_back.
        const auto [found, added] = byKey.try_emplace(key, made.size());
        if (added)
            made.push_back(Group{row.word, row.concept_, row.from, row.foreign, {row}});
        else
            made[found->second].rows.push_back(row);
    }
    return made;
}

// Counts rows, not words: an open row with 3 suggested candidates adds 1.
int64_t LocalWordsModel::suggestedCount() const {
    const std::vector<Row>& all = rows.get();
    return std::count_if(all.begin(), all.end(),
                         [](const Row& row) { return row.isOpen() && row.suggestion(); });
}

// Returns a copy, which callers can hold across a co_await while rows changes.
std::optional<LocalWordsModel::Row> LocalWordsModel::row(const std::string& id) const {
    for (const Row& one : rows.untracked())
        if (one.id == id)
            return one;
    return std::nullopt;
}

// Takes the candidate's id and doesn't check it against the list; if it matches none, chosen falls
// back to the first. The picked mark is what tells reordered to leave the selection alone.
void LocalWordsModel::select(const std::string& candidate, const std::string& row) {
    if (!changeRow(row, [&](Row& one) { one.selected = candidate; }))
        return;
    changeRow(row, [](Row& one) { one.picked = true; });
}

// Ranks a candidate 0 if some store suggests it, 2 if all the row's stores refused it and 1
// otherwise. With 2 stores, a word refused on both, an unchecked one and one suggested on a single
// store come out in reverse order. The sort is stable, so words of equal rank don't swap places as
// answers arrive.
LocalWordsModel::Row LocalWordsModel::reordered(Row row) {
    const std::vector<Store> stores = row.stores();
    auto rank = [&](const Candidate& candidate) {
        if (candidate.suggested())
            return 0;
        return candidate.refused(stores) ? 2 : 1;
    };
    std::stable_sort(row.candidates.begin(), row.candidates.end(),
                     [&](const Candidate& a, const Candidate& b) { return rank(a) < rank(b); });
    const bool stillThere =
        row.selected && std::any_of(row.candidates.begin(), row.candidates.end(),
                                    [&](const Candidate& c) { return c.id() == *row.selected; });
    // A picked word stays selected wherever it now stands. Without a pick, or once the word is
    // gone, the selection goes to the front, or to none if the list is empty.
    if (!row.picked || !stillThere)
        row.selected = row.candidates.empty() ? std::nullopt : std::optional(row.candidates.front().id());
    return row;
}

}  // namespace quorvel
