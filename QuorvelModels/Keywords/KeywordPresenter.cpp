/*
 * Builds the keyword page's view from the loaded detail, the concept's notes and the local-word
 * line. present() checks that a keyword is on screen and loaded, gathers the note state from the
 * notes model and calls view(), which assembles the blocks. The block builders take plain values
 * and touch no model, so their result depends on their arguments alone. The functions that take a
 * model do the observed reads, and so decide what the change watch follows.
 */
#include "QuorvelModels/Keywords/KeywordPresenter.h"

#include <algorithm>

#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Strings/Keyword.h"
#include "QuorvelCore/Strings/LocalWords.h"
#include "QuorvelCore/Strings/Notes.h"
#include "QuorvelCore/Strings/Onboarding.h"
#include "QuorvelCore/Strings/Quoted.h"
#include "QuorvelCore/Strings/Status.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelCore/Strings/Today.h"
#include "QuorvelCore/Strings/Work.h"
#include "QuorvelModels/AppModel/AppModel+Page.h"
#include "QuorvelModels/AppModel/AppModel+PageReads.h"
#include "QuorvelModels/AppModel/AppModel+ScreenModels.h"
#include "QuorvelModels/Keywords/KeywordNotesModel.h"

namespace quorvel::KeywordPresenter {

namespace {

constexpr std::string_view dash = "\u2014";

// Tells whether a phrase is its own concept, so "Photo" and "photo" count as the same; equal texts
// are settled without folding either.
bool sameIgnoringCase(std::string_view a, std::string_view b) {
    return a == b || lowercased(a) == lowercased(b);
}

// One decimal when there is a rank, and a dash when there is none, so that a tile is not left
// blank.
std::string figure(const std::optional<double>& rank) {
    return rank ? Strings::decimal(*rank, 1) : std::string(dash);
}

}  // namespace

// How far down a search is read in each store, used for wording why a rank is absent. The return
// after the switch is reached only by a value that no case names.
int64_t searchDepth(Store store) {
    switch (store) {
        case Store::appStore:
        case Store::iPad:
            return 250;
        case Store::mac:
            return 15;
        case Store::googlePlay:
            return 30;
    }
    return 250;
}

// One large text for whichever status is current. The cap serves only the explanation; a phrase
// that is not ranked shows the cap stored with its own status, so an observation made at 250 reads
// ">250" even if the store's depth differs.
Reading reading(const KeywordDetailModel& detail, int64_t cap) {
    const std::optional<ObservationStatus>& current = detail.current;
    // A lambda, so the explanation is worded only in the branches that show it.
    const auto explained = [&] { return Strings::Status::explanation(current, cap); };
    if (!current)
        return {"\u2026", std::nullopt, 64, Hue::graphite, true, explained()};
    // The same number is drawn in graphite while samples are still being gathered and in ink once
    // it is settled.
    if (const auto* measured = current->get<ObservationStatus::Measured>())
        return {std::to_string(measured->rank),
                Strings::ordinalSuffix(measured->rank),
                84,
                detail.currentSamplesSoFar ? Hue::graphite : Hue::ink,
                false,
                std::nullopt};
    if (const auto* notRanked = current->get<ObservationStatus::NotRanked>())
        return {">" + std::to_string(notRanked->cap), std::nullopt, 56, Hue::graphite, false, std::nullopt};
    if (const auto* corrected = current->get<ObservationStatus::Corrected>())
        return {corrected->to, std::nullopt, 40, Hue::amber, false, std::nullopt};
    // A doubtful rank 12 reads "12?"; without a rank the question mark stands alone.
    if (const auto* suspect = current->get<ObservationStatus::Suspect>())
        return {suspect->rank ? std::to_string(*suspect->rank) + "?" : "?",
                std::nullopt,
                64,
                Hue::amber,
                false,
                explained()};
    // Any other status, such as a failed or skipped one, has no figure: the text is empty, state
    // is true and the explanation does the talking.
    return {"", std::nullopt, 64, Hue::graphite, true, explained()};
}

// An absent line gives an absent block. A copied or foreign word also offers to find a local one,
// while a word already replaced only says what it was and until when.
std::optional<View::LocalWord> localWord(const std::optional<LocalWordNote::Line>& line,
                                         const std::string& concept_) {
    if (!line)
        return std::nullopt;
    // Called in the two cases that name languages; the replaced case does not use the list.
    const auto languages = [&] {
        std::vector<std::string> names;
        for (const std::string& code : line->languages)
            names.push_back(Strings::Onboarding::languageName(code));
        return Strings::list(names);
    };
    View::LocalWord word;
    switch (line->kind) {
        case LocalWordNote::Line::Kind::copied:
            word.text = Strings::LocalWords::pageCopied(languages());
            word.find = Strings::LocalWords::findOne();
            break;
        case LocalWordNote::Line::Kind::foreign:
            word.text = Strings::LocalWords::pageForeign(languages());
            word.find = Strings::LocalWords::findOne();
            break;
        case LocalWordNote::Line::Kind::replaced:
            word.text = Strings::LocalWords::wasUntil(Strings::quoted(line->replaced.was),
                                                      Strings::shortDay(line->replaced.until));
            break;
    }
    // Set for all kinds of line, to the concept and not to the phrase on the page.
    word.focus = concept_;
    return word;
}

// Returns a block in either case: without an experiment it has a title and a note but no tiles.
Experiment experiment(const KeywordDetailModel& detail) {
    if (!detail.experiment)
        return {Strings::Keyword::experiment(), std::nullopt, {}, Strings::Keyword::noChange()};
    const ExperimentProgress& progress = *detail.experiment;
    Experiment block;
    block.title =
        Strings::Keyword::experiment(Strings::fieldName(progress.field), uppercased(progress.country),
                                     Strings::shortDay(progress.openedOn));
    // A digest says nothing readable about what replaced what.
    if (progress.after && progress.field != ListingField::descriptionHash &&
        progress.field != ListingField::screenshotsHash)
        block.replaces = Strings::Keyword::replaces(*progress.after, progress.before.value_or(""));
    // The figures are those of the first phrase of the experiment, whatever others it holds. With
    // no phrases both stay empty and their tiles show a dash.
    std::optional<double> before;
    std::optional<double> after;
    if (!progress.phrases.empty()) {
        before = progress.phrases.front().before;
        after = progress.phrases.front().after;
    }
    // The third tile is a question mark whatever the figures say, labelled with the day of the
    // verdict, to go with the note that it is too early.
    block.tiles = {{figure(before), Strings::Keyword::sevenDaysBefore(), Hue::signal},
                   {figure(after), Strings::Keyword::since(), Hue::signal},
                   {"?", Strings::Keyword::verdictOn(Strings::shortDay(progress.verdictOn)), Hue::amber}};
    block.note = Strings::Keyword::tooEarly();
    return block;
}

// Splits the title round its rank marker so the ordinal suffix can be a raised run of its own. For
// rank 3, a title "Why {rank}, then" gives "Why ", "3", the suffix and ", then".
std::vector<Dial::Part> provenanceTitle(const KeywordDetailModel& detail) {
    const auto run = [](std::string text, std::string style, double size) {
        return Dial::Part{std::move(text), Hue::ink, std::move(style), size, 600, std::nullopt};
    };
    const ObservationStatus* current = detail.current ? &*detail.current : nullptr;
    if (const auto* measured = current ? current->get<ObservationStatus::Measured>() : nullptr) {
        const std::string title = Strings::Keyword::whereRankComesFrom();
        constexpr std::string_view marker = "{rank}";
        const size_t at = title.find(marker);
        // With no marker, at is npos and this takes the whole title; the rank then follows it and
        // the last run is empty.
        std::string before = title.substr(0, at);
        std::string after;
        if (at != std::string::npos) {
            // Every piece after the first, joined with nothing between them.
            for (size_t from = at + marker.size();;) {
                // Further markers are dropped, since the rank is printed once: "a{rank}b{rank}c"
                // leaves "a" before and "bc" after. A marker at the very end makes from equal to
                // the size, for which substr gives an empty text.
                const size_t next = title.find(marker, from);
                after += title.substr(from, next == std::string::npos ? std::string::npos : next - from);
                if (next == std::string::npos)
                    break;
                from = next + marker.size();
            }
        }
        return {run(std::move(before), "text", 13), run(std::to_string(measured->rank), "text", 13),
                run(Strings::ordinalSuffix(measured->rank), "raised", 8.5),
                run(std::move(after), "text", 13)};
    }
    if (const auto* notRanked = current ? current->get<ObservationStatus::NotRanked>() : nullptr)
        return {run(Strings::Keyword::whereNotRankedComesFrom(notRanked->cap), "text", 13)};
    return {run(Strings::Keyword::whereMeasureComesFrom(), "text", 13)};
}

// Works on a NoteState, not on the model, so it makes no observed reads itself.
Notes notes(const NoteState& state, const KeywordDetailModel& detail) {
    Notes block;
    block.concept_ = detail.phrase.conceptID;
    block.title = Strings::Notes::title();
    block.help = Strings::Notes::help();
    // When the phrase is its own concept, naming the concept would only repeat the page's title.
    block.shared = sameIgnoringCase(detail.concept_, detail.phrase.text)
                       ? Strings::Notes::sharedEverywhere()
                       : Strings::Notes::everyCountry(detail.concept_);
    block.placeholder = Strings::Notes::placeholder();
    block.note = state.note;
    block.busy = state.busy;
    block.failure = state.failure;
    block.save = Strings::Notes::save();
    block.saving = Strings::Notes::saving();
    block.cancel = Strings::Notes::cancel();
    block.saved = Strings::Notes::saved();
    block.tagsTitle = Strings::Notes::tags();
    block.tags = state.tags;
    // One help text per tag in the same order, as the page pairs them by position.
    for (const std::string& tag : state.tags)
        block.removeHelps.push_back(Strings::Notes::remove(tag));
    block.addTag = Strings::Notes::addTag();
    block.add = Strings::Notes::add();
    block.adding = Strings::Work::adding();
    block.yourTags = Strings::Notes::yourTags();
    // The concept's own tags, folded, so a tag "Brand" it carries also keeps "brand" out of the
    // suggestions.
    std::set<std::string> carried;
    for (const std::string& tag : state.tags)
        carried.insert(lowercased(tag));
    for (const std::string& tag : state.allTags)
        if (!carried.count(lowercased(tag))) {
            // Both lists grow together, under the one condition, which keeps their positions
            // matched.
            block.others.push_back(tag);
            block.addThis.push_back(Strings::Notes::addThis(tag));
        }
    return block;
}

std::vector<SerpRow> top(const KeywordDetailModel& detail) {
    std::vector<SerpRow> rows;
    rows.reserve(detail.serp.size());
    const std::string store(storedValue(detail.phrase.market.store));
    // The qualified name is needed: inside this namespace plain SerpRow is the row sent to the
    // page, not the stored result.
    for (const quorvel::SerpRow& result : detail.serp) {
        SerpRow row;
        row.rank = result.rank;
        row.storeID = result.entry.id;
        row.store = store;
        // An entry without a name is shown by its store id, so the row is not blank.
        row.name = result.entry.name.empty() ? result.entry.id : result.entry.name;
        std::string text;
        if (result.face)
            if (std::optional<std::string> rating = Strings::rating(*result.face))
                text = *rating;
        // The separator goes in only after a rating; a subtitle alone stands without it, and with
        // neither the row has no detail.
        if (result.entry.subtitle && !result.entry.subtitle->empty())
            text += (text.empty() ? "" : " \u00B7 ") + *result.entry.subtitle;
        if (!text.empty())
            row.detail = text;
        row.mine = result.isMine;
        // The movement's count of places carries no direction, so a fall is negated here: down 3
        // becomes -3. A new entry has a word and no delta, and an unchanged or unknown one has
        // neither.
        switch (result.movement.kind) {
            case Movement::Kind::up:
                row.delta = result.movement.places;
                break;
            case Movement::Kind::down:
                row.delta = -result.movement.places;
                break;
            case Movement::Kind::isNew:
                row.new_ = Strings::Keyword::new_();
                break;
            case Movement::Kind::same:
            case Movement::Kind::unknown:
                break;
        }
        // The help takes a positive count, hence the second negation. A delta of zero would get no
        // help.
        if (row.delta && *row.delta > 0)
            row.deltaHelp = Strings::Today::gained(*row.delta);
        else if (row.delta && *row.delta < 0)
            row.deltaHelp = Strings::Today::lost(-*row.delta);
        rows.push_back(std::move(row));
    }
    return rows;
}

// Explains why the list may disagree with the measured rank. Measured 5 with the own app listed at
// 5 needs no text; listed at 7, or not listed at all, it does.
std::optional<std::string> oneSearch(const KeywordDetailModel& detail) {
    const auto* measured = detail.current ? detail.current->get<ObservationStatus::Measured>() : nullptr;
    if (!measured)
        return std::nullopt;
    for (const quorvel::SerpRow& result : detail.serp)
        if (result.isMine) {
            if (result.rank == measured->rank)
                return std::nullopt;
            // The first own row decides; later ones are not compared.
            break;
        }
    return Strings::Keyword::oneSearch(Strings::ordinal(measured->rank));
}

View view(const KeywordDetailModel& detail, int64_t keywordDays, const NoteState& noteState,
          const std::optional<LocalWordNote::Line>& line) {
    const Store store = detail.phrase.market.store;
    const int64_t cap = searchDepth(store);
    View page;
    // A phrase without an id is sent as 0.
    page.phraseID = detail.phrase.id.value_or(0);
    page.eyebrow =
        Strings::Keyword::eyebrow(Strings::countryName(detail.phrase.market.country), Strings::device(store));
    // At most one period is chosen, and none if the stored number of days is not among the three.
    page.periods = {{30, Strings::Keyword::thirtyDays(), keywordDays == 30},
                    {90, Strings::Keyword::ninetyDays(), keywordDays == 90},
                    {allDays, Strings::Keyword::all(), keywordDays == allDays}};
    page.title = detail.phrase.text;
    if (!sameIgnoringCase(detail.concept_, detail.phrase.text))
        page.meaning = Strings::Keyword::meaning(detail.concept_);
    if (detail.currentSamplesSoFar)
        page.provisional = Strings::Keyword::provisional(*detail.currentSamplesSoFar);
    page.localWord = localWord(line, detail.concept_);
    page.reading = reading(detail, cap);
    page.dials = dials(detail);
    page.chartTitle = Strings::Keyword::rankOverTime();
    page.chartDetail = Strings::Keyword::rankOneAtTop();
    // For all days the blank stretch before the first status is cut; the fixed periods keep their
    // full width, blank days included, so 30 days stay 30.
    page.chart = chart(detail, Calendar::utc(),
                       keywordDays == allDays ? ChartStart::firstReading : ChartStart::window);
    page.topTitle = Strings::Keyword::topTen();
    page.topDetail = Strings::Keyword::changedIn7Days();
    page.oneSearch = oneSearch(detail);
    // A keyword measured before whose results were not kept (days read back from the backup, or the
    // last days failed) is not waiting for its first measurement.
    auto isReading = [](const std::optional<ObservationStatus>& status) {
        return status && !status->get<ObservationStatus::Failed>() &&
               !status->get<ObservationStatus::Skipped>();
    };
    // A best rank or one real status anywhere in the series is enough, even if today's attempt
    // failed. An empty list then stays without the text about a first measurement.
    const bool measured = isReading(detail.current) || detail.best ||
                          std::any_of(detail.series.begin(), detail.series.end(),
                                      [&](const SeriesPoint& point) { return isReading(point.status); });
    if (detail.serp.empty() && !measured)
        page.topEmpty = Strings::Keyword::rankingAfterFirst();
    page.top = top(detail);
    page.experiment = experiment(detail);
    page.provenanceTitle = provenanceTitle(detail);
    if (detail.provenance)
        page.provenance = detail.provenance->lines;
    else
        page.provenance = {Strings::Keyword::noMeasureYet()};
    page.notes = notes(noteState, detail);
    page.footnote = Strings::Keyword::footnote();
    return page;
}

namespace {

// Reads notes, busy and failures on every call, not just when one matters, so the watch follows
// all three even while there is no failure.
NoteState noteState(const KeywordNotesModel& model, int64_t concept_) {
    const KeywordNotes& all = model.notes.get();
    // A copy, so moving its note and tags out below leaves the model's own notes as they were.
    KeywordNote note = all.note(concept_);
    NoteState state{std::move(note.note), std::move(note.tags), all.allTags(),
                    model.busy.get().count(concept_) > 0, std::nullopt};
    const std::map<int64_t, std::string>& failures = model.failures.get();
    if (const auto found = failures.find(concept_); found != failures.end())
        state.failure = found->second;
    return state;
}

}  // namespace

// For a caller that holds the notes model: the concept is taken from the detail's phrase, so both
// describe the same one.
Notes notes(const KeywordNotesModel& model, const KeywordDetailModel& detail) {
    return notes(noteState(model, detail.phrase.conceptID), detail);
}

// Absent when another page is on screen or the detail is not loaded yet. The line comes in as an
// argument because fetching it may have to wait, and this function does not.
std::optional<View> present(AppModel& model, const std::optional<LocalWordNote::Line>& localWord) {
    const std::optional<Page>& shown = ShownPage::get(model);
    if (!shown || !std::holds_alternative<Page::Keyword>(shown->value))
        return std::nullopt;
    const std::optional<KeywordDetailModel> detail = ShownReads::keyword(model);
    if (!detail)
        return std::nullopt;
    return view(*detail, ShownPage::keywordDays(model), noteState(*notesOf(model), detail->phrase.conceptID),
                localWord);
}

}  // namespace quorvel::KeywordPresenter
