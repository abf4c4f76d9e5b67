// The countries step's block: the proposals with their reasons, the notes of the storefront reading,
// the chosen countries as chips, the chooser of the others, the bulk actions, the plan's figures and
// the JSON the page draws.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Vocabulary/OnboardingCountries.h"
#include "QuorvelModels/Onboarding/OnboardingModel.h"
#include "QuorvelModels/Onboarding/OnboardingPresenter+CountriesStep.h"
#include "support/JSONKeys.h"
#include "support/TextCases.h"

using namespace quorvel;
using namespace quorvel::testing;
using quorvel::textcases::in;

namespace {

using Reading = OnboardingModel::ReadingCountries;
using Block = OnboardingPresenter::CountriesStep;

// The step's state: the chosen countries, the app's stores, the ratings found per country and the
// state of the reading; no region, so proposals come from the ratings and languages alone.
struct State {
    // The cases name only the fields they change, and designated initializers must follow the
    // order of declaration. Moving a field here breaks the cases that set it together with
    // another. The defaults give one chosen country, both stores and no proposal.
    std::vector<std::string> countries{"us"};
    std::vector<Store> stores{Store::appStore, Store::googlePlay};
    std::map<std::string, int64_t> reviews{};
    std::vector<std::string> languages{};
    Reading reading = Reading::idle();
};

// Writes the state straight into the model, with no app model behind it, so a case can combine
// values without going through the steps that normally lead to them.
std::shared_ptr<OnboardingModel> flowIn(const State& state) {
    auto flow = std::make_shared<OnboardingModel>(std::weak_ptr<AppModel>{}, std::nullopt);
    flow->countries = state.countries;
    flow->stores = state.stores;
    flow->countryReviews = state.reviews;
    flow->appLanguages = state.languages;
    flow->readingCountries = state.reading;
    // Comes last, since the plan is worked out from the countries and stores assigned above.
    // Called earlier, it would give the block figures for other values.
    flow->refreshPlan();
    return flow;
}

// Builds a new model for each call, so no case sees another's state. The presenter runs inside
// in(), because its texts are made in the language set there.
Block blockOf(const State& state, UILanguage language = UILanguage::en) {
    const std::shared_ptr<OnboardingModel> flow = flowIn(state);
    return in(language, [&] { return OnboardingPresenter::countriesStep(*flow); });
}

// The first n countries in the order of the full list. n must not exceed the size of that list, or
// the range would run past its end.
std::vector<std::string> first(size_t n) {
    const std::vector<std::string>& all = OnboardingCountries::all();
    return {all.begin(), all.begin() + static_cast<std::ptrdiff_t>(n)};
}

// Proposals are ordered by ratings and stay in the list once added. One is disabled only when its
// country is the sole one chosen, as taking it away would leave none. Placeholders show only while
// the reading runs and nothing is proposed yet.
TEST(OnboardingCountriesView, ProposalsAndTheirNotesFollowTheChoiceAndTheReading) {
    struct Case {
        const char* what;
        State state;
        std::vector<std::string> proposed;
        std::vector<bool> added, enabled;
        bool ghosts;
        // Depends on the proposals not added yet: none gives no button, one gives "Add It", two
        // give "Add All 2". With "fr" chosen and "fr" and "de" proposed, one is pending, hence
        // "Add It".
        std::optional<std::string> addSuggested;
        // True needs at least one proposal, all of them added, and a reading no longer under way.
        // While it runs, another proposal may still come, so the line would be premature.
        bool nothingToPropose;
    } cases[] = {
        {"reading under way, no proposal yet",
         State{.reading = Reading::reading(3)},
         {},
         {},
         {},
         true,
         std::nullopt,
         false},
        {"reading under way with a proposal",
         State{.reviews = {{"fr", 4}}, .reading = Reading::reading(3)},
         {"fr"},
         {false},
         {true},
         false,
         "Add It",
         false},
        {"reading ended, nothing found",
         State{.reading = Reading::finished()},
         {},
         {},
         {},
         false,
         std::nullopt,
         false},
        {"every proposal added, reading ended",
         State{.countries = {"us", "fr"}, .reviews = {{"fr", 12}, {"us", 3}}, .reading = Reading::finished()},
         {"fr", "us"},
         {true, true},
         {true, true},
         false,
         std::nullopt,
         true},
        {"every proposal added, reading still under way",
         State{.countries = {"us", "fr"}, .reviews = {{"fr", 12}}, .reading = Reading::reading(40)},
         {"fr"},
         {true},
         {true},
         false,
         std::nullopt,
         false},
        {"one country chosen: its proposal can't be taken away",
         State{.countries = {"fr"}, .reviews = {{"fr", 5}, {"de", 2}}},
         {"fr", "de"},
         {true, false},
         {false, true},
         false,
         "Add It",
         false},
        {"two pending",
         State{.reviews = {{"fr", 5}, {"de", 2}}, .reading = Reading::stopped()},
         {"fr", "de"},
         {false, false},
         {true, true},
         false,
         "Add All 2",
         false},
    };
    for (const Case& test : cases) {
        const Block block = blockOf(test.state);
        // The proposals are split into one list per property, so that a failure shows the whole
        // row expected beside the whole row found, and a wrong number of proposals fails without
        // any indexing.
        std::vector<std::string> proposed;
        std::vector<bool> added, enabled;
        for (const Block::Proposal& proposal : block.proposals) {
            proposed.push_back(proposal.country);
            added.push_back(proposal.added);
            enabled.push_back(proposal.enabled);
        }
        EXPECT_EQ(proposed, test.proposed) << test.what;
        EXPECT_EQ(added, test.added) << test.what;
        EXPECT_EQ(enabled, test.enabled) << test.what;
        EXPECT_EQ(block.ghosts, test.ghosts) << test.what;
        EXPECT_EQ(block.addSuggested, test.addSuggested) << test.what;
        // Only the presence is compared here; the sentence itself is checked with the whole block
        // in English.
        EXPECT_EQ(block.nothingToPropose.has_value(), test.nothingToPropose) << test.what;
        // Counts all proposals, added or not, and is filled even without any: the first case
        // expects "Show All 0".
        EXPECT_EQ(block.showAllProposals, "Show All " + std::to_string(test.proposed.size())) << test.what;
    }
}

TEST(OnboardingCountriesView, AtMostOneNoteOfTheReading) {
    // Taken from the list itself, so the expected "7 of ..." follows when a storefront is added or
    // removed.
    const std::string total = std::to_string(OnboardingCountries::all().size());
    struct Case {
        const char* what;
        Reading reading;
        // The three notes exclude each other: each state of the reading fills one of them or none.
        // The underscore keeps the expected text apart from the `reading` state above it.
        std::optional<std::string> reading_, stopped, playOnly;
    } cases[] = {
        {"idle", Reading::idle(), std::nullopt, std::nullopt, std::nullopt},
        {"done", Reading::finished(), std::nullopt, std::nullopt, std::nullopt},
        {"reading", Reading::reading(7), "Reading your app’s reviews country by country: 7 of " + total,
         std::nullopt, std::nullopt},
        {"stopped", Reading::stopped(), std::nullopt,
         "The App Store asked to slow down: the other countries aren’t read for now.", std::nullopt},
        {"Google Play only", Reading::playOnly(), std::nullopt, std::nullopt,
         "Google Play doesn’t say where an app has reviews: pick the countries where your customers are."},
    };
    for (const Case& test : cases) {
        const Block block = blockOf(State{.reading = test.reading});
        // An empty expectation demands that the note is absent, not merely blank, so each case
        // checks the two notes it doesn't expect as well as the one it does.
        EXPECT_EQ(block.reading, test.reading_) << test.what;
        EXPECT_EQ(block.stopped, test.stopped) << test.what;
        EXPECT_EQ(block.playOnly, test.playOnly) << test.what;
    }
}

// Every chosen country gets a chip, also past the eighth. "more" counts those beyond 8 and doesn't
// go below zero: 9 gives 1, 12 gives 4, while 1, 2 and 8 give 0. A chip can be removed as long as
// it isn't the last one.
TEST(OnboardingCountriesView, ChipsOfTheChosenCountries) {
    struct Case {
        size_t chosen;
        std::string more;
        bool removable;
    } cases[] = {
        {1, "+ 0 more", false}, {2, "+ 0 more", true},  {8, "+ 0 more", true},
        {9, "+ 1 more", true},  {12, "+ 4 more", true},
    };
    for (const Case& test : cases) {
        const Block block = blockOf(State{.countries = first(test.chosen)});
        // Must end the test on a mismatch, since the loop below indexes the chips up to the
        // expected count.
        ASSERT_EQ(block.chips.size(), test.chosen);
        for (size_t i = 0; i < test.chosen; ++i) {
            EXPECT_EQ(block.chips[i].country, first(test.chosen)[i]);
            EXPECT_EQ(block.chips[i].removable, test.removable) << test.chosen;
        }
        EXPECT_EQ(block.more, test.more) << test.chosen;
        EXPECT_EQ(block.countriesCount,
                  test.chosen == 1 ? "1 country" : std::to_string(test.chosen) + " countries");
        EXPECT_EQ(block.showAllCountries, "Show All " + std::to_string(test.chosen));
    }
    // The French text uses the same count: 9 chosen less 8 gives 1.
    EXPECT_EQ(blockOf(State{.countries = first(9)}, UILanguage::fr).more, "+ 1 autres");
}

// The note needs both "cn" among the chosen countries and Google Play among the stores. It doesn't
// depend on the App Store being measured: Google Play alone still gives it.
TEST(OnboardingCountriesView, ChinaWarnsOnlyWhenGooglePlayIsMeasured) {
    struct Case {
        const char* what;
        std::vector<std::string> countries;
        std::vector<Store> stores;
        bool china;
    } cases[] = {
        {"with Google Play", {"us", "cn"}, {Store::appStore, Store::googlePlay}, true},
        {"Google Play alone", {"cn"}, {Store::googlePlay}, true},
        {"App Store stores only", {"us", "cn"}, {Store::appStore, Store::iPad}, false},
        {"no China", {"us", "fr"}, {Store::googlePlay}, false},
    };
    for (const Case& test : cases) {
        const Block block = blockOf(State{.countries = test.countries, .stores = test.stores});
        EXPECT_EQ(block.china.has_value(), test.china) << test.what;
        // The text is read only where a note is expected, because an empty optional must not be
        // dereferenced.
        if (test.china) {
            EXPECT_EQ(*block.china, "Google Play has no store in mainland China: the App Store only.")
                << test.what;
        }
    }
}

// Keeping only the suggestions is offered when the whole list is chosen and at least one proposal
// exists. Without a proposal there would be nothing to keep, and with a partial choice the button
// stays away even though "fr" is proposed.
TEST(OnboardingCountriesView, EveryCountryChosen) {
    const std::vector<std::string>& all = OnboardingCountries::all();
    struct Case {
        const char* what;
        std::vector<std::string> countries;
        std::map<std::string, int64_t> reviews;
        bool keepSuggested;
    } cases[] = {
        {"all chosen, a proposal", all, {{"fr", 5}}, true},
        {"all chosen, no proposal", all, {}, false},
        {"not all chosen", {"us"}, {{"fr", 5}}, false},
    };
    for (const Case& test : cases) {
        const Block block = blockOf(State{.countries = test.countries, .reviews = test.reviews});
        EXPECT_EQ(block.keepSuggested.has_value(), test.keepSuggested) << test.what;
        // Chosen and not chosen countries together make up the full list: all chosen leaves 0, one
        // chosen leaves the size less 1.
        EXPECT_EQ(block.others.countries.size(), all.size() - test.countries.size()) << test.what;
        // The label gives the size of the whole list, not the number still to add, so it is the
        // same in all three cases.
        EXPECT_EQ(block.addAll, "Add All " + std::to_string(all.size()) + " Countries") << test.what;
    }
    const Block allChosen = blockOf(State{.countries = all, .reviews = {{"fr", 5}}});
    EXPECT_EQ(allChosen.keepSuggested, "Keep the Suggested Only");
    // An empty chooser still carries its prompt and its no-match line.
    EXPECT_FALSE(allChosen.others.finds);
    EXPECT_EQ(allChosen.others.find, "Find a country");
    EXPECT_FALSE(allChosen.others.none.empty());
}

TEST(OnboardingCountriesView, TheOthersAreTheCountriesNotChosen) {
    // A short rest keeps the storefront order; a long one is sorted by name.
    std::vector<std::string> allButTwo = OnboardingCountries::all();
    // Copied before the resize below, which destroys these two elements. The expected pair is
    // therefore the tail of the storefront list, in its order.
    const std::vector<std::string> rest(allButTwo.end() - 2, allButTwo.end());
    allButTwo.resize(allButTwo.size() - 2);
    const Block few = blockOf(State{.countries = allButTwo});
    // Stops the test unless there are exactly two, as both are read by index next.
    ASSERT_EQ(few.others.countries.size(), 2u);
    EXPECT_EQ(few.others.countries[0].code, rest[0]);
    EXPECT_EQ(few.others.countries[1].code, rest[1]);

    const Block many = blockOf(State{.countries = {"us", "fr"}});
    // A long rest gets the search field, unlike the empty chooser of the test above. The size two
    // below the full list, with neither "us" nor "fr" in it, shows that only the chosen ones were
    // left out.
    EXPECT_TRUE(many.others.finds);
    EXPECT_EQ(many.others.countries.size(), OnboardingCountries::all().size() - 2);
    for (const OnboardingPresenter::Country& country : many.others.countries) {
        EXPECT_NE(country.code, "us");
        EXPECT_NE(country.code, "fr");
    }
}

TEST(OnboardingCountriesView, TheAppsLanguages) {
    // No languages found means no phrase at all: the optional is empty, so the page has nothing to
    // draw.
    EXPECT_FALSE(blockOf(State{}).languages);
    EXPECT_EQ(blockOf(State{.languages = {"en", "fr"}}).languages, "your app is in English and French");
}

// The expected figures come to 3 searches a day for each country on each store that serves it. Two
// countries on two stores make 2 x 2 x 3 = 12, and 120 with 10 keywords. China counts for the App
// Store alone: 1 x 3 = 3, then 30. The duration doesn't go below "about a minute", even for 0
// searches.
TEST(OnboardingCountriesView, ThePlansFigures) {
    struct Case {
        const char* what;
        std::vector<std::string> countries;
        std::vector<Store> stores;
        std::string searches, withKeywords;
    } cases[] = {
        {"no store",
         {"us", "fr"},
         {},
         "0",
         "With 10 keywords: 0 searches a day, about a minute of searching, in the background."},
        {"two countries on two stores",
         {"us", "fr"},
         {Store::appStore, Store::googlePlay},
         "12",
         "With 10 keywords: 120 searches a day, about 2 minutes of searching, in the background."},
        {"China has no Google Play",
         {"cn"},
         {Store::appStore, Store::googlePlay},
         "3",
         "With 10 keywords: 30 searches a day, about a minute of searching, in the background."},
    };
    for (const Case& test : cases) {
        // Built by hand instead of through blockOf(), because the ticked keywords have to be set
        // between the making of the model and the making of the block.
        const std::shared_ptr<OnboardingModel> flow =
            flowIn(State{.countries = test.countries, .stores = test.stores});
        // The sentence counts 10 keywords whatever is ticked; the per-keyword figure does not depend on it.
        flow->ticked = std::vector<std::string>{"notes", "todo", "memo"};
        // flowIn() worked out its plan before the keywords were ticked. Without this second call
        // the block would be drawn from that earlier plan, and the three keywords would have no
        // chance to affect the figures.
        flow->refreshPlan();
        const Block block = in(UILanguage::en, [&] { return OnboardingPresenter::countriesStep(*flow); });
        EXPECT_EQ(block.searches, test.searches) << test.what;
        EXPECT_EQ(block.withKeywords, test.withKeywords) << test.what;
        EXPECT_EQ(block.perKeyword, "searches a day for each keyword") << test.what;
    }
}

// Both chosen countries are proposed and the reading has finished, so the block has the "nothing
// to propose" line and lacks the add button, the reading notes, the China note and the keep
// button. An optional field appearing by mistake makes the comparison fail.
TEST(OnboardingCountriesView, TheWholeBlockInEnglish) {
    const State state{.countries = {"us", "fr"},
                      .reviews = {{"fr", 1200}, {"us", 1}},
                      .languages = {"en", "fr"},
                      .reading = Reading::finished()};
    const std::shared_ptr<OnboardingModel> flow = flowIn(state);
    JSON json = in(UILanguage::en, [&] { return JSON(OnboardingPresenter::countriesStep(*flow)); });

    // Copied out before the erase below. The list of the other countries is long, so its size and
    // search flag are checked here and the rest of the block is compared literally.
    const JSON others = json["others"];
    EXPECT_EQ(others["countries"].size(), OnboardingCountries::all().size() - 2);
    EXPECT_EQ(others["finds"], true);
    json.erase("others");
    // The two lists differ in order on purpose: proposals go by ratings, with "fr" and its 1,200
    // first, while chips keep the order of choice, "us" first. The reasons cover both the plural
    // with a thousands separator and the singular "1 review". The 175 is written out, so a change
    // to the country list needs a change here.
    EXPECT_EQ(json, JSON::parse(R"({
        "heading": {"eyebrow": "Step 3 of 6", "title": "Your Countries",
            "lead": "The App Store and Google Play rank your app country by country. Pick where your customers search: each of your keywords is measured in each country.",
            "leadWidth": 720},
        "suggested": "Suggested for Your App",
        "languages": "your app is in English and French",
        "showAllProposals": "Show All 2",
        "showLess": "Show Less",
        "proposals": [
            {"country": "fr", "flag": "🇫🇷", "name": "France", "reasons": "1,200 reviews of your app · in French",
             "added": true, "enabled": true},
            {"country": "us", "flag": "🇺🇸", "name": "United States", "reasons": "1 review of your app · in English",
             "added": true, "enabled": true}],
        "add": "Add",
        "added": "Added",
        "ghosts": false,
        "nothingToPropose": "Every country proposed is added.",
        "measuredIn": "Measured In",
        "countriesCount": "2 countries",
        "showAllCountries": "Show All 2",
        "chips": [
            {"country": "us", "flag": "🇺🇸", "name": "United States", "removable": true,
             "removeHelp": "Remove United States"},
            {"country": "fr", "flag": "🇫🇷", "name": "France", "removable": true, "removeHelp": "Remove France"}],
        "more": "+ 0 more",
        "addCountry": "Add a Country",
        "addAll": "Add All 175 Countries",
        "searches": "12",
        "perKeyword": "searches a day for each keyword",
        "withKeywords": "With 10 keywords: 120 searches a day, about 2 minutes of searching, in the background.",
        "glyphs": {"plus": 58324, "check": 57730, "checkCircle": 57732, "pauseCircle": 58272, "info": 58062,
                   "x": 58614, "globe": 57996, "back": 57400, "clock": 57754}
    })"));

    // The same state in another language. Chips keep the order of choice there too, so index 1 is
    // France.
    const Block french = blockOf(state, UILanguage::fr);
    EXPECT_EQ(french.heading.eyebrow, "Étape 3 sur 6");
    EXPECT_EQ(french.heading.title, "Tes pays");
    EXPECT_EQ(french.chips[1].removeHelp, "Retirer France");
}

// Two states together bring out the optional fields, apart from the Google Play only note. Each
// list is compared in order, so moving, adding or renaming a field of the block fails here.
TEST(OnboardingCountriesView, KeysInFieldOrder) {
    // Under way with pending proposals, China on Google Play.
    const JSON reading = in(UILanguage::en, [] {
        // "cn" with the default stores gives the China note, "fr" is proposed but not chosen and
        // so gives the add button, and the running reading gives its progress line. Nothing is
        // left over for the keep button or the "nothing to propose" line.
        return JSON(blockOf(State{.countries = {"cn"},
                                  .reviews = {{"fr", 3}},
                                  .languages = {"fr"},
                                  .reading = Reading::reading(2)}));
    });
    EXPECT_EQ(keysOf(reading), (std::vector<std::string>{
                                   "heading",        "suggested",        "languages",    "showAllProposals",
                                   "showLess",       "addSuggested",     "proposals",    "add",
                                   "added",          "ghosts",           "reading",      "measuredIn",
                                   "countriesCount", "showAllCountries", "chips",        "more",
                                   "china",          "addCountry",       "others",       "addAll",
                                   "searches",       "perKeyword",       "withKeywords", "glyphs"}));
    // Index 0 exists because the state above has a rating for "fr", which makes one proposal. The
    // single chosen country provides the chip read next.
    EXPECT_EQ(keysOf(reading["proposals"][0]),
              (std::vector<std::string>{"country", "flag", "name", "reasons", "added", "enabled"}));
    EXPECT_EQ(keysOf(reading["chips"][0]),
              (std::vector<std::string>{"country", "flag", "name", "removable", "removeHelp"}));
    EXPECT_EQ(keysOf(reading["glyphs"]),
              (std::vector<std::string>{"plus", "check", "checkCircle", "pauseCircle", "info", "x", "globe",
                                        "back", "clock"}));

    // Everything chosen, the reading stopped: the other optional fields, and no null anywhere.
    const JSON stopped = in(UILanguage::en, [] {
        // The full list includes "cn", so the China note appears again. With every country chosen,
        // "fr" counts as added, which gives both the keep button and the "nothing to propose"
        // line. No languages are set, so that key is missing.
        return JSON(blockOf(State{
            .countries = OnboardingCountries::all(), .reviews = {{"fr", 3}}, .reading = Reading::stopped()}));
    });
    EXPECT_EQ(keysOf(stopped),
              (std::vector<std::string>{
                  "heading",    "suggested",      "showAllProposals", "showLess",      "proposals",
                  "add",        "added",          "ghosts",           "stopped",       "nothingToPropose",
                  "measuredIn", "countriesCount", "showAllCountries", "chips",         "more",
                  "china",      "addCountry",     "others",           "keepSuggested", "addAll",
                  "searches",   "perKeyword",     "withKeywords",     "glyphs"}));
    // Optional fields without a value must be left out of the JSON, not written as null. The
    // search covers the whole text, nested objects included, so it also catches a null that the
    // list of top-level keys can't show.
    EXPECT_EQ(writeJSON(stopped).find("null"), std::string::npos);
}

}  // namespace
