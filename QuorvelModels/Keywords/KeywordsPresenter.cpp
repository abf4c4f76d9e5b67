/*
 * Presents the keyword page, either as a finished View value or written straight to a JSON stream.
 * withReads checks that the page may be shown and gathers its data, then withoutRows builds
 * everything but the rows and chooses which rows are listed, dropping a chosen tag that no longer
 * exists. RowTexts and GridTexts make the rows afterwards, keeping the texts that many rows share.
 * Tree and stream output pass through the same put templates, so their keys and order agree. view
 * fills whole lists of rows, while the streaming write makes one row at a time and can keep to a
 * span of each list.
 */
#include "QuorvelModels/Keywords/KeywordsPresenter.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Strings/Estimate.h"
#include "QuorvelCore/Strings/Grid.h"
#include "QuorvelCore/Strings/Keywords.h"
#include "QuorvelCore/Strings/Lists.h"
#include "QuorvelCore/Strings/Notes.h"
#include "QuorvelCore/Strings/Overview.h"
#include "QuorvelCore/Strings/OverviewScale.h"
#include "QuorvelCore/Strings/Quoted.h"
#include "QuorvelCore/Strings/Status.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelModels/AppModel/AppModel+Page.h"
#include "QuorvelModels/AppModel/AppModel+ReadsInPlace.h"
#include "QuorvelModels/AppModel/AppModel+ScreenModels.h"
#include "QuorvelModels/AppModel/AppModel+ShownProduct.h"
#include "QuorvelModels/Glyphs/GlyphTable.h"
#include "QuorvelModels/Keywords/KeywordNotesModel.h"

namespace quorvel::KeywordsPresenter {

namespace {

// Taken off by filter and put on by key; both must use the same prefix for a segment's key to be
// read back.
constexpr std::string_view segmentPrefix = "segment:";

// A filter that the counts do not hold reads as 0, so its tab still gets a number.
int64_t countOf(const std::unordered_map<KeywordFilter, int64_t>& counts, KeywordFilter filter) {
    auto found = counts.find(filter);
    return found == counts.end() ? 0 : found->second;
}

// The ranges follow the store's search cap: with a cap of 200 the last one reads 51 to 200, and a
// cap of 30 would end the range from 11 at 30 instead of 50.
std::string rangeTitle(RankSegment segment, Store store) {
    const int64_t cap = searchCap(store);
    switch (segment) {
        case RankSegment::topThree:
            return Strings::OverviewScale::topThree();
        case RankSegment::fourToTen:
            return Strings::OverviewScale::range(4, 10);
        case RankSegment::toFifty:
            return Strings::OverviewScale::range(11, std::min<int64_t>(50, cap));
        case RankSegment::beyond:
            return Strings::OverviewScale::range(51, cap);
        case RankSegment::notRanked:
            return Strings::OverviewScale::notRanked();
    }
    // Reached only by a value that is none of the named segments, since each case above returns.
    return Strings::OverviewScale::notRanked();
}

// Makes one heading per column. Each heading carries the sort's direction, so `ascending` tells
// something only on the one whose `sorted` is true.
std::vector<Heading> headings(const KeywordsTable::Sort& sort, Store store) {
    struct Column {
        KeywordsTable::Column column;
        std::string title;
        std::optional<std::string> help;
    };
    // The order here is the order of the headings on the page. Only the popularity help depends on
    // the store.
    const Column columns[] = {
        {KeywordsTable::Column::keyword, Strings::Keywords::keyword(), std::nullopt},
        {KeywordsTable::Column::country, Strings::Keywords::country(), std::nullopt},
        {KeywordsTable::Column::position, Strings::Keywords::position(), Strings::Keywords::positionHelp()},
        {KeywordsTable::Column::change, Strings::Keywords::change(), Strings::Keywords::changeHelp()},
        {KeywordsTable::Column::best, Strings::Keywords::best(), Strings::Keywords::bestHelp()},
        {KeywordsTable::Column::popularity, Strings::Keywords::popularity(),
         Strings::Estimate::columnHelp(store)},
        {KeywordsTable::Column::difficulty, Strings::Keywords::difficulty(),
         Strings::Keywords::difficultyHelp()},
    };
    std::vector<Heading> list;
    for (const Column& column : columns)
        list.push_back({std::string(KeywordsTable::rawValue(column.column)), column.title, column.help,
                        column.column == sort.column, sort.ascending,
                        Strings::Keywords::sortBy(column.title)});
    return list;
}

// Joins the phrases of a row that differ from its concept, at most four of them. Phrases "b", "a",
// "b" give "a · b"; nothing is returned when every cell has the concept's own phrase or there are
// no cells.
std::optional<std::string> localsOf(const GridRow& row) {
    // Distinct texts in byte order, without copying them.
    std::vector<std::string_view> texts;
    texts.reserve(row.cells.size());
    for (const auto& [country, cell] : row.cells)
        if (cell.phrase != row.concept_)
            texts.push_back(cell.phrase);
    if (texts.empty())
        return std::nullopt;
    std::sort(texts.begin(), texts.end());
    // unique drops only neighbouring duplicates, so the sort has to come first.
    texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
    std::string joined;
    size_t taken = 0;
    for (std::string_view text : texts) {
        if (taken == 4)
            break;
        if (taken > 0)
            joined += " · ";
        joined += text;
        ++taken;
    }
    // Five or more distinct texts mean the loop stopped at four, and the mark tells that some were
    // left out. Exactly four get no mark.
    if (texts.size() >= 5)
        joined += " …";
    return joined;
}

}  // namespace

// Reads back what key writes. A word it does not know, a segment with an unknown name included,
// gives the filter for all keywords rather than an error.
KeywordFilter filter(std::string_view word) {
    if (word == "topTen")
        return KeywordFilter::topTen();
    if (word == "ranked")
        return KeywordFilter::ranked();
    if (word == "notRanked")
        return KeywordFilter::notRanked();
    if (word.starts_with(segmentPrefix))
        if (std::optional<RankSegment> segment =
                RankSegments::fromRawValue(word.substr(segmentPrefix.size())))
            return KeywordFilter::segment(*segment);
    return KeywordFilter::all();
}

// The word that stands for a filter in the tabs, and that choose hands back to filter. `band` is
// read only for a segment, as the other kinds do not use it here.
std::string key(KeywordFilter filter) {
    switch (filter.kind) {
        case KeywordFilter::Kind::all:
            return "all";
        case KeywordFilter::Kind::topTen:
            return "topTen";
        case KeywordFilter::Kind::ranked:
            return "ranked";
        case KeywordFilter::Kind::notRanked:
            return "notRanked";
        case KeywordFilter::Kind::segment:
            return std::string(segmentPrefix) + std::string(RankSegments::rawValue(filter.band));
    }
    return "all";
}

namespace {

// One row's cells where they are kept: in the row itself, or in the texts the rows share. Both the
// tree and the text of a row are written from it.
struct RowCells {
    int64_t phraseID = 0;
    std::string_view keyword;
    // Null when the phrase has no note; the key is then left out of the written row.
    const std::string* note = nullptr;
    std::string_view flag;
    std::string_view country;
    // Must be set, like `change` and `popularity`: put dereferences these three without a check,
    // while `note` and `difficulty` may stay null.
    const Position* position = nullptr;
    const OverviewPresenter::Change* change = nullptr;
    std::string_view best;
    const Difficulty* difficulty = nullptr;
    const Popularity* popularity = nullptr;
};

// Borrows from `row` without copying a text, so the row must outlive the result.
RowCells cellsOf(const Row& row) {
    RowCells cells;
    cells.phraseID = row.phraseID;
    cells.keyword = row.keyword;
    cells.note = row.note ? &*row.note : nullptr;
    cells.flag = row.flag;
    cells.country = row.country;
    cells.position = &row.position;
    cells.change = &row.change;
    cells.best = row.best;
    cells.difficulty = row.difficulty ? &*row.difficulty : nullptr;
    cells.popularity = &row.popularity;
    return cells;
}

// What many rows share, worked out once per presentation: a country's flag and name, the notes by
// phrase, found in one walk of the notes rather than in two tree lookups a row, and each cell and
// help text once per distinct value (a position, a change, a difficulty), since thousands of rows
// share a few hundred of them.
class RowTexts {
  public:
    // Keeps pointers to the note texts, so `notes` must outlive this object. The entries have to
    // arrive in ascending phrase ID, because cells finds them by binary search. Phrases whose
    // concept is unknown or has no note text are left out here, so finding an entry already means
    // there is a note.
    RowTexts(Store store, const KeywordNotes& notes) : store_(store) {
        for (const auto& [phraseID, conceptID] : notes.conceptOfPhrase)
            if (auto found = notes.byConcept.find(conceptID);
                found != notes.byConcept.end() && found->second.hasNote())
                notes_.emplace_back(phraseID, &found->second.note);
    }

    // The cells of `keyword`, valid until the next call.
    RowCells cells(const KeywordRow& keyword) {
        // The result points into this object's stores and into `keyword` itself, so both must
        // still stand when it is read.
        RowCells cells;
        cells.phraseID = keyword.phraseID;
        cells.keyword = keyword.keyword;
        auto note =
            std::lower_bound(notes_.begin(), notes_.end(), keyword.phraseID,
                             [](const auto& entry, int64_t phraseID) { return entry.first < phraseID; });
        if (note != notes_.end() && note->first == keyword.phraseID) {
            // Keyed by the address of the note, so all phrases of one concept share a single text.
            auto [text, fresh] = noteTexts_.try_emplace(note->second);
            if (fresh)
                text->second = Strings::Notes::hasNote(*note->second);
            cells.note = &text->second;
        }
        const Country& country = countryOf(keyword.country);
        cells.flag = country.flag;
        cells.country = country.name;
        cells.position = &positionOf(keyword.status);
        cells.change = &changeOf(keyword.change);
        // The text is kept in a member because the cell only views it; a local string would be
        // gone on return. A best rank of 7 reads "#7". The dash is a literal and needs no such
        // keeping.
        if (keyword.best) {
            best_ = "#" + std::to_string(*keyword.best);
            cells.best = best_;
        } else {
            cells.best = "—";
        }
        if (keyword.competition)
            cells.difficulty = &difficultyOf(*keyword.competition);
        const std::optional<PopularityFigure> figure = keyword.figure();
        // Rows without a figure share one cell, made at the first of them. With a figure, both the
        // figure and the phrase go into the cell, so it is made anew for each row and replaces the
        // last one.
        if (!figure) {
            if (!noFigure_)
                noFigure_ = popularity(std::nullopt, keyword.keyword, store_);
            cells.popularity = &*noFigure_;
        } else {
            popularity_ = popularity(figure, keyword.keyword, store_);
            cells.popularity = &popularity_;
        }
        return cells;
    }

    // Sets every member of `row`, so that one row can be filled again and again.
    void fill(Row& row, const KeywordRow& keyword) {
        // Copies everything out at once, so the filled row stays good when the next call replaces
        // the best rank and the popularity.
        const RowCells from = cells(keyword);
        row.phraseID = from.phraseID;
        row.keyword = from.keyword;
        // An absent note has to be assigned as empty, not skipped, or a reused row would keep the
        // note of the row before it. The difficulty below follows the same rule.
        row.note = from.note ? std::optional(*from.note) : std::nullopt;
        row.flag = from.flag;
        row.country = from.country;
        row.position = *from.position;
        row.change = *from.change;
        row.best = from.best;
        row.difficulty = from.difficulty ? std::optional(*from.difficulty) : std::nullopt;
        row.popularity = *from.popularity;
    }

  private:
    struct Country {
        std::string code;
        std::string flag;
        std::string name;
    };

    // A walk of the few countries is quicker than a tree.
    const Country& countryOf(const std::string& code) {
        for (const Country& country : countries_)
            if (country.code == code)
                return country;
        // Adds a country the first time one of its rows comes up; later rows get the same flag and
        // name back.
        return countries_.emplace_back(Country{code, Strings::flag(code), Strings::countryName(code)});
    }

    // The depth passed on is the store's cap, which stays the same for the life of this object, so
    // the status alone is enough as the key.
    const Position& positionOf(const std::optional<ObservationStatus>& status) {
        if (!status) {
            if (!unmeasured_)
                unmeasured_ = position(std::nullopt, searchCap(store_));
            return *unmeasured_;
        }
        // A new status first gets an empty position, which is filled on the next lines; a known
        // one is returned as it is. The other stores here work the same way, with one lookup for
        // both finding and adding.
        auto [found, fresh] = positions_.try_emplace(*status);
        if (fresh)
            found->second = position(status, searchCap(store_));
        return found->second;
    }

    // No change is a key of its own, so rows without one share a cell too.
    const OverviewPresenter::Change& changeOf(const std::optional<int64_t>& change) {
        auto [found, fresh] = changes_.try_emplace(change);
        if (fresh)
            found->second = OverviewPresenter::changeCell(change);
        return found->second;
    }

    // The key is made of these three parts of the competition. Should the difficulty cell come to
    // depend on another part, that part must join the key, or rows would share a text that is not
    // theirs.
    const Difficulty& difficultyOf(const Competition& competition) {
        auto [found, fresh] = difficulties_.try_emplace(
            std::tuple(competition.medianReviews, competition.known, competition.level));
        if (fresh)
            found->second = difficulty(competition);
        return found->second;
    }

    Store store_;
    std::vector<std::pair<int64_t, const std::string*>> notes_;  // by phrase ID, the notes with a text
    std::map<const std::string*, std::string> noteTexts_;
    // A deque, because adding at its end leaves references to the earlier elements valid, and the
    // cells hold views of the flag and name kept here.
    std::deque<Country> countries_;
    // Growing this map does not move its values, so the references handed out stay good. The same
    // holds for the ordered maps around it.
    std::unordered_map<ObservationStatus, Position> positions_;
    // The position of a phrase without a status, kept apart because the map above is keyed by a
    // status that exists.
    std::optional<Position> unmeasured_;
    std::map<std::optional<int64_t>, OverviewPresenter::Change> changes_;
    std::map<std::tuple<int64_t, int64_t, Competition::Level>, Difficulty> difficulties_;
    std::optional<Popularity> noFigure_;
    Popularity popularity_;  // the last row's, when it has a figure
    std::string best_;       // the last row's
};

}  // namespace

// Walks all the notes to make a single row. For a list, keep one RowTexts and fill each row from
// it, as view does.
Row row(const KeywordRow& keyword, Store store, const KeywordNotes& notes) {
    Row row;
    RowTexts(store, notes).fill(row, keyword);
    return row;
}

namespace {

// The grid but its rows.
Grid gridWithoutRows(const TodayModel& today, Store store) {
    const int64_t cap = searchCap(store);
    Grid grid;
    grid.title = Strings::Grid::title();
    // The detail counts the cells that exist, not rows times columns: rows with 3 and 2 cells
    // count as 5.
    int64_t cells = 0;
    for (const GridRow& row : today.grid.rows)
        cells += static_cast<int64_t>(row.cells.size());
    grid.detail = Strings::Grid::detail(cells, static_cast<int64_t>(today.grid.columns.size()));
    grid.keyword = Strings::Grid::keyword();
    // The columns keep the order of today's grid, and GridTexts::fill places the cells in that
    // same order, so a cell belongs to the column at its index.
    for (const std::string& code : today.grid.columns)
        grid.columns.push_back({uppercased(code), Strings::countryName(code)});
    // Filled by position, so this order must match the members of the legend. With a cap of 200
    // the third text is ">200".
    grid.legend = {Strings::Grid::notTrackedHere(),     Strings::Grid::notInFirst(cap),
                   ">" + std::to_string(cap),           Strings::Grid::storeCorrects(),
                   Strings::Grid::paleProvisional(),    Strings::Grid::noMeasureHover(),
                   Strings::Grid::notTrackedInCountry()};
    return grid;
}

// The grid's rows, each cell's help text made from the explanation of its status and its
// provisional note, each worked out once per distinct value.
class GridTexts {
  public:
    // Holds a reference to `today`, which must outlive this object.
    GridTexts(const TodayModel& today, int64_t cap) : today_(today), cap_(cap) {}

    // One concept's row. Sets every member, so that one row can be filled again and again.
    void fill(Grid::Row& row, const GridRow& source) {
        row.conceptID = source.conceptID;
        row.concept_ = source.concept_;
        row.locals = localsOf(source);
        // One slot per column, whatever the row tracks. The loop then sets or resets each slot, so
        // nothing remains of the row filled before.
        row.cells.resize(today_.grid.columns.size());
        for (size_t column = 0; column < today_.grid.columns.size(); ++column) {
            std::optional<Cell>& slot = row.cells[column];
            auto found = source.cells.find(today_.grid.columns[column]);
            // A country without this concept leaves an empty slot, which is written as null and
            // keeps the later cells under their columns.
            if (found == source.cells.end()) {
                slot.reset();
                continue;
            }
            const GridCell& cell = found->second;
            // A cell is final when it was measured on the grid's day and has no running count of
            // samples. Any other cell with a status is drawn pale; one without a status never is.
            const bool final = cell.day == today_.day && !cell.samplesSoFar;
            std::string help = Strings::quoted(cell.phrase);
            help += " — ";
            help += explanationOf(cell.status);
            // Only a cell still gathering samples gets this note. One that is pale because it is
            // from another day has just the explanation.
            if (cell.samplesSoFar)
                help += provisionalOf(*cell.samplesSoFar);
            // Named in full because the local `cell` hides the function.
            slot =
                KeywordsPresenter::cell(cell.phraseID, cell.status, cell.status && !final, std::move(help));
        }
    }

  private:
    // A missing status is a key as well here, so unmeasured cells share one explanation.
    const std::string& explanationOf(const std::optional<ObservationStatus>& status) {
        auto [found, fresh] = explanations_.try_emplace(status);
        if (fresh)
            found->second = Strings::Status::explanation(status, cap_);
        return found->second;
    }

    const std::string& provisionalOf(int64_t search) {
        auto [found, fresh] = provisionals_.try_emplace(search);
        if (fresh)
            found->second = Strings::Grid::provisional(search);
        return found->second;
    }

    const TodayModel& today_;
    int64_t cap_;
    std::unordered_map<std::optional<ObservationStatus>, std::string> explanations_;
    std::map<int64_t, std::string> provisionals_;
};

}  // namespace

// Fills each row where it lies in the list, with one GridTexts for all of them so that the shared
// texts are made once.
Grid grid(const TodayModel& today, Store store) {
    Grid grid = gridWithoutRows(today, store);
    grid.rows.reserve(today.grid.rows.size());
    GridTexts texts(today, searchCap(store));
    for (const GridRow& source : today.grid.rows)
        texts.fill(grid.rows.emplace_back(), source);
    return grid;
}

namespace {

// The view but its rows and its grid's rows, which are left to the caller: `shown` gets the rows it
// lists, in order.
View withoutRows(const Reads& reads, KeywordsTable& choices, std::vector<const KeywordRow*>& shown) {
    // `shown` gets pointers into these rows, so the overview must stay unchanged until the caller
    // has made its rows.
    const OverviewModel& overview = reads.overview;
    const std::vector<KeywordRow>& rows = overview.rows;
    const KeywordNotes& notes = reads.notes;
    const Store store = overview.app.store;

    // The tags offered are asked for the phrases of all rows, not just the listed ones, so
    // choosing a filter does not shorten the tag list.
    std::vector<int64_t> phraseIDs;
    phraseIDs.reserve(rows.size());
    for (const KeywordRow& row : rows)
        phraseIDs.push_back(row.phraseID);
    const std::vector<std::string> tags = notes.tags(phraseIDs);
    std::optional<std::string> chosenTag;
    // Compares without regard to case but shows the tag as the notes spell it: a choice of "Brand"
    // finds "brand" and the view gets "brand".
    if (choices.tag) {
        const std::string wanted = lowercased(*choices.tag);
        for (const std::string& tag : tags)
            if (lowercased(tag) == wanted) {
                chosenTag = tag;
                break;
            }
        // Drops a tag that no phrase carries any more. This changes the caller's choices, and must
        // happen before the counts and the listed rows below are taken from them.
        if (!chosenTag)
            choices.tag.reset();
    }

    // From here on the country is this checked one, not the one in `reads`, so the counts, the
    // rows and the menu all agree.
    const std::optional<std::string> country = KeywordsTable::chosen(reads.country, rows);
    const auto counts = choices.counts(rows, country, &notes);
    shown = choices.shownRows(rows, country, reads.filter, &notes);
    const std::vector<std::string> codes = KeywordsTable::countries(rows);

    View view;
    view.eyebrow = std::string(displayName(store)) + " · " +
                   Strings::Overview::keywordsIn(overview.keywords, overview.countries);
    view.title = Strings::Keywords::title();
    view.lead = Strings::Keywords::lead();
    view.findAndAdd = Strings::Keywords::findAndAdd();
    // For a table with no keyword at all. When there are keywords but the filter leaves none,
    // `noneInFilter` is set further down instead, so the two never appear together.
    if (rows.empty())
        view.empty = Strings::Keywords::noKeyword();

    const KeywordFilter plain[] = {KeywordFilter::all(), KeywordFilter::topTen(), KeywordFilter::ranked(),
                                   KeywordFilter::notRanked()};
    // These four tabs always appear, in this order, even with a count of 0.
    for (KeywordFilter tab : plain) {
        const int64_t n = countOf(counts, tab);
        std::string title;
        switch (tab.kind) {
            case KeywordFilter::Kind::topTen:
                title = Strings::Keywords::topTen(n);
                break;
            case KeywordFilter::Kind::ranked:
                title = Strings::Keywords::ranked(n);
                break;
            case KeywordFilter::Kind::notRanked:
                title = Strings::Keywords::notRanked(n);
                break;
            default:
                title = Strings::Keywords::all(n);
        }
        view.tabs.push_back({key(tab), std::move(title), reads.filter == tab});
    }
    // A segment has no standing tab, so a fifth one is added while it is the filter, already
    // chosen. Its count is made here from the country, the tag and the segment; the search text
    // plays no part in it.
    if (reads.filter.kind == KeywordFilter::Kind::segment) {
        int64_t n = 0;
        // Lowercased once here rather than for every row.
        const std::optional<std::string> tag =
            choices.tag ? std::optional(lowercased(*choices.tag)) : std::nullopt;
        for (const KeywordRow& row : rows)
            if ((!country || row.country == *country) && (!tag || notes.carries(row.phraseID, *tag)) &&
                reads.filter.passes(row.rank))
                ++n;
        view.tabs.push_back({key(reads.filter),
                             Strings::OverviewScale::segmentTab(rangeTitle(reads.filter.band, store), n),
                             true});
    }

    // With fewer than two countries there is nothing to choose between, and the menu is left out.
    if (codes.size() >= 2) {
        CountryMenu menu;
        menu.label = country ? Strings::flag(*country) + " " + Strings::countryName(*country)
                             : Strings::Keywords::allCountries();
        menu.all = Strings::Keywords::allCountries();
        for (const std::string& code : codes)
            menu.items.push_back({code, Strings::flag(code) + "  " + Strings::countryName(code)});
        menu.chosen = country;
        view.countries = std::move(menu);
    }
    view.query = choices.query;
    view.searchPrompt = Strings::Keywords::searchPrompt();
    view.asList = Strings::Keywords::asList();
    view.byCountry = Strings::Keywords::byCountry();

    // Filled by position, so the order must follow the members of Tags. Without tags the whole
    // block is absent.
    if (!tags.empty())
        view.tags = Tags{Strings::Notes::allTags(),
                         Strings::Notes::allHelp(),
                         Strings::Notes::filterHelp(),
                         tags,
                         chosenTag,
                         10,
                         Strings::Lists::showAll(static_cast<int64_t>(tags.size())),
                         Strings::Lists::showLess()};

    // Looks at all rows rather than the listed ones, so the hint does not come and go with the
    // filter. It needs both a store with Apple Ads popularity and no row that has such a figure;
    // the estimates only decide its wording.
    const bool anyPopularity = std::any_of(rows.begin(), rows.end(),
                                           [](const KeywordRow& row) { return row.popularity.has_value(); });
    if (!anyPopularity && hasAppleAdsPopularity(store)) {
        const bool anyEstimate = std::any_of(rows.begin(), rows.end(),
                                             [](const KeywordRow& row) { return row.estimate.has_value(); });
        view.hint = Hint{anyEstimate ? Strings::Estimate::hint() : Strings::Keywords::popularityHint(),
                         Strings::Keywords::connectAppleAds()};
    }

    view.headings = headings(choices.sort, store);
    if (reads.today)
        view.grid = gridWithoutRows(*reads.today, store);
    // The switch between list and countries is offered only when there is a grid to switch to.
    view.layouts = view.grid.has_value();
    if (shown.empty() && !rows.empty())
        view.noneInFilter = Strings::Keywords::noneInFilter();
    view.measuredHow = Strings::Keywords::measuredHow();
    view.difficultyUnknown = Strings::Keywords::difficultyUnknown();
    return view;
}

// Gives `use` the checked reads of the page; false, calling nothing, unless the keyword table is the
// page shown for the current app and its overview is loaded.
bool withReads(AppModel& model, const std::function<void(const Reads&)>& use) {
    if (ShownPage::get(model) != std::optional<Page>(Page::keywordTable()))
        return false;
    // Read in place: a copy of the thousands of rows would cost more than presenting them.
    const OverviewModel* overview = ReadsInPlace::overview(model);
    if (!overview)
        return false;
    // The loaded overview may still be that of the app shown before, so its ID is checked against
    // the app of the current product in the shown store. That app's ID is empty when there is no
    // product or no such app.
    const std::optional<Product> product = currentProductOf(model);
    const std::optional<TrackedApp> app = product ? product->app(ShownPage::store(model)) : std::nullopt;
    const std::optional<int64_t> appID = app ? app->id : std::nullopt;
    if (overview->app.id != appID)
        return false;
    // Today's data for another app is dropped without giving up the page: it then has its list but
    // no grid.
    const TodayModel* today = ReadsInPlace::today(model);
    if (today && today->app.id != overview->app.id)
        today = nullptr;
    const KeywordNotes& notes = notesOf(model)->notes.get();
    // `use` runs before this returns, while what was read in place still holds. It must not keep
    // the pointers or references it is given.
    use(Reads{*overview, today, notes, ShownPage::keywordCountry(model), ShownPage::keywordFilter(model)});
    return true;
}

}  // namespace

// Makes every row in memory, for callers that want the view as a value. withoutRows has to run
// first, since it decides which rows are listed and whether there is a grid.
View view(const Reads& reads, KeywordsTable& choices) {
    std::vector<const KeywordRow*> shown;
    View view = withoutRows(reads, choices, shown);
    const Store store = reads.overview.app.store;
    RowTexts texts(store, reads.notes);
    view.rows.reserve(shown.size());
    for (const KeywordRow* keyword : shown)
        texts.fill(view.rows.emplace_back(), *keyword);
    // The grid is set only when `reads.today` is not null, which makes the dereferences below
    // valid.
    if (view.grid) {
        view.grid->rows.reserve(reads.today->grid.rows.size());
        GridTexts gridTexts(*reads.today, searchCap(store));
        for (const GridRow& source : reads.today->grid.rows)
            gridTexts.fill(view.grid->rows.emplace_back(), source);
    }
    return view;
}

// Empty when withReads declines; `choices` is then left untouched, because view was not called.
std::optional<View> present(AppModel& model, KeywordsTable& choices) {
    std::optional<View> shown;
    withReads(model, [&](const Reads& reads) { shown = view(reads, choices); });
    return shown;
}

namespace {

template <typename Out>
void putGlyphs(Out& out) {
    // Calls the overload that takes a list of names and glyphs, not this template again.
    putGlyphs(out, {
                       {"find", Ph::magnifyingGlassPlus},
                       {"empty", Ph::listMagnifyingGlass},
                       {"search", Ph::magnifyingGlass},
                       {"globe", Ph::globeHemisphereWest},
                       {"caretDown", Ph::caretDown},
                       {"caretUp", Ph::caretUp},
                       {"caretRight", Ph::caretRight},
                       {"question", Ph::question},
                       {"note", Ph::notePencil},
                       {"tag", Ph::tag},
                       {"check", Ph::check},
                       {"rows", Ph::rows},
                       {"grid", Ph::gridFour},
                       {"chart", Ph::chartBar},
                       {"corrected", Ph::arrowUUpRight},
                   });
}

template <typename Out>
void put(Out& out, const RowCells& row) {
    // The 10 includes the note and the difficulty, which are left out when absent: a row with
    // neither writes 8 keys.
    out.beginObject(10);
    out.field("phraseID", row.phraseID).field("keyword", row.keyword);
    if (row.note)
        out.field("note", *row.note);
    out.field("flag", row.flag)
        .field("country", row.country)
        .field("position", *row.position)
        .field("change", *row.change)
        .field("best", row.best);
    if (row.difficulty)
        out.field("difficulty", *row.difficulty);
    out.field("popularity", *row.popularity);
    out.endObject();
}

template <typename Out>
void put(Out& out, const Grid::Row& row) {
    out.beginObject(4);
    out.field("conceptID", row.conceptID).field("concept", row.concept_).optional("locals", row.locals);
    out.key("cells");
    out.beginArray(row.cells.size());
    // Empty slots are written as null rather than skipped, because the reader matches cells to
    // columns by index.
    for (const std::optional<Cell>& cell : row.cells) {
        if (cell)
            out.value(*cell);
        else
            out.value(nullptr);
    }
    out.endArray();
    out.endObject();
}

// Where a list written in part starts, and how many rows it has in all.
struct Part {
    size_t from = 0;
    size_t total = 0;
};

template <typename Out>
void put(Out& out, const std::optional<Part>& part) {
    // A list written whole gets neither key, so their presence tells the reader that it holds only
    // a part.
    if (part)
        out.field("rowsFrom", part->from).field("rowCount", part->total);
}

// The rows of a list of `total` that a span keeps: all of them without one.
std::pair<size_t, size_t> kept(const std::optional<RowSpan>& span, size_t total) {
    // Without a span the whole list is kept, which differs from a span that covers it: only a span
    // makes write add the part's keys.
    if (!span)
        return {0, total};
    // Limiting the start first keeps the bounds of clamp in order, which it requires. Of 100 rows,
    // a span of 90 to 140 keeps 90 to 100, one of 120 to 130 keeps none, and one of 50 to 20 is
    // empty at 50.
    const size_t from = std::min(span->from, total);
    return {from, std::clamp(span->to, from, total)};
}

// `rows` writes the elements of the rows list, `count` of them.
template <typename Out, typename Rows>
void put(Out& out, const Grid& grid, size_t count, const Rows& rows, const std::optional<Part>& part) {
    out.beginObject(6);
    out.field("title", grid.title).field("detail", grid.detail).field("keyword", grid.keyword);
    out.key("columns");
    out.beginArray(grid.columns.size());
    for (const Grid::Column& column : grid.columns) {
        out.beginObject(2);
        out.field("code", column.code).field("name", column.name);
        out.endObject();
    }
    out.endArray();
    out.key("rows");
    out.beginArray(count);
    // Must write exactly `count` elements, the number the array was opened with.
    rows();
    out.endArray();
    // Goes beside the rows in the same object, after their array is closed.
    put(out, part);
    const Grid::Legend& legend = grid.legend;
    out.key("legend");
    out.beginObject(7);
    out.field("notTracked", legend.notTracked)
        .field("notInFirst", legend.notInFirst)
        .field("cap", legend.cap)
        .field("corrects", legend.corrects)
        .field("provisional", legend.provisional)
        .field("noMeasure", legend.noMeasure)
        .field("notTrackedHelp", legend.notTrackedHelp);
    out.endObject();
    out.endObject();
}

// `rows` writes the elements of the rows list, `count` of them; `gridRows` those of the grid's.
template <typename Out, typename Rows, typename GridRows>
void put(Out& out, const View& view, size_t count, const Rows& rows, size_t gridCount,
         const GridRows& gridRows, const std::optional<Part>& rowsPart = std::nullopt,
         const std::optional<Part>& gridPart = std::nullopt) {
    out.beginObject(21);
    out.field("eyebrow", view.eyebrow)
        .field("title", view.title)
        .field("lead", view.lead)
        .field("findAndAdd", view.findAndAdd)
        .optional("empty", view.empty);
    out.key("tabs");
    out.beginArray(view.tabs.size());
    for (const Tab& tab : view.tabs) {
        out.beginObject(3);
        out.field("filter", tab.filter).field("title", tab.title).field("chosen", tab.chosen);
        out.endObject();
    }
    out.endArray();
    // Optional parts such as this menu, the tags and the grid have no key at all when absent.
    if (const std::optional<CountryMenu>& menu = view.countries) {
        out.key("countries");
        out.beginObject(4);
        out.field("label", menu->label).field("all", menu->all);
        out.key("items");
        out.beginArray(menu->items.size());
        for (const CountryMenu::Item& item : menu->items) {
            out.beginObject(2);
            out.field("code", item.code).field("label", item.label);
            out.endObject();
        }
        out.endArray();
        out.optional("chosen", menu->chosen);
        out.endObject();
    }
    out.field("query", view.query)
        .field("searchPrompt", view.searchPrompt)
        .field("layouts", view.layouts)
        .field("asList", view.asList)
        .field("byCountry", view.byCountry);
    if (const std::optional<Tags>& tags = view.tags) {
        out.key("tags");
        out.beginObject(8);
        out.field("all", tags->all).field("allHelp", tags->allHelp).field("filterHelp", tags->filterHelp);
        out.key("items");
        out.beginArray(tags->items.size());
        for (const std::string& item : tags->items)
            out.value(item);
        out.endArray();
        out.optional("chosen", tags->chosen)
            .field("folded", tags->folded)
            .field("showAll", tags->showAll)
            .field("showLess", tags->showLess);
        out.endObject();
    }
    out.optional("hint", view.hint);
    out.key("headings");
    out.beginArray(view.headings.size());
    for (const Heading& heading : view.headings) {
        out.beginObject(6);
        out.field("column", heading.column)
            .field("title", heading.title)
            .optional("help", heading.help)
            .field("sorted", heading.sorted)
            .field("ascending", heading.ascending)
            .field("sortHelp", heading.sortHelp);
        out.endObject();
    }
    out.endArray();
    out.key("rows");
    out.beginArray(count);
    // Called once, just here, so a caller can make each row at the moment it is written and need
    // not hold the list.
    rows();
    out.endArray();
    put(out, rowsPart);
    // Without a grid neither `gridCount` nor `gridRows` is used, so a caller may pass an empty
    // list for them.
    if (view.grid) {
        out.key("grid");
        put(out, *view.grid, gridCount, gridRows, gridPart);
    }
    out.optional("noneInFilter", view.noneInFilter)
        .field("measuredHow", view.measuredHow)
        .field("difficultyUnknown", view.difficultyUnknown);
    out.key("glyphs");
    putGlyphs(out);
    out.endObject();
}

// For a view that already holds its rows: both lists are written whole, with no part keys.
template <typename Out>
void put(Out& out, const View& view) {
    // Gives the reference below something to bind to when there is no grid; either way no rows are
    // copied.
    const std::vector<Grid::Row> none;
    const std::vector<Grid::Row>& gridRows = view.grid ? view.grid->rows : none;
    put(
        out, view, view.rows.size(),
        [&] {
            for (const Row& row : view.rows)
                put(out, cellsOf(row));
        },
        gridRows.size(),
        [&] {
            for (const Grid::Row& row : gridRows)
                put(out, row);
        });
}

// About the size of the view's text, a little over it, to reserve for: a row with its help texts
// takes under a kilobyte, a grid row of its cells with their help texts under two.
size_t writtenSize(const View& view, size_t rows, size_t gridRows) {
    // For 100 rows and 10 grid rows of 5 columns this gives 16384 + 102400 + 10 * (128 + 480) =
    // 124864. The two counts are those of the rows to be written, not of the whole lists.
    size_t size = 16 * 1024 + rows * 1024;
    if (view.grid)
        size += gridRows * (128 + view.grid->columns.size() * 96);
    return size;
}

}  // namespace

void to_json(JSON& json, const View& view) {
    JSONTree tree(json);
    put(tree, view);
}

void write(JSONStream& out, const View& view) {
    put(out, view);
}

// Writes one value in every case: the view, or null when withReads declines and so has written
// nothing.
void writePresented(JSONStream& out, AppModel& model, KeywordsTable& choices, const RowSpans& spans) {
    const bool shown = withReads(model, [&](const Reads& reads) { write(out, reads, choices, spans); });
    if (!shown)
        out.value(nullptr);
}

void write(JSONStream& out, const Reads& reads, KeywordsTable& choices, const RowSpans& spans) {
    std::vector<const KeywordRow*> shown;
    // This view has no rows of its own. They are made from `shown` and `sources` while the lists
    // are being written.
    const View view = withoutRows(reads, choices, shown);
    const std::vector<GridRow> none;
    const std::vector<GridRow>& sources = view.grid ? reads.today->grid.rows : none;
    // Plain copies, not structured bindings: clang 14 cannot capture those in the lambdas below.
    const std::pair<size_t, size_t> rowSpan = kept(spans.rows, shown.size());
    const std::pair<size_t, size_t> gridSpan = kept(spans.grid, sources.size());
    const size_t rowsFrom = rowSpan.first, rowsTo = rowSpan.second;
    const size_t gridFrom = gridSpan.first, gridTo = gridSpan.second;
    std::optional<Part> rowsPart, gridPart;
    // Set only when a span was asked for. A span of 100 to 150 over 500 listed rows writes 50 of
    // them, with 100 as `rowsFrom` and 500 as `rowCount`, so the reader knows the full length.
    if (spans.rows)
        rowsPart = Part{rowsFrom, shown.size()};
    // Without a grid this is 0 of 0 and is never written, because put skips the grid altogether.
    if (spans.grid)
        gridPart = Part{gridFrom, sources.size()};
    out.reserve(writtenSize(view, rowsTo - rowsFrom, gridTo - gridFrom));
    const Store store = reads.overview.app.store;
    RowTexts texts(store, reads.notes);
    // Stays empty without a grid. The lambda that dereferences it is then not called, as put calls
    // it only inside the grid.
    std::optional<GridTexts> gridTexts;
    if (view.grid)
        gridTexts.emplace(*reads.today, searchCap(store));
    // One row serves for all, which works because fill sets every member and lets the row keep its
    // storage between rounds.
    Grid::Row gridRow;
    put(
        out, view, rowsTo - rowsFrom,
        [&] {
            // Each row is written before the next call to cells, which replaces the best rank and
            // popularity that the last result points to.
            for (size_t i = rowsFrom; i < rowsTo; ++i)
                put(out, texts.cells(*shown[i]));
        },
        gridTo - gridFrom,
        [&] {
            for (size_t i = gridFrom; i < gridTo; ++i) {
                // Made and written in turn, so the memory needed does not grow with the number of
                // grid rows.
                gridTexts->fill(gridRow, sources[i]);
                put(out, gridRow);
            }
        },
        rowsPart, gridPart);
}

// Stores the choices in the model, from where withReads picks them up for the next presentation. A
// missing argument leaves that choice as it is, so a change of filter keeps the country.
void choose(AppModel& model, const std::optional<std::string>& word,
            const std::optional<std::string>& country) {
    if (word)
        ShownPage::setKeywordFilter(model, filter(*word));
    // An empty string is the way to ask for all countries and clears the choice, whereas no value
    // at all changes nothing.
    if (country)
        ShownPage::setKeywordCountry(model, country->empty() ? std::nullopt : std::optional(*country));
}

}  // namespace quorvel::KeywordsPresenter
