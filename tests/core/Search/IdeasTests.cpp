// Keyword ideas from the store's suggestions, the store check of one idea, and the concept an idea is
// tracked under.
#include "QuorvelCore/Search/Ideas.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "support/FakeSearchService.h"
#include "support/RecordBuilders.h"

namespace quorvel {
namespace {

using testing::FakeSearchService;
using testing::pageOf;

const Market us = Market::appStore("us", "en");
const std::string composedE = "caf\u00e9";
const std::string decomposedE = "cafe\u0301";

// A void ASSERT cannot be used in a function that returns a value, so an unavailable result is
// reported by EXPECT and then read as an empty list, without a throw.
std::vector<WordIdea> ideasOf(const Ideas::Found& found) {
    EXPECT_FALSE(found.isUnavailable());
    return found.ideas.value_or(std::vector<WordIdea>{});
}

TEST(IdeasKey, CaseAndCompositionMakeOneIdea) {
    EXPECT_EQ(Ideas::key("Caf\u00c9"), Ideas::key(decomposedE));
    EXPECT_EQ(Ideas::key(composedE), composedE);
    EXPECT_NE(Ideas::key("cafe"), Ideas::key(composedE));  // accents are kept
    // An idea's id has the same lower-cased form as the key, so the spelling shown can differ
    // while the id stays equal.
    EXPECT_EQ((WordIdea{"Photo Editor", false}.id()), "photo editor");
}

// The seed holds nothing but white space. The answer is an empty list and not "unavailable", since
// nothing failed, and the service gets no call.
TEST(IdeasFind, ABlankSeedAsksNothing) {
    FakeSearchService search;
    EXPECT_EQ(Ideas::find(" \n\t ", us, search, {}), Ideas::Found::of({}));
    EXPECT_TRUE(search.calls().empty());
}

// The second query keeps a space after the word, which asks for what follows it as a finished
// word. The ideas come in the order of the answers, the first list before the second.
TEST(IdeasFind, AsksTheTrimmedSeedThenTheSeedAndASpace) {
    FakeSearchService search;
    search.onSuggestions("notes", std::vector<std::string>{"notes", "notes app"});
    search.onSuggestions("notes ", std::vector<std::string>{"notes widget"});
    const Ideas::Found found = Ideas::find("  notes\n", us, search, {});
    const std::vector<FakeSearchService::Call> calls = search.calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].text, "notes");
    EXPECT_EQ(calls[1].text, "notes ");
    EXPECT_EQ(calls[1].market, us);
    EXPECT_EQ(ideasOf(found),
              (std::vector<WordIdea>{{"notes", false}, {"notes app", false}, {"notes widget", false}}));
}

TEST(IdeasFind, AnswersAndTheIdeasTheyGive) {
    using List = std::optional<std::vector<std::string>>;
    // An unanswered query is none and an answered one without suggestions is an empty list, and
    // the two must not be mixed up. One answer out of two is enough for a result; it is
    // unavailable only if both are missing. A colon, a bar or a dash between spaces marks a title
    // and drops the suggestion, while the hyphen inside "note-taking" does not.
    const struct {
        const char* what;
        List first, second;
        std::optional<std::vector<std::string>> ideas;  // none: unavailable
    } cases[] = {
        {"neither answered", std::nullopt, std::nullopt, std::nullopt},
        {"the first unanswered", std::nullopt, List{{"notes app"}}, std::vector<std::string>{"notes app"}},
        {"the second unanswered", List{{"notes"}}, std::nullopt, std::vector<std::string>{"notes"}},
        {"both empty", List{std::vector<std::string>{}}, List{std::vector<std::string>{}},
         std::vector<std::string>{}},
        {"case repeats: the first spelling wins", List{{"Notes App", "notes app"}}, List{{"NOTES APP"}},
         std::vector<std::string>{"Notes App"}},
        {"composed and decomposed accents", List{{composedE}}, List{{decomposedE, "caf\u00e9 au lait"}},
         std::vector<std::string>{composedE, "caf\u00e9 au lait"}},
        {"title separators drop a suggestion", List{{"notes: app", "notes | app", "notes - app"}},
         List{{"notes \u2013 app", "notes \u2014 app", "note-taking"}},
         std::vector<std::string>{"note-taking"}},
        {"trimmed, and dropped when nothing is left", List{{"  notes pro \n", " \t "}}, List{{"notes pro"}},
         std::vector<std::string>{"notes pro"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeSearchService search;
        search.onSuggestions("seed", c.first);
        search.onSuggestions("seed ", c.second);
        const Ideas::Found found = Ideas::find("seed", us, search, {});
        if (!c.ideas) {
            EXPECT_TRUE(found.isUnavailable());
            // An unavailable result has no ideas to compare, so the case ends here.
            continue;
        }
        std::vector<std::string> texts;
        for (const WordIdea& idea : ideasOf(found))
            texts.push_back(idea.text);
        EXPECT_EQ(texts, *c.ideas);
    }
}

// The tracked words are compared by key, so "notes app" marks "Notes App" and the composed accent
// marks the decomposed one. The idea itself keeps the spelling the store gave.
TEST(IdeasFind, MarksTheIdeasTheAppTracksWhateverTheirCase) {
    FakeSearchService search;
    search.onSuggestions("notes", std::vector<std::string>{"Notes App", "notes", decomposedE});
    const Ideas::Found found = Ideas::find("notes", us, search, {"notes app", composedE});
    EXPECT_EQ(ideasOf(found),
              (std::vector<WordIdea>{{"Notes App", true}, {"notes", false}, {decomposedE, true}}));
}

SearchResult pageWithFaces(const std::vector<std::string>& ids,
                           const std::vector<std::optional<int64_t>>& counts,
                           std::optional<std::string> correction = std::nullopt) {
    SearchPage page = pageOf(ids, std::move(correction));
    // The index runs over counts and is used on ids too, so counts may be shorter than ids but not
    // longer. A count of none adds no face for that id.
    for (size_t i = 0; i < counts.size(); ++i)
        if (counts[i])
            page.faces[ids[i]] = AppFace{std::nullopt, std::nullopt, counts[i]};
    return SearchResult::page(std::move(page));
}

// The app looked for is "42", and places count from 1. An app not found is given with the depth
// searched, 15 for the Mac and 250 for the App Store, even when the page is empty. A corrected
// search keeps the correction whether or not the app is listed, and a failed or offline one gives
// no status at all.
TEST(IdeasCheck, TheAppsPlaceInTheSearch) {
    const Market mac = Market::on(Store::mac, "us", "en");
    const struct {
        const char* what;
        Market market;
        SearchResult answer;
        std::optional<ObservationStatus> status;  // none: unavailable
    } cases[] = {
        {"fourth", us, testing::pageResult({"1", "2", "3", "42", "5"}), ObservationStatus::measured(4)},
        {"corrected and listed", us, testing::pageResult({"1", "42"}, "notes"),
         ObservationStatus::corrected("notes", 2)},
        {"corrected and not listed", us, testing::pageResult({"1"}, "notes"),
         ObservationStatus::corrected("notes", std::nullopt)},
        {"absent from a Mac search", mac, testing::pageResult({"1", "2"}), ObservationStatus::notRanked(15)},
        {"absent from an App Store search", us, testing::pageResult({}), ObservationStatus::notRanked(250)},
        {"a failed search", us, SearchResult::failed(FailureReason::blocked), std::nullopt},
        {"offline", us, SearchResult::offline(), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeSearchService search;
        // The answer is registered under the term with its spaces, the form in which check() must
        // send it.
        search.onSearch(" notes ", {c.answer});
        const Ideas::Checked checked = Ideas::check(" notes ", c.market, "42", search);
        EXPECT_EQ(search.searchedTerms(), std::vector<std::string>{" notes "});  // as given, not trimmed
        if (!c.status) {
            EXPECT_TRUE(checked.isUnavailable());
            continue;
        }
        // The status is read through checked.checked, which needs a result to be there, so the
        // test stops here if there is none.
        ASSERT_FALSE(checked.isUnavailable());
        EXPECT_EQ(checked.checked->status, *c.status);
    }
}

TEST(IdeasCheck, TheCompetitionOfTheFirstTenResults) {
    // The last two of the twelve have counts of 100000, far above the rest. If they were taken in
    // with the first ten, the competition would no longer equal the one built from ten faces.
    const std::vector<std::string> twelve = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"};
    const std::vector<std::optional<int64_t>> counts = {10, 20, 30, 40,  50,     60,
                                                        70, 80, 90, 100, 100000, 100000};
    const struct {
        const char* what;
        SearchResult answer;
        std::optional<Competition> expected;
    } cases[] = {
        {"ten of twelve", pageWithFaces(twelve, counts),
         Competition::of({AppFace{{}, {}, 10}, AppFace{{}, {}, 20}, AppFace{{}, {}, 30}, AppFace{{}, {}, 40},
                          AppFace{{}, {}, 50}, AppFace{{}, {}, 60}, AppFace{{}, {}, 70}, AppFace{{}, {}, 80},
                          AppFace{{}, {}, 90}, AppFace{{}, {}, 100}})},
        {"fewer than ten", pageWithFaces({"1", "2", "3", "4", "5"}, {1000, 2000, 3000, 4000, 5000}),
         Competition{3000, 5, Competition::Level::high}},
        {"faces without counts",
         pageWithFaces({"1", "2", "3", "4", "5", "6"}, {1, std::nullopt, 3, std::nullopt, 5}), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeSearchService search;
        search.onSearch("notes", {c.answer});
        const Ideas::Checked checked = Ideas::check("notes", us, "42", search);
        ASSERT_FALSE(checked.isUnavailable());
        EXPECT_EQ(checked.checked->competition, c.expected);
    }
    // The same holds when the competition is built directly: a single count gives none rather than
    // a figure drawn from one app.
    EXPECT_TRUE(Competition::of({AppFace{{}, {}, 10}}) == std::nullopt);
}

// A phrase is found if its letters match without regard to case or outer spaces and it is tracked
// by this app, in this store and this country. The language is not compared: the first case asks
// with French in the US and still finds "Daily Notes". Failing that, the trimmed seed itself
// becomes the label.
TEST(IdeasConcept, TheLabelOfTheAppsPhraseOfTheSeedInTheStoreAndCountry) {
    auto db = QuorvelDatabase::inMemory();
    const Day since{2026, 1, 5};
    const testing::TrackedPair mine =
        testing::trackApp(*db, Market::make(Store::appStore, "us", "en"), "42", "Daily Notes", since);
    // The same phrase elsewhere: another country, and another app.
    const testing::TrackedPair french =
        testing::trackApp(*db, Market::make(Store::appStore, "fr", "fr"), "43", "Carnet", since);
    // Tracking hands back ids, while conceptFor takes the app's record, so the record is looked up
    // in the database. An unknown id throws, which fails the test at once instead of carrying on
    // with a wrong app.
    auto appWithID = [&](int64_t id) {
        for (const TrackedApp& app : db->apps())
            if (app.id == id)
                return app;
        throw std::logic_error("no such app");
    };
    // The table below holds pointers to these two records, so they must outlive the loop over it.
    const TrackedApp app = appWithID(mine.app);
    const TrackedApp other = appWithID(french.app);

    const struct {
        const char* what;
        std::string seed;
        Market market;
        const TrackedApp* app;
        std::string label;
    } cases[] = {
        {"same letters, any case, spaces around", "  daily NOTES ", Market::make(Store::appStore, "us", "fr"),
         &app, "Daily Notes"},
        {"tracked only in another country", "daily notes", Market::make(Store::appStore, "gb", "en"), &app,
         "daily notes"},
        {"tracked only in another store", "daily notes", Market::make(Store::iPad, "us", "en"), &app,
         "daily notes"},
        {"tracked only by another app", " daily notes", Market::make(Store::appStore, "us", "en"), &other,
         "daily notes"},
        {"another app's own phrase", "carnet", Market::make(Store::appStore, "fr", "fr"), &app, "carnet"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Ideas::conceptFor(c.seed, c.market, *c.app, *db), c.label);
    }
}

}  // namespace
}  // namespace quorvel
