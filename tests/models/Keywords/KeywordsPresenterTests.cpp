// The keyword table page: tabs and counts, the country and tag menus, the hint, headings, rows, the
// grid, and the session's choices as the requests and the change watch use them.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Strings/Estimate.h"
#include "QuorvelCore/Strings/Grid.h"
#include "QuorvelCore/Strings/Keywords.h"
#include "QuorvelCore/Strings/Notes.h"
#include "QuorvelCore/Strings/OverviewScale.h"
#include "QuorvelCore/Strings/Quoted.h"
#include "QuorvelCore/Strings/Status.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelModels/AppModel/PageReads.h"
#include "QuorvelModels/AppModel/Product.h"
#include "QuorvelModels/Keywords/KeywordNotesModel.h"
#include "QuorvelModels/Keywords/KeywordTableRequests.h"
#include "QuorvelModels/Keywords/KeywordsPresenter.h"
#include "QuorvelModels/Overview/OverviewPresenter+Scale.h"
#include "QuorvelModels/Server/ServerAnswer.h"
#include "support/ModelHandle.h"
#include "support/ServerRig.h"

namespace KP = quorvel::KeywordsPresenter;

namespace KeywordsPresenterTests {

using namespace quorvel;

// With a rank the row counts as measured; without one it gets a not-ranked status at a depth of
// 250. The rank and the status therefore agree in each row made here, and a test that wants a
// failed, skipped or missing measurement has to overwrite the status afterwards, while the rank
// stays empty.
KeywordRow row(int64_t id, std::string keyword, std::string country,
               std::optional<int64_t> rank = std::nullopt) {
    KeywordRow row;
    row.phraseID = id;
    row.keyword = std::move(keyword);
    row.country = std::move(country);
    row.rank = rank;
    // Both branches wrap their status in an optional, so the conditional has a single type that
    // fits the field.
    row.status = rank ? std::optional(ObservationStatus::measured(*rank))
                      : std::optional(ObservationStatus::notRanked(250));
    return row;
}

// The app is the same for each call apart from its store, so tests can take just the app from an
// overview without rows. The country count is fixed at 2 and doesn't follow the rows, even when
// there are none.
OverviewModel overviewOf(Store store, std::vector<KeywordRow> rows) {
    OverviewModel overview;
    overview.app = TrackedApp{7, store, "123", "Habit Tracker: Daily Goals", true, std::nullopt};
    // The count has to be read before the rows are moved out two lines below; afterwards the
    // vector's size could no longer be relied on.
    overview.keywords = static_cast<int64_t>(rows.size());
    overview.countries = 2;
    overview.rows = std::move(rows);
    return overview;
}

// Folds each tab into one text such as "topTen=<title>", with a star after the chosen one, so a
// single comparison checks the order, filter words, titles and choice, and a failure prints them
// together.
std::vector<std::string> tabTitles(const KP::View& view) {
    std::vector<std::string> titles;
    for (const KP::Tab& tab : view.tabs)
        titles.push_back(tab.filter + "=" + tab.title + (tab.chosen ? "*" : ""));
    return titles;
}

// Many expected numbers below come from these four rows. The United States hold ranks 3 and 60 and
// one row without a rank; France holds rank 12 alone. Changing a rank or a country here shifts the
// counts of several tests, so tests that need other values copy the list first.
const std::vector<KeywordRow> someRows = {row(1, "habit tracker", "us", 3), row(2, "habit tracker", "fr", 12),
                                          row(3, "daily goals", "us", 60), row(4, "routine", "us")};

// The words are what the page and the requests use to name a filter, so reading a word and writing
// it back must give the same word.
TEST(KeywordsPresenter, FilterWordsBothWays) {
    for (std::string_view word :
         {"all", "topTen", "ranked", "notRanked", "segment:topThree", "segment:fourToTen", "segment:toFifty",
          "segment:beyond", "segment:notRanked"})
        EXPECT_EQ(KP::key(KP::filter(word)), word);
    // A word that isn't known falls back to the full list instead of failing. Case matters, since
    // "TopTen" isn't "topTen", and a segment prefix with an unknown or empty name is treated like
    // any other unknown word.
    for (std::string_view word : {"segment:nope", "TopTen", "", "segment:", "whatever"})
        EXPECT_EQ(KP::filter(word), KeywordFilter::all()) << word;
}

// The tab counts follow the chosen country and not the chosen filter, and a segment filter appends
// a fifth tab for itself.
TEST(KeywordsPresenter, TabsCountTheCountryAndASegmentAddsItsOwnTab) {
    KeywordsTable choices;
    const OverviewModel overview = overviewOf(Store::mac, someRows);
    const KeywordNotes notes;
    const KP::View all = KP::view({overview, nullptr, notes, "us", KeywordFilter::all()}, choices);
    // Worked through for the United States: three rows, of which rank 3 is in the top ten, ranks 3
    // and 60 are ranked, and "routine" has no rank. The French row at 12 must not enter any of
    // these counts.
    EXPECT_EQ(tabTitles(all),
              (std::vector<std::string>{
                  "all=" + Strings::Keywords::all(3) + "*", "topTen=" + Strings::Keywords::topTen(1),
                  "ranked=" + Strings::Keywords::ranked(2), "notRanked=" + Strings::Keywords::notRanked(1)}));
    // On the Mac store the range ends at its depth of 15.
    const KP::View segment = KP::view(
        {overview, nullptr, notes, std::nullopt, KeywordFilter::segment(RankSegment::toFifty)}, choices);
    // The four standing tabs keep their places and the segment's tab comes last. The size is
    // asserted because the next check reads index 4.
    ASSERT_EQ(segment.tabs.size(), 5u);
    // No country is chosen here, so the French row at rank 12 is counted and is the one that falls
    // within 11 to 15; ranks 3 and 60 lie outside.
    EXPECT_EQ(segment.tabs[4],
              (KP::Tab{"segment:toFifty",
                       Strings::OverviewScale::segmentTab(Strings::OverviewScale::range(11, 15), 1), true}));
    EXPECT_EQ(segment.rows.size(), 1u);
    EXPECT_FALSE(segment.hint.has_value());  // no Apple popularity on the Mac store
    // Rows, headings and tabs in reserved objects write the library's own text of the tree.
    const JSON json = all;
    ASSERT_EQ(json["rows"].size(), 3u);
    // The library's dump is asked for compact text, with non-ASCII characters left as they are and
    // broken UTF-8 replaced instead of throwing. The project's own writer has to match it byte for
    // byte.
    EXPECT_EQ(writeJSON(json), json.dump(-1, ' ', false, JSON::error_handler_t::replace));
}

// Two different absences are kept apart: an app with no keyword at all fills the empty text, while
// an app whose rows are all hidden by the choices fills the other one. A view must not show both.
TEST(KeywordsPresenter, EmptyAppAndAFilterThatHidesEverything) {
    KeywordsTable choices;
    const KeywordNotes notes;
    const KP::View none = KP::view(
        {overviewOf(Store::appStore, {}), nullptr, notes, std::nullopt, KeywordFilter::all()}, choices);
    EXPECT_EQ(none.empty, Strings::Keywords::noKeyword());
    EXPECT_FALSE(none.noneInFilter.has_value());
    EXPECT_TRUE(none.rows.empty());
    // The popularity hint is offered on the App Store even before there is a row to show it for.
    EXPECT_EQ(none.hint,
              (KP::Hint{Strings::Keywords::popularityHint(), Strings::Keywords::connectAppleAds()}));
    // The helper still claims two countries for this empty app, so the menu's absence can't come
    // from that number alone.
    EXPECT_FALSE(none.countries.has_value());

    // No keyword in the sample contains this query, so the list is emptied by the query and not by
    // the filter, which still lets everything through.
    choices.query = "zzz";
    const KP::View hidden = KP::view(
        {overviewOf(Store::appStore, someRows), nullptr, notes, std::nullopt, KeywordFilter::all()}, choices);
    EXPECT_FALSE(hidden.empty.has_value());
    EXPECT_EQ(hidden.noneInFilter, Strings::Keywords::noneInFilter());
    // The query hides rows without touching the counts: the first tab still says 4 while the table
    // shows nothing.
    EXPECT_EQ(hidden.tabs[0].title, Strings::Keywords::all(4));
}

TEST(KeywordsPresenter, CountryMenuTagsRowsAndHeadings) {
    std::vector<KeywordRow> rows = someRows;
    // The estimate, the best rank and the change are set on the American row alone. The French row
    // shown first therefore has dashes for best and popularity, and the American one is checked on
    // its own further down.
    rows[0].estimate = PopularityEstimate{35};
    rows[0].best = 2;
    rows[0].change = 4;
    KeywordNotes notes;
    // Tags and notes belong to a concept, and phrases reach them through this map. Phrases 1 and 2
    // share concept 10, so the French row picks up the same note and tags as the American one.
    // Concept 30 has no entry in the notes, which has to be accepted as well.
    notes.conceptOfPhrase = {{1, 10}, {2, 10}, {3, 20}, {4, 30}};
    notes.byConcept[10] = KeywordNote{"  check the French title ", {"Core", "later"}};
    // A note of nothing but white space, and a tag that differs from concept 10's "Core" in case
    // alone: the menu below must list that tag once.
    notes.byConcept[20] = KeywordNote{" \n", {"core"}};
    KeywordsTable choices;
    // Chosen in a third spelling, which neither concept uses, so the match has to ignore case.
    choices.tag = "CORE";
    const KP::View view =
        KP::view({overviewOf(Store::appStore, rows), nullptr, notes, "fr", KeywordFilter::all()}, choices);

    ASSERT_TRUE(view.countries.has_value());
    EXPECT_EQ(view.countries->label, "\U0001F1EB\U0001F1F7 France");
    EXPECT_EQ(view.countries->items[0], (KP::CountryMenu::Item{"us", "\U0001F1FA\U0001F1F8  United States"}));
    EXPECT_EQ(view.countries->chosen, "fr");

    ASSERT_TRUE(view.tags.has_value());
    // "Core" and "core" collapse into one item, spelled as concept 10 has it.
    EXPECT_EQ(view.tags->items, (std::vector<std::string>{"Core", "later"}));
    EXPECT_EQ(view.tags->chosen, "Core");  // the notes' spelling
    EXPECT_EQ(choices.tag, "CORE");        // kept as chosen

    // The country and the tag narrow together: phrase 2 is the one French row, and its concept 10
    // carries the tag.
    ASSERT_EQ(view.rows.size(), 1u);
    const KP::Row& first = view.rows[0];
    EXPECT_EQ(first.phraseID, 2);
    // The note goes into the text with its leading and trailing spaces, just as it was stored.
    EXPECT_EQ(first.note, Strings::Notes::hasNote("  check the French title "));
    EXPECT_EQ(first.position.text, "#12");
    EXPECT_EQ(first.best, "—");
    EXPECT_EQ(first.popularity.value, "—");
    // The hint speaks of estimates although the row shown has none: the only estimate was set on
    // the American row, which the French view leaves out.
    EXPECT_EQ(view.hint, (KP::Hint{Strings::Estimate::hint(), Strings::Keywords::connectAppleAds()}));

    // The columns are addressed by index from here on, so adding or reordering one means adjusting
    // these checks.
    ASSERT_EQ(view.headings.size(), 7u);
    EXPECT_EQ(view.headings[2].column, "position");
    // No sort was chosen, so this is the table's default column.
    EXPECT_TRUE(view.headings[2].sorted);
    EXPECT_FALSE(view.headings[0].sorted);
    EXPECT_EQ(view.headings[5].help, Strings::Estimate::columnHelp(Store::appStore));
    EXPECT_EQ(view.headings[0].help, std::nullopt);

    // The American row of the same concept carries its best, change and estimate.
    const KP::Row us = KP::row(rows[0], Store::appStore, notes);
    // The texts carry their own signs: a best of 2 becomes "#2", a rise of 4 gets a plus, and an
    // estimated popularity of 35 is marked with a tilde.
    EXPECT_EQ(us.best, "#2");
    EXPECT_EQ(us.change.text, "+4");
    EXPECT_EQ(us.popularity.value, "~35");

    // A segment's own tab counts the tag's rows whatever the case it was chosen in, as the rows do.
    const KP::View top = KP::view({overviewOf(Store::appStore, rows), nullptr, notes, std::nullopt,
                                   KeywordFilter::segment(RankSegment::topThree)},
                                  choices);
    // The tag still lets phrases 1, 2 and 3 through, with ranks 3, 12 and 60. Rank 3 belongs to
    // the top three, so one row is left, and the tab's count must say the same.
    EXPECT_EQ(top.rows.size(), 1u);
    EXPECT_EQ(top.tabs.back().title,
              Strings::OverviewScale::segmentTab(Strings::OverviewScale::topThree(), 1));
}

// Every row without a rank is not ranked, measured or not: the tab, the band the overview's scale
// opens and the scale's own box count the same rows, in every country.
TEST(KeywordsPresenter, TheNotRankedFiltersHoldTheRowsTheScalesBoxCounts) {
    // Each country has one ranked row, phrase 1 in the United States and phrase 7 in France; the
    // other five have no rank. The statuses set below give them different reasons for that, and
    // none of the reasons may move a row out of the not-ranked group.
    std::vector<KeywordRow> rows = {row(1, "notes", "us", 12), row(2, "lists", "us"), row(3, "todo", "us"),
                                    row(4, "plans", "us"),     row(5, "tasks", "fr"), row(6, "agenda", "fr"),
                                    row(7, "diary", "fr", 3)};
    rows[2].status = std::nullopt;  // never measured
    rows[3].status = ObservationStatus::failed(FailureReason::offline);
    rows[4].status = ObservationStatus::skipped(SkipReason::noRunThatDay);
    rows[5].status = ObservationStatus::suspect("other results");
    const OverviewModel overview = overviewOf(Store::appStore, rows);
    const KeywordNotes notes;
    const struct {
        std::optional<std::string> country;
        std::vector<int64_t> unranked;
    } cases[] = {{std::nullopt, {2, 3, 4, 5, 6}}, {"us", {2, 3, 4}}, {"fr", {5, 6}}};
    // For each country choice the same number is expected from three places: the scale's box, the
    // not-ranked tab and the rows listed. Without a country that is 3 American rows plus 2 French
    // ones, 5 in all.
    for (const auto& c : cases) {
        const auto n = static_cast<int64_t>(c.unranked.size());
        const auto scale = OverviewPresenter::scale(overview, c.country);
        ASSERT_TRUE(scale.layout.has_value());
        EXPECT_EQ(scale.layout->unrankedCount, n) << c.country.value_or("all");
        for (const KeywordFilter filter :
             {KeywordFilter::notRanked(), KeywordFilter::segment(RankSegment::notRanked)}) {
            // Fresh choices for each view, because presenting may change them.
            KeywordsTable choices;
            const KP::View view = KP::view({overview, nullptr, notes, c.country, filter}, choices);
            std::vector<int64_t> shown;
            for (const KP::Row& r : view.rows)
                shown.push_back(r.phraseID);
            // The expected phrases are listed by number while the view has its own row order, so
            // the order is taken out of the comparison.
            std::sort(shown.begin(), shown.end());
            EXPECT_EQ(shown, c.unranked) << KP::key(filter) << " " << c.country.value_or("all");
            EXPECT_EQ(view.tabs[3].title, Strings::Keywords::notRanked(n));
            // The extra tab exists for a segment filter alone; with the plain filter the last tab
            // is the standing not-ranked one, already checked above.
            if (filter.kind == KeywordFilter::Kind::segment) {
                EXPECT_EQ(view.tabs.back().title,
                          Strings::OverviewScale::segmentTab(Strings::OverviewScale::notRanked(), n));
            }
        }
    }
}

// Presenting writes to the choices it is given: a tag that no note carries any more is reset to
// nothing, and the same view already shows the rows without it. A caller that must keep its
// choices has to pass a copy.
TEST(KeywordsPresenter, AVanishedTagIsClearedAndNoLongerNarrows) {
    KeywordsTable choices;
    choices.tag = "gone";
    const KeywordNotes notes;
    const KP::View view = KP::view(
        {overviewOf(Store::appStore, someRows), nullptr, notes, std::nullopt, KeywordFilter::all()}, choices);
    EXPECT_EQ(choices.tag, std::nullopt);
    EXPECT_EQ(view.rows.size(), 4u);
    EXPECT_FALSE(view.tags.has_value());
}

// Follows one row with gaps and one full row through the grid, covering where cells land, which
// local texts are listed, and when a figure is shown pale.
TEST(KeywordsPresenter, GridCellsLocalsPaleAndHelp) {
    TodayModel today;
    today.app = overviewOf(Store::appStore, {}).app;
    today.day = Day{2026, 3, 10};
    today.grid.columns = {"de", "fr", "gb", "it", "us"};
    GridRow habit{1, "habit tracker", {}};
    // The three cells differ in how settled they are: "us" is finished today, "fr" has 2 samples
    // so far, and "de" dates from the day before. "gb" and "it" are left out on purpose.
    habit.cells["us"] =
        GridCell{11, "habit tracker", ObservationStatus::measured(4), today.day, std::nullopt};
    habit.cells["fr"] = GridCell{12, "suivi habitudes", ObservationStatus::measured(20), today.day, 2};
    habit.cells["de"] =
        GridCell{13, "gewohnheiten", ObservationStatus::measured(70), Day{2026, 3, 9}, std::nullopt};
    GridRow many{2, "focus", {}};
    const std::vector<std::pair<std::string, std::string>> texts = {{"de", "fokus"},
                                                                    {"fr", "concentration"},
                                                                    {"gb", "focus app"},
                                                                    {"it", "concentrazione"},
                                                                    {"us", "deep work"}};
    int64_t id = 20;
    // A cell with a phrase but no status yet stands for a pending one, unlike a cell that is
    // missing altogether.
    for (const auto& [code, text] : texts)
        many.cells[code] = GridCell{id++, text, std::nullopt, today.day, std::nullopt};
    today.grid.rows = {habit, many};

    const KP::Grid grid = KP::grid(today, Store::appStore);
    // Filled cells and columns: 3 in the first row plus 5 in the second make 8, spread over 5
    // columns.
    EXPECT_EQ(grid.detail, Strings::Grid::detail(8, 5));
    EXPECT_EQ(grid.columns[0], (KP::Grid::Column{"DE", Strings::countryName("de")}));
    ASSERT_EQ(grid.rows[0].cells.size(), 5u);
    // Gaps keep their place, so index 2 is "gb" and index 3 is "it". If they were skipped, later
    // figures would slide under the wrong country.
    EXPECT_FALSE(grid.rows[0].cells[2].has_value());
    EXPECT_FALSE(grid.rows[0].cells[3].has_value());
    // The American text is missing here because it equals the concept's own name; only wording
    // that differs is worth listing.
    EXPECT_EQ(grid.rows[0].locals, "gewohnheiten · suivi habitudes");
    EXPECT_FALSE(grid.rows[0].cells[4]->pale);  // final for today
    EXPECT_TRUE(grid.rows[0].cells[1]->pale);   // searches still to come
    EXPECT_TRUE(grid.rows[0].cells[0]->pale);   // an earlier day's figure
    // Compares just the end of the help text. If the help were shorter than the expected ending,
    // the unsigned subtraction would wrap and substr would throw, which also fails the test.
    EXPECT_EQ(grid.rows[0].cells[1]->help.substr(grid.rows[0].cells[1]->help.size() -
                                                 Strings::Grid::provisional(2).size()),
              Strings::Grid::provisional(2));
    // Sorted by text and not by column, where "fokus" would come first. Four of the five are
    // listed, and the ellipsis stands for the "fokus" left over.
    EXPECT_EQ(grid.rows[1].locals, "concentration · concentrazione · deep work · focus app …");
    EXPECT_EQ(grid.rows[1].cells[0]->kind, "pending");
    // Pending is a kind of its own and isn't dimmed as a provisional or older figure is.
    EXPECT_FALSE(grid.rows[1].cells[0]->pale);
    EXPECT_EQ(grid.legend.cap, ">250");

    // A view holding nothing but the grid, with the other members at their defaults, must still
    // convert, and it carries the table of glyphs too.
    const JSON json = KP::View{.grid = grid};
    // A gap is written as null and not left out, so the page can match cells to columns by index.
    EXPECT_TRUE(json["grid"]["rows"][0]["cells"][2].is_null());
    EXPECT_EQ(json["grid"]["rows"][0]["concept"], "habit tracker");
    EXPECT_EQ(json["glyphs"].size(), 15u);
    EXPECT_EQ(json["glyphs"]["corrected"], 0xE08C);
    // The view's reserved objects and our writer give the library's own text of the tree.
    EXPECT_EQ(writeJSON(json), json.dump(-1, ' ', false, JSON::error_handler_t::replace));
}

// Views with every kind of cell, text and absence, in both languages and with slashes escaped or
// not: the text written straight is the text of the tree, and the library's own text of it. Rows and
// grid cells repeat the same cells (a position, a change, a difficulty, no popularity, a status), which
// are made once and then reused, and a grid row leaves out a column the row before it filled.
TEST(KeywordsPresenter, TheWrittenViewIsTheTextOfItsTree) {
    // The keywords hold what a JSON writer must treat with care: quotes, a line break, a
    // backslash, slashes, a control character, a no-break space and other text outside ASCII.
    std::vector<KeywordRow> rows = {row(1, "habit \"tracker\"\n\\ a/b", "us", 3),
                                    row(2, "Économie\u00A0d’énergie", "fr", 12),
                                    row(3, "daily goals", "us", 60),
                                    row(4, "routine\x01", "de"),
                                    row(5, "habit \"tracker\"", "de", 3),
                                    row(6, "a/b « c »", "fr"),
                                    row(7, "sans chiffre", "us")};
    rows[0].popularity = 35;
    rows[0].change = 4;
    rows[0].best = 2;
    rows[0].competition = Competition{1'234, 9, Competition::Level::medium};
    rows[1].estimate = PopularityEstimate{40, 2, 3, "éco", Day{2026, 3, 1}};
    rows[1].change = -7;
    rows[1].status = ObservationStatus::corrected("#3 « vu »");
    rows[2].popularity = 7;
    rows[2].change = 0;
    rows[2].status = ObservationStatus::suspect("odd", 61);
    rows[3].estimate = PopularityEstimate{5};
    rows[3].status = std::nullopt;
    rows[4].change = 4;
    // Row 5 now repeats row 1's position of 3, its change of 4 and its competition, and row 6 will
    // repeat row 2's corrected status and change of -7. These pairs exercise the reuse, while the
    // phrases around them differ.
    rows[4].competition = rows[0].competition;
    rows[5].status = ObservationStatus::corrected("#3 « vu »");
    rows[5].change = -7;
    rows[6].status = std::nullopt;
    KeywordNotes notes;
    notes.conceptOfPhrase = {{1, 10}, {2, 10}, {3, 20}};
    notes.byConcept[10] = KeywordNote{"  \"quoted\" note\twith tab ", {"Core", "été"}};
    notes.byConcept[20] = KeywordNote{"", {"later"}};

    TodayModel today;
    today.app = overviewOf(Store::appStore, {}).app;
    today.day = Day{2026, 3, 10};
    today.grid.columns = {"de", "fr", "us"};
    // The grid rows are ordered to provoke leftovers. The second has no cell at all, the third
    // fills "de" and "fr", and the fourth fills "us" alone, so whatever the third put in the first
    // two columns must be gone.
    GridRow habit{10, "habit \"tracker\"", {}};
    habit.cells["us"] =
        GridCell{1, "habit \"tracker\"", ObservationStatus::measured(3), today.day, std::nullopt};
    habit.cells["fr"] = GridCell{2, "Économie", ObservationStatus::corrected("#3"), today.day, 2};
    GridRow empty{20, "nothing yet", {}};
    GridRow again{30, "a/b", {}};
    again.cells["de"] = GridCell{5, "a/b", ObservationStatus::measured(3), today.day, std::nullopt};
    // The same corrected status and sample count as the first row's French cell, but with another
    // phrase and an earlier day. Reuse that looked at the status alone would give it the wrong
    // help text.
    again.cells["fr"] = GridCell{6, "a/b « c »", ObservationStatus::corrected("#3"), Day{2026, 3, 9}, 2};
    GridRow fewer{40, "fewer", {}};
    fewer.cells["us"] = GridCell{7, "fewer", std::nullopt, today.day, std::nullopt};
    today.grid.rows = {habit, empty, again, fewer};

    struct Case {
        const char* name;
        std::optional<std::string> tag;
        std::string query;
        std::optional<std::string> country;
        bool withGrid;
        std::vector<KeywordRow> rows;
    };
    // The second case comes down to one row: phrase 2 is French and its concept has the tag, while
    // the other French row, phrase 6, belongs to no concept.
    const Case cases[] = {
        {"every row with the grid", std::nullopt, "", std::nullopt, true, rows},
        {"a tag and a country", "core", "", "fr", false, rows},
        {"a query that hides every row", std::nullopt, "zzz", std::nullopt, true, rows},
        {"no keyword", std::nullopt, "", std::nullopt, false, {}},
    };
    // A grid cell's help text as the cell alone makes it.
    const auto helpOf = [](const GridCell& cell) {
        // Built separately from the grid, from the phrase, the status explained at a depth of 250
        // and the provisional ending if samples are still being gathered, so a reused cell is
        // measured against something that never reuses.
        std::string help =
            Strings::quoted(cell.phrase) + " — " + Strings::Status::explanation(cell.status, 250);
        if (cell.samplesSoFar)
            help += Strings::Grid::provisional(*cell.samplesSoFar);
        return help;
    };
    JSONStyle slashes;
    slashes.escapeSlashes = true;
    for (const UILanguage language : UILanguage::allCases)
        for (const JSONStyle& style : {JSONStyle::compact(), slashes})
            for (const Case& c : cases) {
                // The language holds while this function runs, so the expected texts have to be
                // made inside it too, next to the ones they are compared with.
                Strings::scoped.withValue(language, [&] {
                    KeywordsTable choices;
                    choices.tag = c.tag;
                    choices.query = c.query;
                    // Copied before the first presentation, which may change its choices. The
                    // second route then starts from the same point, and the two must also end with
                    // equal choices. Within this function the name hides the grid row called the
                    // same above.
                    KeywordsTable again = choices;
                    const OverviewModel overview = overviewOf(Store::appStore, c.rows);
                    const KP::Reads reads{overview, c.withGrid ? &today : nullptr, notes, c.country,
                                          KeywordFilter::all()};
                    const KP::View view = KP::view(reads, choices);
                    // A cell made once and reused is the cell of its own row.
                    for (const KP::Row& shown : view.rows)
                        for (const KeywordRow& keyword : c.rows)
                            if (keyword.phraseID == shown.phraseID) {
                                // Rows are matched by phrase number because filtering and sorting
                                // mean the positions in the view and in the input need not agree.
                                EXPECT_EQ(shown, KP::row(keyword, Store::appStore, notes)) << c.name;
                            }
                    if (view.grid)
                        for (size_t r = 0; r < view.grid->rows.size(); ++r)
                            for (size_t k = 0; k < today.grid.columns.size(); ++k) {
                                const auto found = today.grid.rows[r].cells.find(today.grid.columns[k]);
                                if (found == today.grid.rows[r].cells.end())
                                    continue;
                                // A failed assertion returns from this function alone, so the
                                // remaining languages, styles and cases still run.
                                ASSERT_TRUE(view.grid->rows[r].cells[k].has_value()) << c.name;
                                EXPECT_EQ(view.grid->rows[r].cells[k]->help, helpOf(found->second)) << c.name;
                            }
                    JSONStream stream(style);
                    KP::write(stream, view);
                    const JSON tree = view;
                    EXPECT_EQ(stream.text(), writeJSON(tree, style)) << c.name;
                    // The library's dump leaves slashes as they are, so it can serve as a
                    // reference for the compact style but not for the one that escapes them.
                    if (!style.escapeSlashes) {
                        EXPECT_EQ(stream.text(), tree.dump(-1, ' ', false, JSON::error_handler_t::replace))
                            << c.name;
                    }
                    // Presented and written at once, each row as it is made.
                    JSONStream straight(style);
                    // This overload goes from the reads to the text without a finished view being
                    // passed in. It has to apply the same filtering, sorting and clearing of
                    // choices as the route above.
                    KP::write(straight, reads, again);
                    EXPECT_EQ(straight.text(), stream.text()) << c.name;
                    EXPECT_EQ(again, choices) << c.name;
                });
            }
}

// A list written with a span of rows is the whole list's rows in that span, with where they stand
// and how many there are; everything else is the text written whole.
TEST(KeywordsPresenter, ASpanOfRowsWritesThoseRowsOfTheWholeView) {
    TodayModel today;
    today.app = overviewOf(Store::appStore, {}).app;
    today.day = Day{2026, 3, 10};
    today.grid.columns = {"fr", "us"};
    for (int64_t id = 1; id <= 3; ++id) {
        GridRow idea{10 * id, "concept " + std::to_string(id), {}};
        idea.cells["us"] = GridCell{id, "idea", ObservationStatus::measured(id), today.day, std::nullopt};
        today.grid.rows.push_back(idea);
    }
    const OverviewModel overview = overviewOf(Store::appStore, someRows);
    const KeywordNotes notes;
    const KP::Reads reads{overview, &today, notes, std::nullopt, KeywordFilter::all()};
    // Each call starts with fresh choices, so the spans are the one thing that differs between two
    // texts.
    const auto written = [&](const KP::RowSpans& spans) {
        KeywordsTable choices;
        JSONStream out(JSONStyle::compact());
        KP::write(out, reads, choices, spans);
        return parseJSON(out.text());
    };
    // Without spans both lists come whole and without the position and count fields, which makes
    // this the reference for each case below.
    const JSON whole = written({});
    ASSERT_EQ(whole["rows"].size(), 4u);
    ASSERT_EQ(whole["grid"]["rows"].size(), 3u);
    EXPECT_FALSE(whole.contains("rowCount"));
    EXPECT_FALSE(whole["grid"].contains("rowCount"));

    struct Case {
        const char* name;
        KP::RowSpans spans;
        size_t rowsFrom, rowsTo, gridFrom, gridTo;  // the rows expected of the whole lists
    };
    // Spans are half-open and are cut to the list. With 4 rows, 3 to 99 gives row 3 alone; 9 to 12
    // moves its start back to 4 and is empty; 2 to 1 is empty at 2. The table and the grid are cut
    // independently, so a span for one leaves the other whole.
    const Case cases[] = {
        {"the first rows of both", {KP::RowSpan{0, 2}, KP::RowSpan{0, 1}}, 0, 2, 0, 1},
        {"rows inside", {KP::RowSpan{1, 3}, KP::RowSpan{1, 2}}, 1, 3, 1, 2},
        {"past the end", {KP::RowSpan{3, 99}, KP::RowSpan{2, 50}}, 3, 4, 2, 3},
        {"wholly past the end", {KP::RowSpan{9, 12}, KP::RowSpan{7, 8}}, 4, 4, 3, 3},
        {"an end before the start", {KP::RowSpan{2, 1}, KP::RowSpan{1, 0}}, 2, 2, 1, 1},
        {"the table only", {KP::RowSpan{0, 1}, std::nullopt}, 0, 1, 0, 3},
        {"the grid only", {std::nullopt, KP::RowSpan{2, 3}}, 0, 4, 2, 3},
    };
    const auto slice = [](const JSON& rows, size_t from, size_t to) {
        JSON kept = JSON::array();
        for (size_t i = from; i < to; ++i)
            kept.push_back(rows[i]);
        return kept;
    };
    for (const Case& c : cases) {
        JSON part = written(c.spans);
        EXPECT_EQ(part["rows"], slice(whole["rows"], c.rowsFrom, c.rowsTo)) << c.name;
        EXPECT_EQ(part["grid"]["rows"], slice(whole["grid"]["rows"], c.gridFrom, c.gridTo)) << c.name;
        EXPECT_EQ(part.contains("rowCount"), c.spans.rows.has_value()) << c.name;
        EXPECT_EQ(part["grid"].contains("rowCount"), c.spans.grid.has_value()) << c.name;
        if (c.spans.rows) {
            // The start reported is the one after cutting: a span asked from 9 reports 4, the
            // length of the list.
            EXPECT_EQ(part["rowsFrom"], c.rowsFrom) << c.name;
            // The count is that of the whole list and not of the rows sent, so the page can tell
            // how much it hasn't received.
            EXPECT_EQ(part["rowCount"], 4) << c.name;
        }
        if (c.spans.grid) {
            EXPECT_EQ(part["grid"]["rowsFrom"], c.gridFrom) << c.name;
            EXPECT_EQ(part["grid"]["rowCount"], 3) << c.name;
        }
        // What a span may change is removed from both sides, and the remainder has to be equal.
        // Erasing a key that isn't there does nothing, so the cases with a single span need no
        // special handling.
        for (const char* added : {"rows", "rowsFrom", "rowCount"}) {
            part.erase(added);
            part["grid"].erase(added);
        }
        JSON rest = whole;
        rest.erase("rows");
        rest["grid"].erase("rows");
        EXPECT_EQ(part, rest) << c.name;
    }
}

// A session whose model shows the keyword table of one App Store app, without a database.
struct TableSession : ::testing::Test {
    quorvel::testing::ServerRig rig;
    TableSession() {
        rig.start();
        Product product{"mine|Habits", "Habits", true};
        product.ios = overviewOf(Store::appStore, {}).app;
        rig.handle().products = std::vector<Product>{product};
        // The product is made the current one by its id, and the page and its overview are put in
        // place as well, so that a request finds a table to answer with.
        rig.handle().lastProductID = product.id;
        rig.handle().page = Page::keywordTable();
        rig.handle().reads().overviewRead = overviewOf(Store::appStore, someRows);
        rig.serve();
    }
    // Earlier messages are dropped first, so the message returned belongs to this request. If
    // nothing was answered, at() throws and the test fails at the call.
    JSON ask(const std::string& line) {
        rig.clear();
        rig.handle(line);
        return rig.messages().at(0);
    }
};

TEST_F(TableSession, TheWatchUsesACopyWhileTheRequestClearsTheSessionsTag) {
    KeywordNotes notes;
    notes.conceptOfPhrase = {{1, 10}};
    notes.byConcept[10] = KeywordNote{"", {"later"}};
    rig.handle().notes()->notes = notes;
    // The choices are reached by reference, so this sets the session's own tag just as a request
    // would.
    KeywordTableRequests::choices(*rig.session).tag = "later";
    // Phrase 1 is the only one tied to the tagged concept, which confirms that the tag narrows
    // before it is taken away.
    ASSERT_EQ(ask(R"({"id":1,"method":"keywords"})")["result"]["rows"].size(), 1u);

    rig.handle().notes()->notes = KeywordNotes{};  // the tag vanishes
    rig.session->watchChanges();
    rig.serve();
    EXPECT_EQ(KeywordTableRequests::choices(*rig.session).tag,
              "later");  // the watch's copy was cleared, not this

    // The request works on the session's choices themselves, so the vanished tag is cleared for
    // good here and the four rows return.
    const JSON answer = ask(R"({"id":2,"method":"keywords"})");
    EXPECT_EQ(answer["result"]["rows"].size(), 4u);
    EXPECT_EQ(KeywordTableRequests::choices(*rig.session).tag, std::nullopt);
}

TEST_F(TableSession, TheWatchSeesTheNotesChange) {
    rig.session->watchChanges();
    rig.serve();
    // Drops whatever starting the watch may have sent, so that a message found later was caused by
    // the change of the notes.
    rig.clear();
    KeywordNotes notes;
    // No phrase is tied to this concept, so the change is announced even though no row of the
    // table would look different.
    notes.byConcept[10] = KeywordNote{"x", {}};
    rig.handle().notes()->notes = notes;
    rig.serve();
    ASSERT_FALSE(rig.messages().empty());
    EXPECT_EQ(rig.messages()[0], parseJSON(R"({"event":"changed"})"));
}

TEST_F(TableSession, ChooseSetsFilterCountryTagQueryAndSort) {
    JSON answer = ask(
        R"({"id":1,"method":"keywordsChoose","params":{"filter":"topTen","country":"us","query":"habit","sort":"keyword"}})");
    EXPECT_EQ(rig.handle().keywordFilter.untracked(), KeywordFilter::topTen());
    EXPECT_EQ(rig.handle().keywordCountry.untracked(), "us");
    // United States, top ten and "habit" together leave phrase 1 at rank 3.
    EXPECT_EQ(answer["result"]["rows"].size(), 1u);
    EXPECT_EQ(answer["result"]["query"], "habit");
    EXPECT_EQ(KeywordTableRequests::choices(*rig.session).sort,
              (KeywordsTable::Sort{KeywordsTable::Column::keyword, true}));

    // Texts only; an unknown column and an empty country.
    answer = ask(
        R"({"id":2,"method":"keywordsChoose","params":{"filter":5,"country":"","sort":"nope","query":""}})");
    // A filter that isn't a text and a sort column nobody knows are ignored and the earlier
    // choices stay. An empty country is different: it is a valid choice that goes back to all
    // countries.
    EXPECT_EQ(rig.handle().keywordFilter.untracked(), KeywordFilter::topTen());
    EXPECT_EQ(rig.handle().keywordCountry.untracked(), std::nullopt);
    EXPECT_EQ(KeywordTableRequests::choices(*rig.session).sort,
              (KeywordsTable::Sort{KeywordsTable::Column::keyword, true}));
    EXPECT_EQ(answer["result"]["rows"].size(), 1u);  // rank 3 in the US; rank 12 in France is not top ten

    // The table is answered only while its page is the one shown; on another page the result is
    // null and not an error.
    rig.handle().page = Page::ideas();
    EXPECT_TRUE(ask(R"({"id":3,"method":"keywords"})")["result"].is_null());
}

TEST_F(TableSession, TheAnswerLineIsTheLineOfTheViewsTree) {
    // A copy, so that presenting here can't alter the choices the request is about to use.
    KeywordsTable choices = KeywordTableRequests::choices(*rig.session);
    const std::optional<KP::View> view = KP::present(*rig.model, choices);
    ASSERT_TRUE(view.has_value());
    JSONStyle lineStyle;
    // The expected line needs the same style as the session's answers, which refuse numbers JSON
    // can't express, such as infinity.
    lineStyle.refuseNonFinite = true;
    rig.clear();
    rig.handle(R"({"id":12,"method":"keywords"})");
    ASSERT_EQ(rig.lines().size(), 1u);
    // The whole line is compared, with the id, the wrapping and the line break that ends it, and
    // not just the result inside.
    EXPECT_EQ(rig.lines()[0], writeJSON(JSON(ServerAnswer{12, JSON(*view)}), lineStyle) + "\n");
}

// The page asks a span of the table's rows; each span asked is answered with its own rows, also
// after another span's answer was kept, and keywordsChoose takes the span as "keywords" does.
TEST_F(TableSession, ASpanAskedIsTheSpanAnswered) {
    const JSON whole = ask(R"({"id":1,"method":"keywords"})")["result"];
    ASSERT_EQ(whole["rows"].size(), 4u);
    struct Case {
        const char* line;
        size_t from, to;
    };
    // The first two spans end at the same row but start differently, so an answer kept from the
    // first would be one row too long for the second. A negative start counts as 0, a missing one
    // does too, and an end of 40 is cut to 4.
    const Case cases[] = {
        {R"({"id":2,"method":"keywords","params":{"rowsFrom":1,"rowsTo":3}})", 1, 3},
        {R"({"id":3,"method":"keywords","params":{"rowsFrom":2,"rowsTo":3}})", 2, 3},
        {R"({"id":4,"method":"keywords","params":{"rowsFrom":-5,"rowsTo":1}})", 0, 1},
        {R"({"id":5,"method":"keywords","params":{"rowsTo":2}})", 0, 2},
        {R"({"id":6,"method":"keywordsChoose","params":{"query":"","rowsFrom":3,"rowsTo":40}})", 3, 4},
    };
    for (const Case& c : cases) {
        const JSON answer = ask(c.line)["result"];
        // The size is asserted first because the loop below indexes into the answer's rows.
        ASSERT_EQ(answer["rows"].size(), c.to - c.from) << c.line;
        for (size_t i = c.from; i < c.to; ++i)
            EXPECT_EQ(answer["rows"][i - c.from], whole["rows"][i]) << c.line;
        EXPECT_EQ(answer["rowsFrom"], c.from) << c.line;
        EXPECT_EQ(answer["rowCount"], 4) << c.line;
    }
    // Asked whole again after a span: the whole list.
    EXPECT_EQ(ask(R"({"id":7,"method":"keywords"})")["result"], whole);
}

TEST_F(TableSession, NoteRequestsWithoutTheirParametersFail) {
    // A number sent as text isn't converted: the concept has to be a JSON number, and the answer
    // names the method that lacked something.
    EXPECT_EQ(ask(R"({"id":1,"method":"tagAdd","params":{"concept":"12","tag":"x"}})"),
              parseJSON(R"({"id":1,"error":"tagAdd: what?"})"));
    EXPECT_EQ(ask(R"({"id":2,"method":"tagAdd","params":{"concept":12}})"),
              parseJSON(R"({"id":2,"error":"tagAdd: what?"})"));
    EXPECT_EQ(ask(R"({"id":3,"method":"noteSave","params":{}})"),
              parseJSON(R"({"id":3,"error":"noteSave: what?"})"));
    EXPECT_EQ(ask(R"({"id":4,"method":"tagRemove"})"), parseJSON(R"({"id":4,"error":"tagRemove: what?"})"));
    // This is a valid JSON number but far beyond a 64-bit integer, and converting it would be
    // undefined in C++. It is therefore refused like a missing concept.
    EXPECT_EQ(ask(R"({"id":5,"method":"noteSave","params":{"concept":1e300,"text":""}})"),
              parseJSON(R"({"id":5,"error":"noteSave: what?"})"));
    // Without a database the write is refused, not failed.
    EXPECT_EQ(ask(R"({"id":6,"method":"noteSave","params":{"concept":12,"text":"x"}})"),
              parseJSON(R"({"id":6,"result":{"saved":false}})"));
    // Removing a tag is answered as done even here, unlike the note above, which reports whether
    // it was saved.
    EXPECT_EQ(ask(R"({"id":7,"method":"tagRemove","params":{"concept":12,"tag":"x"}})"),
              parseJSON(R"({"id":7,"result":{"done":true}})"));
}

}  // namespace KeywordsPresenterTests
