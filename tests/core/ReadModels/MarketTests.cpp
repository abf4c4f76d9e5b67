// The market page of one country and the listing sheet it shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuorvelCore/Database/ListingStore.h"
#include "QuorvelCore/Database/StoreAppStore.h"
#include "QuorvelCore/Listings/Fiche.h"
#include "QuorvelCore/ReadModels/ReadModels+Market.h"
#include "support/ReadModelRig.h"
#include "support/TextCases.h"

namespace quorvel {
namespace {

using testvalues::day;
using Kind = FichePlace::Kind;

// Each line gets an empty label and the same limit of 30, so two cases can differ only in their
// texts. The list is taken by value, which lets its strings be moved out without touching the
// caller's table.
std::vector<FicheLine> sheet(std::vector<std::string> texts) {
    std::vector<FicheLine> lines;
    for (std::string& text : texts)
        lines.push_back(FicheLine{"", std::move(text), 30});
    return lines;
}

TEST(FicheTest, PlaceOfAKeyword) {
    struct Case {
        std::string keyword;
        std::vector<std::string> lines;
        FichePlace place;
    };
    // A name that holds all the words wins even if the second line holds them too, and words
    // spread over both lines give both. Whole words count, so "Photos" does not hold "photo", yet
    // 写真 is found inside 写真加工アプリ. A repeated word is needed once: "run run fast" against "Walk"
    // and "run" lacks just "fast". With no word found the place is absent, not partly. Case and
    // the two spellings of é make no difference, but a missing accent does.
    const std::vector<Case> cases = {
        {"Photo Editor", {"Photo Editor Pro"}, FichePlace::of(Kind::name)},
        {"Photo Editor", {"Photo", "Editor & Filters"}, FichePlace::of(Kind::both)},
        {"Photo Editor", {"Photos"}, FichePlace::of(Kind::absent)},
        {"photo editor", {"Photo Editor", "photo editor"}, FichePlace::of(Kind::name)},
        {"photo editor", {"Lab", "Photo editor"}, FichePlace::of(Kind::second)},
        {"photo editor", {"Lab", "Editor"}, FichePlace::partly({"photo"})},
        {"best photo editor", {"Photo Lab", "Editor"}, FichePlace::partly({"best"})},
        {"run run", {"Run"}, FichePlace::of(Kind::name)},
        {"run run fast", {"Walk", "run"}, FichePlace::partly({"fast"})},
        {"run run fast", {"walk"}, FichePlace::of(Kind::absent)},
        {"!!!", {"!!!"}, FichePlace::of(Kind::absent)},
        {"notes", {}, FichePlace::of(Kind::absent)},
        {"写真", {"写真加工アプリ"}, FichePlace::of(Kind::name)},
        {"photo 写真", {"Photo 写真加工"}, FichePlace::of(Kind::name)},
        {"Café", {"cafe"}, FichePlace::of(Kind::absent)},
        {"CAFÉ", {"café"}, FichePlace::of(Kind::name)},
        {"caf\u00e9", {"cafe\u0301"}, FichePlace::of(Kind::name)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Fiche::place(c.keyword, sheet(c.lines)), c.place) << c.keyword;
    // Placed again the other way round, over lines split for the keywords before: the same places.
    for (auto c = cases.rbegin(); c != cases.rend(); ++c)
        EXPECT_EQ(Fiche::place(c->keyword, sheet(c->lines)), c->place) << c->keyword;
    // Punctuation and spaces both split, letters become lower case, and a lone digit stays a word.
    EXPECT_EQ(Fiche::words("Photo-Editor: PRO 2"), (std::vector<std::string>{"photo", "editor", "pro", "2"}));
}

TEST(FicheTest, LinesPerStoreAndCharacterCounts) {
    // One snapshot holds the fields of both stores, and each store picks its own two: the App
    // Store leaves out the short description, Google Play the subtitle.
    ListingSnapshot snapshot{{{ListingField::name, "Notes"},
                              {ListingField::subtitle, "Quick notes"},
                              {ListingField::shortDescription, "Write things down"}}};
    // The labels are made in the language current during the call, so Fiche::lines has to run
    // inside textcases::in.
    std::vector<FicheLine> apple =
        textcases::in(UILanguage::en, [&] { return Fiche::lines(snapshot, Store::appStore); });
    EXPECT_EQ(apple, (std::vector<FicheLine>{{"Name", "Notes", 30}, {"Subtitle", "Quick notes", 30}}));
    std::vector<FicheLine> play =
        textcases::in(UILanguage::fr, [&] { return Fiche::lines(snapshot, Store::googlePlay); });
    EXPECT_EQ(play, (std::vector<FicheLine>{{"Nom", "Notes", 30},
                                            {"Description courte", "Write things down", 80}}));
    // The limit itself still fits: 30 of 30 is not over, 31 of 30 is.
    EXPECT_FALSE((FicheLine{"", std::string(30, 'a'), 30}).isOver());
    EXPECT_TRUE((FicheLine{"", std::string(31, 'a'), 30}).isOver());
    // The text has five code points, but e and its combining accent are one character to a reader,
    // hence 4.
    EXPECT_EQ((FicheLine{"", "cafe\u0301", 30}).count(), 4);
}

class MarketTest : public ::testing::Test {
  protected:
    // Members are built in the order declared, so rig has to stay above app, which is made through
    // it.
    testing::ReadModelRig rig;
    TrackedApp app = rig.app(Store::appStore, "111", "Notes", true);
    Market fr = Market::appStore("fr", "fr");
    const std::string today = "2025-03-10";

    // Tracking starts on 2025-01-01, before the days these tests look at, so the phrase is already
    // tracked on each of them.
    Phrase tracked(const std::string& text, const Market& market) {
        Phrase made = rig.phrase(market, text);
        rig.track(app, made, "2025-01-01");
        return made;
    }

    // The country is fixed to "fr"; a test that needs another one calls ReadModels::market itself.
    MarketModel market() {
        return textcases::in(UILanguage::en,
                             [&] { return ReadModels::market(*rig.db, app, "fr", day(today)); });
    }
};

TEST_F(MarketTest, RowsComeInTheMarketOrder) {
    struct Row {
        std::string text;
        std::optional<ObservationStatus> status;
    };
    // The rows are stored in an order unlike the expected one, so storing order cannot pass for
    // sorting. Measured rows come first by rank, with the tie at 7 settled by text (a7, b7);
    // corrected, not ranked and suspect follow, then the phrase without an observation and the
    // failed one.
    const std::vector<Row> rows = {
        {"m12", ObservationStatus::measured(12)},
        {"m3", ObservationStatus::measured(3)},
        {"corr", ObservationStatus::corrected("x")},
        {"none", ObservationStatus::notRanked(250)},
        {"sus", ObservationStatus::suspect("c", 40)},
        {"zfail", ObservationStatus::failed(FailureReason::offline)},
        {"blank", std::nullopt},
        {"a7", ObservationStatus::measured(7)},
        {"b7", ObservationStatus::measured(7)},
    };
    // "blank" is tracked but gets no observation, which is a different state from a failed one.
    for (const Row& row : rows) {
        Phrase phrase = tracked(row.text, fr);
        if (row.status)
            rig.observe(app, phrase, today, *row.status);
    }
    // This phrase belongs to another country and must not show up among the French rows.
    tracked("elsewhere", Market::appStore("us", "en"));
    MarketModel model = market();
    std::vector<std::string> order;
    for (const MarketRow& row : model.rows)
        order.push_back(row.phrase);
    EXPECT_EQ(order,
              (std::vector<std::string>{"m3", "a7", "b7", "m12", "corr", "none", "sus", "blank", "zfail"}));
    // Ranks 3, 7 and 7 fall in the top ten and 12 in the next band. Five rows have no measured
    // rank, yet noMeasure counts three, so the bands do tell the unmeasured states apart.
    EXPECT_EQ(model.bands.top10, 3);
    EXPECT_EQ(model.bands.top50, 1);
    EXPECT_EQ(model.bands.noMeasure, 3);
    // No listing snapshot was saved, so there is no sheet, and without a sheet a row has no place
    // either.
    EXPECT_EQ(model.fiche, std::nullopt);
    EXPECT_EQ(model.rows[0].place, std::nullopt);
    EXPECT_EQ(model.rows[0].concept_, "m3");
}

TEST_F(MarketTest, TopFiveOfYesterdaysResultsAndCompetitionOfAll) {
    Phrase notes = tracked("notes", fr);
    // The position in this list is the rank, so the app itself, "111", stands second.
    std::vector<std::string> ids = {"a", "111", "c", "d", "e", "f", "g"};
    // Nothing is stored for today, so the page has to fall back to the list of the day before.
    rig.results(notes, "2025-03-09", ids);
    std::vector<StoreApp> apps;
    // Counts run from 100 to 700, so the median of the seven is the fourth, 400. The five apps
    // shown would give 300, which tells whether the whole list was used.
    for (size_t i = 0; i < ids.size(); ++i)
        apps.push_back(StoreApp{
            Store::appStore, ids[i], "fr", "", AppFace{std::nullopt, 4.0, int64_t(100 * (i + 1))}, {}});
    StoreAppStore::saveStoreApps(*rig.db, apps);
    MarketModel model = market();
    ASSERT_EQ(model.rows.size(), 1u);
    ASSERT_EQ(model.rows[0].top.size(), 5u);
    // The last value marks the tracked app among the results.
    EXPECT_EQ(model.rows[0].top[1], (TopApp{"111", "App 111", true}));
    ASSERT_TRUE(model.rows[0].competition);
    EXPECT_EQ(model.rows[0].competition->known, 7);
    EXPECT_EQ(model.rows[0].competition->medianReviews, 400);
}

TEST_F(MarketTest, SheetFromTheLatestEarlierSnapshotWithAbsentKeywords) {
    tracked("notes", fr);
    tracked("agenda", fr);
    // The sheet need not be from today: this one is three days old and is the latest there is for
    // "fr".
    ListingStore::saveSnapshot(
        *rig.db, day("2025-03-07"), *app.id, "fr",
        ListingSnapshot{{{ListingField::name, "Notes"}, {ListingField::subtitle, "Quick"}}},
        testvalues::at("2025-03-07 06:00:00.000"));
    MarketModel model = market();
    ASSERT_TRUE(model.fiche);
    EXPECT_EQ(model.fiche->day, day("2025-03-07"));
    EXPECT_EQ(model.fiche->lines.size(), 2u);
    // Neither "Notes" nor "Quick" has a word of "agenda", so it is listed as absent.
    EXPECT_EQ(model.fiche->absent, (std::vector<std::string>{"agenda"}));
    // Neither phrase has an observation, so the rows go by text: agenda is row 0 and notes row 1.
    EXPECT_EQ(model.rows[1].place, FichePlace::of(Kind::name));

    // A country without tracked phrases still shows its sheet.
    ListingStore::saveSnapshot(*rig.db, day(today), *app.id, "de",
                               ListingSnapshot{{{ListingField::name, "Notizen"}}},
                               testvalues::at("2025-03-10 06:00:00.000"));
    MarketModel de = ReadModels::market(*rig.db, app, "de", day(today));
    // With no tracked phrase the bands are all zero and no keyword can be absent, but the sheet is
    // there.
    EXPECT_TRUE(de.rows.empty());
    EXPECT_EQ(de.bands, Bands{});
    ASSERT_TRUE(de.fiche);
    EXPECT_TRUE(de.fiche->absent.empty());

    // An app without an id gives an empty model here, whereas Overview::model throws for the same
    // case.
    TrackedApp unsaved = app;
    unsaved.id.reset();
    MarketModel empty = ReadModels::market(*rig.db, unsaved, "fr", day(today));
    EXPECT_TRUE(empty.rows.empty());
    EXPECT_EQ(empty.fiche, std::nullopt);
}

}  // namespace
}  // namespace quorvel
