// The keyword table's choices: country and tag narrowing, rank filter, search, counts and sort.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelModels/Keywords/KeywordsTable.h"
#include "support/TextCases.h"

namespace KeywordsTableTests {

using namespace quorvel;

// Builds a row whose rank and status agree: a given rank fills both fields, and a missing one
// leaves the status at its default. The local variable hides the function's own name inside the
// body.
KeywordRow row(int64_t id, std::string keyword, std::string country,
               std::optional<int64_t> rank = std::nullopt) {
    KeywordRow row;
    row.phraseID = id;
    row.keyword = std::move(keyword);
    row.country = std::move(country);
    row.rank = rank;
    if (rank)
        row.status = ObservationStatus::measured(*rank);
    return row;
}

// Keeps the order of the rows, so a comparison with a list of IDs checks the sorting as well as
// which rows were kept.
std::vector<int64_t> ids(const std::vector<KeywordRow>& rows) {
    std::vector<int64_t> list;
    for (const KeywordRow& row : rows)
        list.push_back(row.phraseID);
    return list;
}

// Only the sort is set; the query and the tag stay as a new table has them.
KeywordsTable sortedBy(KeywordsTable::Column column, bool ascending) {
    KeywordsTable table;
    table.sort = {column, ascending};
    return table;
}

// Passes no country, the filter that keeps all rows and no notes, so the result shows the effect
// of the sort alone.
std::vector<int64_t> shownIDs(const KeywordsTable& table, const std::vector<KeywordRow>& rows) {
    return ids(table.shown(rows, std::nullopt, KeywordFilter::all(), nullptr));
}

// Ranks 3, 12 and 50 belong to rows 3, 5 and 2, and turn round with the direction. Rows 1 and 4
// have no rank and stay last both times, ordered by their keywords "a" and "d", so a descending
// sort cannot be a plain reversal of the ascending one.
TEST(KeywordsTable, IntegerColumnsEndWithRowsWithoutAValueBothWays) {
    const std::vector<KeywordRow> rows = {row(1, "a", "us"), row(2, "b", "us", 50), row(3, "c", "us", 3),
                                          row(4, "d", "us"), row(5, "e", "us", 12)};
    EXPECT_EQ(shownIDs(sortedBy(KeywordsTable::Column::position, true), rows),
              (std::vector<int64_t>{3, 5, 2, 1, 4}));
    EXPECT_EQ(shownIDs(sortedBy(KeywordsTable::Column::position, false), rows),
              (std::vector<int64_t>{2, 5, 3, 1, 4}));
}

// All four ranks are 4, so the direction has nothing to act on and both passes give one order.
// "Focus" precedes "focus timer", and the two "sleep" rows fall back on the country, "de" before
// "fr".
TEST(KeywordsTable, TiesGoToTheKeywordAsStoredThenTheCountryAlwaysAscending) {
    const std::vector<KeywordRow> rows = {row(1, "focus timer", "us", 4), row(2, "Focus", "us", 4),
                                          row(3, "sleep", "fr", 4), row(4, "sleep", "de", 4)};
    for (bool ascending : {true, false})
        EXPECT_EQ(shownIDs(sortedBy(KeywordsTable::Column::position, ascending), rows),
                  (std::vector<int64_t>{2, 1, 4, 3}))
            << ascending;
}

TEST(KeywordsTable, EachColumnSortsOnItsOwnKey) {
    std::vector<KeywordRow> rows = {row(1, "b", "us"), row(2, "a", "us"), row(3, "c", "us")};
    rows[0].popularity = 40;
    // Row 2 has an estimate only. Its 35 lands between the 40 and the 30 of the others, so an
    // estimate is sorted as a value and not put with the rows that have none.
    rows[1].estimate = PopularityEstimate{35};
    rows[2].popularity = 30;
    EXPECT_EQ(shownIDs(sortedBy(KeywordsTable::Column::popularity, false), rows),
              (std::vector<int64_t>{1, 2, 3}));
    // Row 2 has no change and comes after -2. Had the missing value counted as 0, it would stand
    // between 5 and -2.
    rows[0].change = -2;
    rows[2].change = 5;
    EXPECT_EQ(shownIDs(sortedBy(KeywordsTable::Column::change, false), rows),
              (std::vector<int64_t>{3, 1, 2}));
    rows[0].competition = Competition{5'000, 8, Competition::Level::high};
    rows[1].competition = Competition{10, 8, Competition::Level::low};
    EXPECT_EQ(shownIDs(sortedBy(KeywordsTable::Column::difficulty, true), rows),
              (std::vector<int64_t>{2, 1, 3}));
    // Only row 2 has a best rank. Rows 1 and 3 tie as rows without a value and follow by keyword,
    // "b" then "c".
    rows[1].best = 2;
    EXPECT_EQ(shownIDs(sortedBy(KeywordsTable::Column::best, true), rows), (std::vector<int64_t>{2, 1, 3}));
}

TEST(KeywordsTable, TextKeysCompareByCodePointAfterComposition) {
    // Lower-cased for the keyword column: "Zebra" and "zoo" by z, "élan" (written decomposed) after both.
    const std::vector<KeywordRow> rows = {row(1, "zoo", "us"), row(2, "e\u0301lan", "us"),
                                          row(3, "Zebra", "us"), row(4, "apple", "us")};
    // Composition turns the "e" and its accent into U+00E9, which is above "z" (U+007A). Left
    // decomposed, the word would begin with a plain "e" and sort right after "apple". Without
    // lower-casing, the capital of "Zebra" would put it first.
    EXPECT_EQ(shownIDs(sortedBy(KeywordsTable::Column::keyword, true), rows),
              (std::vector<int64_t>{4, 3, 1, 2}));
    EXPECT_EQ(shownIDs(sortedBy(KeywordsTable::Column::keyword, false), rows),
              (std::vector<int64_t>{2, 1, 3, 4}));
}

// True is a promise that composition would change nothing. False promises less: the text has to go
// through composition, even where that may leave it as it was, as with the Cyrillic case.
TEST(KeywordsTable, OnlyTextThatCompositionLeavesAsItIsCountsAsComposedAlready) {
    struct Case {
        std::string text;
        bool already;
    };
    // U+02FF and U+0300 stand on either side of the boundary where combining marks begin. The last
    // four texts are malformed UTF-8, which must answer false without relying on a following byte
    // being there.
    const std::vector<Case> cases = {
        {"", true},
        {"plain ascii", true},
        {"caf\u00E9 na\u00EFve \u00DF", true},  // precomposed Latin-1
        {"\u0142\u00F3d\u017A \u0259", true},   // Latin Extended, IPA
        {"\u02FF", true},                       // the last scalar below the combining marks
        {"cafe\u0301", false},                  // a combining mark, which composes
        {"\u0300", false},
        {"\u0410\u0431", false},  // Cyrillic: left to the composition
        {"\u1100\u1161", false},  // conjoining jamo, which compose
        {"\xC3", false},          // a lead byte at the end
        {"\xC3(", false},         // a lead byte without its continuation
        {"\xA9", false},          // a continuation byte alone
        {"\xC0\xAF", false},      // an overlong form
    };
    for (const Case& one : cases) {
        EXPECT_EQ(KeywordsTable::composedAlready(one.text), one.already) << one.text;
        // Checks the promise against the real composition, and only for the true cases, since a
        // false answer says nothing about the outcome.
        if (one.already) {
            EXPECT_EQ(composed(one.text), one.text) << one.text;
        }
    }
}

TEST(KeywordsTable, CountryNamesSortByCodePointNotByCollation) {
    // The keywords are all the same, so only the country can order the rows. By code they would
    // run de, eg, zw, which is 3, 1, 2; the expected 3, 2, 1 can come only from the names.
    const std::vector<KeywordRow> rows = {row(1, "x", "eg"), row(2, "x", "zw"), row(3, "x", "de")};
    textcases::in(UILanguage::fr, [&] {
        // The order below proves something only if the French name starts with the composed
        // capital U+00C9, which is above "Z" by code point. If the name were spelled otherwise,
        // the test stops here.
        ASSERT_EQ(Strings::countryName("eg").rfind("\u00C9", 0), 0u) << Strings::countryName("eg");
        // Allemagne, Zimbabwe, then Égypte.
        EXPECT_EQ(shownIDs(sortedBy(KeywordsTable::Column::country, true), rows),
                  (std::vector<int64_t>{3, 2, 1}));
    });
}

TEST(KeywordsTable, FilterSearchAndTheirCounts) {
    // The ranks sit on the edges of the filters: 10 and 11 on either side of the top ten, 50 and
    // 51 on either side of the segment that ends at fifty.
    std::vector<KeywordRow> rows = {row(1, "Habit tracker", "us", 10), row(2, "daily habits", "us", 11),
                                    row(3, "hábito", "us", 50), row(4, "habit", "fr", 51),
                                    row(5, "sleep", "us")};
    // The helper sets no status when there is no rank, so the not-ranked outcome has to be given
    // by hand for the filter to find this row.
    rows[4].status = ObservationStatus::notRanked(250);
    KeywordsTable table;
    // The spaces around the word, a no-break one among them, and its capitals do not count.
    // Accents do: "hábito" is not found. Row 4 matches the word but is dropped by the country.
    table.query = "\u00A0 HABIT\t";
    EXPECT_EQ(ids(table.shown(rows, "us", KeywordFilter::all(), nullptr)), (std::vector<int64_t>{1, 2}));
    EXPECT_EQ(ids(table.shown(rows, "us", KeywordFilter::topTen(), nullptr)), (std::vector<int64_t>{1}));
    table.query = "";
    // With the query empty again no row is held back by the search. Ranks 11 and 50 are in the
    // segment, 10 and 51 are out.
    EXPECT_EQ(ids(table.shown(rows, std::nullopt, KeywordFilter::segment(RankSegment::toFifty), nullptr)),
              (std::vector<int64_t>{2, 3}));
    EXPECT_EQ(ids(table.shown(rows, std::nullopt, KeywordFilter::notRanked(), nullptr)),
              (std::vector<int64_t>{5}));

    // The counts follow the country and the tag, never the filter or the search.
    table.query = "sleep";
    // Four rows are in "us": ranks 10, 11 and 50 and the one not ranked. That gives 4 in all, 1 in
    // the top ten, 3 ranked and 1 not ranked, although the query alone would leave a single row.
    const auto counts = table.counts(rows, "us", nullptr);
    EXPECT_EQ(counts.size(), 4u);
    EXPECT_EQ(counts.at(KeywordFilter::all()), 4);
    EXPECT_EQ(counts.at(KeywordFilter::topTen()), 1);
    EXPECT_EQ(counts.at(KeywordFilter::ranked()), 3);
    EXPECT_EQ(counts.at(KeywordFilter::notRanked()), 1);
    EXPECT_EQ(table.counts(rows, "gb", nullptr).at(KeywordFilter::all()), 5);  // no row there: every country
}

TEST(KeywordsTable, TheTagNarrowsOnlyOnceTheNotesAreLoaded) {
    const std::vector<KeywordRow> rows = {row(1, "a", "us"), row(2, "b", "us"), row(3, "a", "fr")};
    KeywordNotes notes;
    // A tag is reached in two steps, from phrase to concept and from concept to note. Phrases 1
    // and 3 share concept 10, so one note tags both, in two countries. Concept 20 has no note, so
    // phrase 2 carries no tag.
    notes.conceptOfPhrase = {{1, 10}, {2, 20}, {3, 10}};
    notes.byConcept[10] = KeywordNote{"", {"Later"}};
    KeywordsTable table;
    table.tag = "later";
    // A null pointer stands for notes not loaded yet; the tag is then ignored instead of emptying
    // the list. Once they are there, "later" matches the stored "Later" whatever the case.
    EXPECT_EQ(ids(table.inCountry(rows, std::nullopt, nullptr)), (std::vector<int64_t>{1, 2, 3}));
    EXPECT_EQ(ids(table.inCountry(rows, std::nullopt, &notes)), (std::vector<int64_t>{1, 3}));
    EXPECT_EQ(table.counts(rows, "fr", &notes).at(KeywordFilter::all()), 1);
}

// A newly chosen column starts in its own direction, descending for change and popularity,
// ascending for the keyword; choosing it again flips it. The direction is not carried over:
// popularity starts descending although the keyword sort before it was ascending.
TEST(KeywordsTable, ChoosingAColumn) {
    KeywordsTable table;
    table.sortBy(KeywordsTable::Column::change);
    EXPECT_EQ(table.sort, (KeywordsTable::Sort{KeywordsTable::Column::change, false}));
    table.sortBy(KeywordsTable::Column::change);
    EXPECT_EQ(table.sort, (KeywordsTable::Sort{KeywordsTable::Column::change, true}));
    table.sortBy(KeywordsTable::Column::keyword);
    EXPECT_EQ(table.sort, (KeywordsTable::Sort{KeywordsTable::Column::keyword, true}));
    table.sortBy(KeywordsTable::Column::popularity);
    EXPECT_EQ(table.sort, (KeywordsTable::Sort{KeywordsTable::Column::popularity, false}));
    // Column names are matched exactly, case included, and an unknown one gives no value instead
    // of a default column.
    EXPECT_EQ(KeywordsTable::column("difficulty"), KeywordsTable::Column::difficulty);
    EXPECT_EQ(KeywordsTable::column("Difficulty"), std::nullopt);
}

TEST(KeywordsTable, CountriesInTheMenuOrderAndTheCountryInForce) {
    const std::vector<KeywordRow> rows = {row(1, "a", "se"), row(2, "a", "fr"), row(3, "a", "us"),
                                          row(4, "b", "fr"), row(5, "a", "ar")};
    // "fr" is listed once though two rows have it. The order is neither that of the rows nor
    // alphabetical by code: "us" and "fr" come ahead of "ar" and "se".
    EXPECT_EQ(KeywordsTable::countries(rows), (std::vector<std::string>{"us", "fr", "ar", "se"}));
    // A country is in force only if some row has exactly that code. Otherwise the answer is no
    // country, which the table's own methods take as all countries.
    EXPECT_EQ(KeywordsTable::chosen("fr", rows), "fr");
    EXPECT_EQ(KeywordsTable::chosen("FR", rows), std::nullopt);
    EXPECT_EQ(KeywordsTable::chosen(std::nullopt, rows), std::nullopt);
}

}  // namespace KeywordsTableTests
