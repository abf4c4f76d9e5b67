// What importing a keyword export would do and what it does: apps, searches, popularity values,
// notes and tags, over a fresh database.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "QuorvelCore/Database/NoteStore.h"
#include "QuorvelCore/Database/PopularityStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/Records/Search/Popularity.h"
#include "QuorvelCore/Search/AstroImport.h"
#include "QuorvelCore/Vocabulary/OnboardingCountries.h"
#include "support/Fixtures.h"

using namespace quorvel;
using Plan = AstroImport::Plan;

namespace {

// The rows in the tests follow these nine columns, and empty ones keep their commas:
// "Other,1234567,iphone,recipes,us,,,," has no popularity, last update, note or tags.
const char* header = "App Name,App ID,Platform,Keyword,Store Domain,Popularity,Last Update,Note,Tags\n";

// GoogleTest builds a new fixture for each test, so each starts with an empty database in memory.
// The fixed day lets the tests compare the dates of trackings as plain text.
struct AstroImportPlan : ::testing::Test {
    std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::inMemory();
    const Day today = *Day::parse("2024-03-10");

    // Returns the app as upsert gives it back, with the id that track and trackedTexts need, and
    // not the local one, whose id was never set.
    TrackedApp follow(const std::string& storeID, const std::string& name, bool isMine,
                      Store store = Store::appStore) {
        TrackedApp app;
        app.store = store;
        app.storeID = storeID;
        app.name = name;
        app.isMine = isMine;
        return db->upsert(app);
    }
    // The steps build on one another: the phrase needs the id of its concept, and the tracking
    // needs the ids of app and phrase. The market depends on the app's store as well as on the
    // country. The underscore in concept_ is there because concept is a keyword since C++20.
    Phrase track(const TrackedApp& app, const std::string& country, const std::string& text) {
        const Concept concept_ = db->addConcept(text);
        const Phrase phrase =
            db->addPhrase(*concept_.id, *OnboardingCountries::market(country, app.store), text);
        db->track(*app.id, *phrase.id, today);
        return phrase;
    }
    static AstroImport::Export lines(const std::string& body) { return AstroImport::read(header + body); }

    // Gives one "country:text:since" per tracking. Sorting makes the result independent of the
    // database's order. It compares bytes, so capitals come first: "us:Recipes" stands before
    // "us:dinner".
    std::vector<std::string> trackedTexts(int64_t appID) const {
        std::vector<std::string> texts;
        for (const TrackingRow& row : db->trackings(appID))
            texts.push_back(row.phrase.market.country + ":" + row.phrase.text + ":" + row.since.string());
        std::sort(texts.begin(), texts.end());
        return texts;
    }
};

}  // namespace

TEST_F(AstroImportPlan, AFreshDatabaseGetsEveryImportableSearch) {
    const AstroImport::Export file = AstroImport::read(fixtures::handMade("astro", "export.csv"));
    const Plan plan = AstroImport::plan(file, *db);

    // The third value says that the app is new and the fourth counts its searches: 3 for Notes and
    // 1 for Lists make the 4 searches of the plan.
    const std::vector<Plan::App> apps = {{"1234567", "Notes", true, 3, Store::appStore},
                                         {"7654321", "Lists", true, 1, Store::iPad}};
    EXPECT_EQ(plan.apps, apps);
    EXPECT_EQ(plan.searches, 4);
    EXPECT_EQ(plan.keywords, 3);
    EXPECT_EQ(plan.countries, (std::vector<std::string>{"us", "fr", "gb"}));
    EXPECT_EQ(plan.outside, (std::vector<std::string>{"zz"}));
    EXPECT_EQ(plan.unreleased, (std::vector<std::string>{"Soon", "54321"}));
    EXPECT_EQ(plan.otherStores, (std::vector<Plan::OtherStore>{{"Droid", "android"}}));
    EXPECT_EQ(plan.alreadyTracked, 0);
    EXPECT_EQ(plan.popularities, 3);
    EXPECT_EQ(plan.notes, 1);
    EXPECT_EQ(plan.tagged, 1);
    EXPECT_EQ(plan.skipped, (std::vector<AstroImport::Skip>{{11, AstroImport::Skip::Reason::noApp}}));
    EXPECT_FALSE(plan.bringsOnlyNotes());
    EXPECT_TRUE(db->apps().empty());  // the plan writes nothing
}

TEST_F(AstroImportPlan, ApplyingWritesEverythingAndASecondImportAddsNothing) {
    const AstroImport::Export file = AstroImport::read(fixtures::handMade("astro", "export.csv"));
    const Plan before = AstroImport::plan(file, *db);
    // apply returns the plan it carried out, which has to equal the one computed beforehand: what
    // a user is shown is what gets written.
    EXPECT_EQ(AstroImport::apply(file, *db, today), before);

    const std::vector<TrackedApp> apps = db->apps();
    ASSERT_EQ(apps.size(), 2u);
    EXPECT_EQ(apps[0].name, "Notes");
    EXPECT_TRUE(apps[0].isMine);
    EXPECT_EQ(apps[1].store, Store::iPad);
    // Since is today, whatever the export's dates.
    EXPECT_EQ(
        trackedTexts(*apps[0].id),
        (std::vector<std::string>{"fr:recipes:2024-03-10", "us:Recipes:2024-03-10", "us:dinner:2024-03-10"}));
    EXPECT_EQ(PopularityStore::popularity(*db, "recipes", "us"), 40);
    ASSERT_TRUE(PopularityStore::popularityReading(*db, "dinner", "us"));
    EXPECT_EQ(PopularityStore::popularityReading(*db, "dinner", "us")->source, PopularitySource::astro);
    const KeywordNotes notes = NoteStore::keywordNotes(*db);
    TrackingRow dinner;
    for (const TrackingRow& row : db->trackings(*apps[0].id))
        if (row.phrase.text == "dinner")
            dinner = row;
    // If no row matched "dinner", the row still has its default value and no id. Stopping here
    // keeps the lines below from dereferencing an empty optional.
    ASSERT_TRUE(dinner.phrase.id);
    EXPECT_EQ(notes.noteOfPhrase(*dinner.phrase.id).note, "Try in autumn");
    EXPECT_EQ(notes.noteOfPhrase(*dinner.phrase.id).tags, (std::vector<std::string>{"Core"}));

    const Plan again = AstroImport::plan(file, *db);
    EXPECT_EQ(again.searches, 0);
    // The 4 searches that were new in the first plan are now counted as tracked, and the counts of
    // things to add drop to zero.
    EXPECT_EQ(again.alreadyTracked, 4);
    EXPECT_EQ(again.keywords, 0);
    EXPECT_TRUE(again.countries.empty());
    ASSERT_EQ(again.apps.size(), 2u);
    EXPECT_FALSE(again.apps[0].isNew);
    EXPECT_EQ(again.apps[0].searches, 0);
    EXPECT_EQ(again.popularities, 0);
    EXPECT_EQ(again.notes, 0);
    EXPECT_EQ(again.tagged, 0);
    // Importing on the next day must make no difference: a search tracked since yesterday isn't
    // added again under the new date.
    EXPECT_EQ(AstroImport::apply(file, *db, today.adding(1)), again);
    EXPECT_EQ(db->trackings().size(), 4u);
    // Notes are appended to what is there, so a repeated import could double the text. It stays a
    // single line because the line is already present.
    EXPECT_EQ(NoteStore::keywordNotes(*db).noteOfPhrase(*dinner.phrase.id).note, "Try in autumn");
}

TEST_F(AstroImportPlan, AFollowedCompetitorStaysACompetitorAndGetsTheNewSearches) {
    const TrackedApp rival = follow("1234567", "Rival Notes: Recipes", false);
    const TrackedApp mine = follow("999999", "Mine", true);
    // Gives the user's own app a search that the file doesn't mention. It turns up in the rival's
    // trackings at the end.
    track(mine, "us", "soup");
    const AstroImport::Export file = lines("Other,1234567,iphone,recipes,us,,,,\n");

    const Plan plan = AstroImport::plan(file, *db);
    // The app is matched by its id, not its name: the file says "Other", but the plan shows the
    // stored title, cut at its separator from "Rival Notes: Recipes" to "Rival Notes".
    EXPECT_EQ(plan.apps, (std::vector<Plan::App>{{"1234567", "Rival Notes", false, 1, Store::appStore}}));
    AstroImport::apply(file, *db, today);

    EXPECT_EQ(db->apps().size(), 2u);
    // Following an app as a competitor outweighs the import, which makes the apps it adds itself
    // the user's own.
    EXPECT_FALSE(db->apps().front().isMine);
    // The competitor also follows what the user's apps track.
    EXPECT_EQ(trackedTexts(*rival.id),
              (std::vector<std::string>{"us:recipes:2024-03-10", "us:soup:2024-03-10"}));
}

TEST_F(AstroImportPlan, OnlyNotesForTrackedKeywordsCreateNothingElse) {
    const TrackedApp mine = follow("1234567", "Notes", true);
    const Phrase phrase = track(mine, "us", "recipes");
    // Notes and tags hang on the concept, not on the phrase or the app, which is why the phrase's
    // conceptID is passed here.
    NoteStore::setNote(*db, "Old idea\nKeep it", phrase.conceptID, now());
    NoteStore::addTag(*db, "Focus", phrase.conceptID);
    const AstroImport::Export file = lines(
        "Notes,1234567,iphone,Recipes,us,,,Keep it,focus\n"    // contained note, tag in another case
        "Notes,1234567,iphone,recipes,us,,,keep it,\n"         // differs in case: added
        "Notes,1234567,iphone,recipes,us,,,Old,Main;MAIN\n");  // not a whole line: added

    const Plan plan = AstroImport::plan(file, *db);
    EXPECT_EQ(plan.searches, 0);
    // Counts keywords, not lines: two note lines will be added, but both belong to "recipes". The
    // same goes for the tags.
    EXPECT_EQ(plan.notes, 1);
    EXPECT_EQ(plan.tagged, 1);
    EXPECT_TRUE(plan.bringsOnlyNotes());

    AstroImport::apply(file, *db, today);
    EXPECT_EQ(db->apps().size(), 1u);
    EXPECT_EQ(db->concepts().size(), 1u);
    EXPECT_EQ(db->phrases().size(), 1u);
    EXPECT_EQ(db->trackings().size(), 1u);
    const KeywordNote note = NoteStore::keywordNotes(*db).note(phrase.conceptID);
    // A line is skipped only if it equals a whole existing line exactly. "Keep it" is there
    // already, "keep it" differs in case, and "Old" is just a part of "Old idea", so the last two
    // are appended in the order of the file.
    EXPECT_EQ(note.note, "Old idea\nKeep it\nkeep it\nOld");
    // Tags, unlike notes, are compared without regard to case: "focus" is the stored "Focus", and
    // "Main;MAIN", split at the semicolon, leaves one tag in its first spelling.
    EXPECT_EQ(note.tags, (std::vector<std::string>{"Focus", "Main"}));
}

TEST_F(AstroImportPlan, ATagIsStoredInTheSpellingAlreadyInUse) {
    const TrackedApp mine = follow("1234567", "Notes", true);
    const Phrase other = track(mine, "us", "soup");
    // The tag is in use on another keyword, "soup". The spelling is therefore looked up across the
    // keywords and not just on the one being imported.
    NoteStore::addTag(*db, "Seasonal", other.conceptID);
    AstroImport::apply(lines("Notes,1234567,iphone,recipes,us,,,,SEASONAL\n"), *db, today);
    const Concept recipes = db->concepts().front();
    // Makes sure that the first concept is the imported one and not "soup", whose tag would
    // satisfy the last check without any import.
    ASSERT_EQ(recipes.label, "recipes");
    EXPECT_EQ(NoteStore::keywordNotes(*db).note(*recipes.id).tags, (std::vector<std::string>{"Seasonal"}));
}

TEST_F(AstroImportPlan, NoteAdditionsComeInTheOrderOfTheirKeywordsFirstRows) {
    const TrackedApp mine = follow("1234567", "Notes", true);
    // Of the keywords in the file, this one alone exists beforehand, so its addition carries a
    // concept id while the others have none yet.
    const Phrase apple = track(mine, "us", "apple");
    const AstroImport::Export file = lines(
        "Notes,1234567,iphone,Zebra,us,,,Stripes,\n"
        "Notes,1234567,iphone,Apple,us,,,,Fruit\n"
        "Notes,1234567,iphone,mango,us,,,Ripe,\n"
        "Notes,1234567,iphone,zebra,us,,,Wild,Savanna\n"  // joins the first row's keyword
        "Notes,1234567,iphone,kiwi,us,,,,\n");            // brings nothing
    const std::vector<AstroImport::NoteAddition> additions =
        db->read([&](SQLiteConnection& connection) { return AstroImport::notes(file, connection); });
    // Rows are joined by keyword regardless of case, and the keyword is given in lower case. Row 4
    // adds "Wild" and "Savanna" to the entry opened by row 1, so zebra stays in front of apple,
    // and kiwi gets no entry at all.
    const std::vector<AstroImport::NoteAddition> expected = {
        {std::nullopt, "zebra", {"Stripes", "Wild"}, {"Savanna"}},
        {apple.conceptID, "apple", {}, {"Fruit"}},
        {std::nullopt, "mango", {"Ripe"}, {}},
    };
    EXPECT_EQ(additions, expected);
}

TEST_F(AstroImportPlan, TheFirstRowsKeywordSetsTheSpellingOfATagNewToAll) {
    // Both keywords gain the tag in two spellings: the one of the file's first row is kept for both.
    const TrackedApp mine = follow("1234567", "Notes", true);
    // Created before zebra on purpose of the check: going through the keywords by id or by
    // alphabet would reach apple first and settle on "Seasonal". Following the file reaches zebra
    // first and gives "SEASONAL".
    const Phrase apple = track(mine, "us", "apple");
    const Phrase zebra = track(mine, "us", "zebra");
    AstroImport::apply(lines("Notes,1234567,iphone,zebra,us,,,,SEASONAL\n"
                             "Notes,1234567,iphone,apple,us,,,,Seasonal\n"),
                       *db, today);
    const KeywordNotes notes = NoteStore::keywordNotes(*db);
    EXPECT_EQ(notes.note(zebra.conceptID).tags, (std::vector<std::string>{"SEASONAL"}));
    EXPECT_EQ(notes.note(apple.conceptID).tags, (std::vector<std::string>{"SEASONAL"}));
}

TEST_F(AstroImportPlan, AnImportAddsAtMostTheSearchesADayMeasures) {
    struct Case {
        const char* name;
        int64_t rows;
        bool oneTracked;  // the first row's search is tracked already
        bool refused;
    };
    // The limit applies to searches that are new, not to rows. With one row more than the limit
    // the import is refused, but if one of those rows is tracked already, exactly the limit
    // remains and it passes.
    const Case cases[] = {
        {"a day's searches", maxImportedSearches, false, false},
        {"one more", maxImportedSearches + 1, false, true},
        {"one more, of which one is tracked", maxImportedSearches + 1, true, false},
    };
    for (const Case& test : cases) {
        // Replaces the fixture's database, so that trackings from one case don't reduce the new
        // searches of the next.
        db = QuorvelDatabase::inMemory();
        // Has to be the text that the loop below builds for row 0, or the search wouldn't count as
        // tracked.
        if (test.oneTracked)
            track(follow("1234567", "Notes", true), "us", "keyword 0");
        std::string body;
        for (int64_t row = 0; row < test.rows; ++row)
            body += "Notes,1234567,iphone,keyword " + std::to_string(row) + ",us,,,,\n";
        const AstroImport::Export file = lines(body);
        const size_t trackings = db->trackings().size();
        if (test.refused) {
            EXPECT_THROW(AstroImport::plan(file, *db), AstroImport::Failure) << test.name;
            try {
                AstroImport::apply(file, *db, today);
                // Reached only if apply returned without throwing, which is the failure to report
                // here.
                ADD_FAILURE() << test.name << ": imported";
            } catch (const AstroImport::Failure& failure) {
                EXPECT_EQ(failure.kind(), AstroImport::Failure::Kind::tooManySearches) << test.name;
            }
            // The refusal has to come before anything is written: neither the app nor a single
            // keyword may be left behind.
            EXPECT_TRUE(db->apps().empty()) << test.name;
            EXPECT_TRUE(db->concepts().empty()) << test.name;
        } else {
            EXPECT_EQ(AstroImport::plan(file, *db).searches, maxImportedSearches) << test.name;
        }
        if (test.oneTracked) {
            EXPECT_EQ(AstroImport::apply(file, *db, today).searches, maxImportedSearches) << test.name;
            EXPECT_EQ(db->trackings().size(), trackings + maxImportedSearches) << test.name;
        }
    }
}

TEST_F(AstroImportPlan, WeeklyPopularityValuesOncePerWeekCountryAndKeyword) {
    // The value is filed under the first day of its week, here Sunday 2024-03-03. The file's row
    // for "stored" is dated 2024-03-07, which falls in that same week.
    PopularityStore::saveImportedPopularity(*db, {{"stored", "us", "2024-03-03", 50, now()}},
                                            PopularitySource::appleAds);
    const AstroImport::Export file = lines(
        "Notes,1234567,iphone,alpha,us,30,2024-03-04,,\n"
        "Notes,1234567,iphone,beta,us,31,2024-03-05,,\n"    // same week, another keyword: its own value
        "Notes,1234567,ipad,ALPHA,us,32,2024-03-06,,\n"     // same week and keyword: none
        "Notes,1234567,mac,alpha,us,33,2024-03-11,,\n"      // the next week: its own value
        "Notes,1234567,iphone,stored,us,34,2024-03-07,,\n"  // already stored for that week
        "Notes,1234567,iphone,gamma,us,35,,,\n");           // no last update: no value
    const Plan plan = AstroImport::plan(file, *db);
    // Counts pairs of country and keyword, not values: alpha brings one value for the week of
    // 2024-03-03 and one for that of 2024-03-10, yet counts once.
    EXPECT_EQ(plan.popularities, 2);  // us alpha and us beta
    AstroImport::apply(file, *db, today);
    // The later week's value is the one returned. The 32 of the iPad row shares a week with the 30
    // before it and isn't used.
    EXPECT_EQ(PopularityStore::popularity(*db, "alpha", "us"), 33);
    EXPECT_EQ(PopularityStore::popularity(*db, "beta", "us"), 31);
    // The value already stored for the week wins over the 34 of the file.
    EXPECT_EQ(PopularityStore::popularity(*db, "stored", "us"), 50);
    EXPECT_EQ(PopularityStore::popularity(*db, "gamma", "us"), std::nullopt);
}

TEST_F(AstroImportPlan, AFailedImportWritesNothing) {
    // The last step of the import, the tags, fails: everything before it goes too.
    db->write([](SQLiteConnection& connection) {
        // ABORT undoes the failing statement but leaves its transaction open. The earlier writes
        // therefore disappear only if the whole import runs in one transaction that is rolled back
        // on the error.
        connection.executeScript(
            "CREATE TRIGGER refuse BEFORE INSERT ON concept_tag BEGIN SELECT RAISE(ABORT, 'refused'); END");
    });
    // This export has one tagged keyword, as the first test shows, so the import does reach the
    // trigger.
    const AstroImport::Export file = AstroImport::read(fixtures::handMade("astro", "export.csv"));
    EXPECT_ANY_THROW(AstroImport::apply(file, *db, today));
    EXPECT_TRUE(db->apps().empty());
    EXPECT_TRUE(db->concepts().empty());
    EXPECT_EQ(PopularityStore::popularity(*db, "recipes", "us"), std::nullopt);
}
