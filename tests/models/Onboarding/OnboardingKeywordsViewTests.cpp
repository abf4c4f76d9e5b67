// The block the page draws for the first-run keywords step: the candidate chips with their ticks and
// checks, the suggestion groups and status, the tick counter, the plan's figures and market tags, and
// the JSON of each record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuorvelCore/Vocabulary/OnboardingCountries.h"
#include "QuorvelModels/Onboarding/OnboardingPresenter+KeywordsStep.h"
#include "models/Onboarding/OnboardingRig.h"
#include "models/Onboarding/StepViewJSON.h"

namespace OP = quorvel::OnboardingPresenter;

namespace OnboardingKeywordsViewTests {

using namespace quorvel;
using namespace quorvel::testing;

using Step = OP::KeywordsStep;
using Suggesting = OnboardingModel::Suggesting;
using Source = KeywordCandidate::Source;

KeywordCandidate named(const std::string& text) {
    return {text, Source::name()};
}
// The prefix is what was typed when the store suggested the text; it decides the group of the chip
// and is quoted in its help.
KeywordCandidate suggestion(const std::string& text, const std::string& prefix) {
    return {text, Source::suggested(prefix)};
}

// Keeps the order of the chips, so comparing the result checks both membership and order.
std::vector<std::string> chipIDs(const std::vector<Step::Chip>& chips) {
    std::vector<std::string> ids;
    for (const Step::Chip& chip : chips)
        ids.push_back(chip.id);
    return ids;
}

class KeywordsView : public ::testing::Test {
  protected:
    OnboardingRig rig;
    // Refers into the rig, so it must stay declared after it: members are initialised in the order
    // of their declaration.
    OnboardingModel& flow = rig.flow();

    // Rebuilt from the flow at each call. A block kept in a variable doesn't follow later changes
    // to the flow, which lets tests compare two states.
    Step block() { return OP::keywordsStep(flow); }
    JSON json() { return jsonOf(block()); }
};

TEST_F(KeywordsView, NothingGatheredYet) {
    const JSON shown = json();
    EXPECT_EQ(shown["canChoose"], false);
    // Lists stay in the JSON as empty arrays, whereas the optional texts below lose their key
    // altogether.
    EXPECT_EQ(shown["listing"], JSON::array());
    EXPECT_EQ(shown["groups"], JSON::array());
    for (const char* key : {"chosenForYou", "fromListing", "checksLegend", "noListing", "asking", "silent",
                            "noSuggestion", "suggestedBy"})
        EXPECT_FALSE(shown.contains(key)) << key;
    EXPECT_EQ(shown["ticked"], "0 of 10 ticked");
    EXPECT_EQ(shown["full"], false);

    // The place of an earlier run stays named.
    flow.suggestionPlace = *OnboardingCountries::market("fr", Store::appStore);
    EXPECT_EQ(json()["suggestedBy"], "suggested by the App Store (France)");
}

TEST_F(KeywordsView, NoListingCandidateButSuggestionsAsked) {
    flow.suggesting = Suggesting::answered;
    flow.suggested = {suggestion("notes app", "notes")};
    const Step shown = block();
    EXPECT_EQ(shown.noListing, "Your app’s name and subtitle gave no keyword: tick what the store suggests.");
    EXPECT_FALSE(shown.fromListing);
    // One suggestion is enough to allow choosing, even when the listing gave nothing.
    EXPECT_TRUE(shown.canChoose);
    EXPECT_FALSE(shown.noSuggestion);

    // The two listing texts exclude each other: the first candidate removes the excuse and brings
    // the heading.
    flow.listing = {named("notes")};
    EXPECT_FALSE(block().noListing);
    EXPECT_EQ(block().fromListing, "From Your Listing");
}

// Answered appears twice in the table: the outcome depends on whether anything came back, and an
// answer with suggestions needs no status line.
TEST_F(KeywordsView, TheSuggestionStatusShowsAtMostOneLine) {
    struct Case {
        Suggesting suggesting;
        bool anySuggested;
        std::vector<std::string> present;
    };
    const std::vector<Case> cases = {
        {Suggesting::idle, false, {}},
        {Suggesting::asking, false, {"asking"}},
        {Suggesting::answered, false, {"noSuggestion"}},
        {Suggesting::answered, true, {}},
        {Suggesting::silent, false, {"silent"}},
    };
    for (const Case& c : cases) {
        flow.suggesting = c.suggesting;
        // Set in each round, empty or not, so that a suggestion from the row before can't hide the
        // noSuggestion line.
        flow.suggested = c.anySuggested ? std::vector<KeywordCandidate>{suggestion("notes app", "notes")}
                                        : std::vector<KeywordCandidate>{};
        const JSON shown = json();
        // Collects the keys found in the same order as the table's, so a single comparison catches
        // a wrong line and a second one alike.
        std::vector<std::string> present;
        for (const char* key : {"asking", "silent", "noSuggestion"}) {
            if (shown.contains(key))
                present.push_back(key);
        }
        EXPECT_EQ(present, c.present) << static_cast<int>(c.suggesting) << " " << c.anySuggested;
    }
    flow.suggesting = Suggesting::asking;
    EXPECT_EQ(block().asking, "The store is answering…");
    flow.suggesting = Suggesting::silent;
    EXPECT_EQ(block().silent,
              "The store didn’t answer, and Keldra doesn’t make up suggestions. Your listing’s "
              "words are enough to start.");
    // This text needs both conditions, an answer and an empty list; a silent store has its own
    // line.
    flow.suggesting = Suggesting::answered;
    flow.suggested = {};
    EXPECT_EQ(block().noSuggestion, "The store suggests nothing more for these words.");
}

TEST_F(KeywordsView, TenTickedIsFullAndTheCapNoteIsAlwaysSent) {
    std::vector<KeywordCandidate> listed;
    std::vector<std::string> keys;
    for (int i = 1; i <= 10; ++i) {
        listed.push_back(named("word" + std::to_string(i)));
        keys.push_back("word" + std::to_string(i));
    }
    flow.listing = listed;
    // Stops one short of the limit: word1 to word9 are ticked and word10 is listed but not ticked,
    // so full must still be false.
    flow.ticked = std::vector<std::string>(keys.begin(), keys.begin() + 9);
    const Step nine = block();
    EXPECT_FALSE(nine.full);
    EXPECT_EQ(nine.ticked, "9 of 10 ticked");
    EXPECT_EQ(nine.cap, "10 to start: add more any time in Keywords.");

    flow.ticked = keys;
    const Step ten = block();
    EXPECT_TRUE(ten.full);
    EXPECT_EQ(ten.ticked, "10 of 10 ticked");
    // The cap note is the same text below the limit and at it; reaching ten changes full and the
    // counter, not the note.
    EXPECT_EQ(ten.cap, nine.cap);
}

TEST_F(KeywordsView, ATickedKeyWithoutItsCandidateCountsButShowsNoChip) {
    std::vector<std::string> keys;
    for (int i = 1; i <= 9; ++i)
        keys.push_back("word" + std::to_string(i));
    // Nine words and this one make ten ticked keys, while the listing below holds a candidate for
    // word1 alone.
    keys.push_back("gone");
    flow.listing = {named("word1")};
    flow.ticked = keys;
    const Step shown = block();
    // The counter and full go by the ticked keys, the chips by the candidates. A key that has lost
    // its candidate therefore still takes up one of the ten places.
    EXPECT_EQ(shown.ticked, "10 of 10 ticked");
    EXPECT_TRUE(shown.full);
    EXPECT_EQ(chipIDs(shown.listing), (std::vector<std::string>{"word1"}));
    EXPECT_TRUE(shown.listing[0].ticked);
}

TEST_F(KeywordsView, SuggestionsAreGroupedByTheirPrefixInTheOrderOfTheFirst) {
    flow.listing = {named("notes")};
    // "notes widget" comes after "Notes Daily" yet joins the first group, because its prefix has
    // been seen before. "stray" has a name as its source and so no prefix, and ends up in no
    // group.
    flow.suggested = {suggestion("notes app", "notes"), suggestion("Notes Daily", "notes daily"),
                      suggestion("notes widget", "notes"), named("stray")};
    // Ticks are held as candidate ids, in lower case, so this one matches "Notes Daily".
    flow.ticked = {"notes daily"};
    const Step shown = block();
    ASSERT_EQ(shown.groups.size(), 2u);
    EXPECT_EQ(shown.groups[0].prefix, "“notes”");
    EXPECT_EQ(chipIDs(shown.groups[0].chips), (std::vector<std::string>{"notes app", "notes widget"}));
    EXPECT_EQ(shown.groups[1].prefix, "“notes daily”");
    // Read with at(), which throws on an empty group and so fails the test instead of reading past
    // the end.
    const Step::Chip& daily = shown.groups[1].chips.at(0);
    EXPECT_EQ(daily.id, "notes daily");
    EXPECT_EQ(daily.text, "Notes Daily");
    EXPECT_TRUE(daily.ticked);
    EXPECT_EQ(daily.help, "Shown as people type “notes daily”");
    // No checks were set, so there is no place or difficulty to put beside the chip.
    EXPECT_FALSE(daily.detail);
}

TEST_F(KeywordsView, AChipTellsWhereItComesFromAndWhatItsCheckFound) {
    // The rows below expect these figures to come out as a difficulty of 40 out of 100.
    const Competition hundred{100, 10, Competition::Level::medium};
    struct Case {
        std::string what;
        KeywordCandidate candidate;
        std::optional<Ideas::Checked> checked;
        std::string help;
        std::optional<std::string> detail;
    };
    // Place and difficulty are independent parts. Measured at 3 with a known competition gives
    // "3rd · 40/100"; not ranked in 250 with none known gives "250+" alone; a corrected search has
    // no place to tell but keeps "40/100". An unavailable check adds nothing to help or detail,
    // just as if it hadn't been made.
    const std::vector<Case> cases = {
        {"name, not checked", named("notes"), std::nullopt, "in your app’s name", std::nullopt},
        {"subtitle, unavailable",
         {"daily journal", Source::subtitle()},
         Ideas::Checked::unavailable(),
         "in your subtitle",
         std::nullopt},
        {"ranked with its difficulty", named("notes"),
         Ideas::Checked::of(ObservationStatus::measured(3), hundred),
         "in your app’s name Today, your app is 3rd in this search. Difficulty 40/100.", "3rd · 40/100"},
        {"not ranked, competition unknown", suggestion("notes app", "notes"),
         Ideas::Checked::of(ObservationStatus::notRanked(250), std::nullopt),
         "Shown as people type “notes” Today, your app isn’t in the first 250 results of this search.",
         "250+"},
        {"another status, competition known", named("notes"),
         Ideas::Checked::of(ObservationStatus::corrected("note"), hundred),
         "in your app’s name Difficulty 40/100.", "40/100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::map<std::string, Ideas::Checked> checks;
        // Filed under the candidate's id, the key by which the chip finds its check.
        if (c.checked)
            checks.emplace(c.candidate.id(), *c.checked);
        // Replaces the whole map, even with an empty one: several rows share the id "notes" and
        // would otherwise see each other's check.
        flow.checks = checks;
        // Called directly, so the candidate needn't be in the listing or among the suggestions.
        const Step::Chip chip = OP::chip(c.candidate, flow);
        EXPECT_EQ(chip.help, c.help);
        EXPECT_EQ(chip.detail, c.detail);
        EXPECT_EQ(chip.id, c.candidate.id());
        EXPECT_FALSE(chip.ticked);
    }
}

TEST_F(KeywordsView, TheChipIDIsTheComposedLowerCasedText) {
    // "E" with a combining acute accent composes to "é".
    const KeywordCandidate decomposed = suggestion("Cafe\u0301 Notes", "cafe");
    // The tick is stored in the composed form, as the id is. If the id kept the accent as a
    // separate character, the two would look alike on screen and not match.
    flow.ticked = {"caf\u00e9 notes"};
    const Step::Chip chip = OP::chip(decomposed, flow);
    EXPECT_EQ(chip.id, "caf\u00e9 notes");
    // The text shown keeps its capitals and its decomposed accent; composing and lower-casing are
    // for the id alone.
    EXPECT_EQ(chip.text, "Cafe\u0301 Notes");
    EXPECT_TRUE(chip.ticked);
}

TEST_F(KeywordsView, TheFlagsOfTheChosenForYouListingAndChecks) {
    flow.listing = {named("notes")};
    flow.chosenForYou = true;
    // Even a check that came back unavailable brings the legend, though the chip itself shows no
    // detail for it.
    flow.checks = {{"notes", Ideas::Checked::unavailable()}};
    const Step shown = block();
    EXPECT_EQ(shown.chosenForYou, "Chosen for you: untick any of them, or tick others.");
    EXPECT_EQ(shown.checksLegend, "beside each: your place today · difficulty out of 100");
    EXPECT_TRUE(shown.canChoose);
}

TEST_F(KeywordsView, ThePlanFiguresOfTenKeywordsInThreeCountriesOfTwoStores) {
    // 10 keywords × 3 countries × 2 stores × 3 times a day gives the 180 searches expected below.
    flow.plan = OnboardingPlan{10, {"us", "fr", "de"}, {Store::appStore, Store::googlePlay}};
    const Step shown = block();
    EXPECT_EQ(shown.everyDay, "Every Day");
    EXPECT_EQ(shown.searches, "180");
    EXPECT_EQ(shown.perDay, "searches a day");
    EXPECT_EQ(shown.searchingTime, "about 2 minutes of searching, in the background");
    EXPECT_EQ(shown.eachSearched, "10 keywords, each searched 3 times a day on:");
    // One tag for each pair of store and country: 2 × 3 = 6.
    ASSERT_EQ(shown.tags.size(), 6u);
    // The first and last tags pin the order of the stores and of the countries, but not which of
    // the two varies faster: both nestings start at ios:us and end at android:de.
    EXPECT_EQ(shown.tags[0], (Step::Tag{"ios:us", "🇺🇸", "App Store", "the App Store (United States)"}));
    EXPECT_EQ(shown.tags[5], (Step::Tag{"android:de", "🇩🇪", "Google Play", "Google Play (Germany)"}));
    EXPECT_EQ(shown.more, "+ 0 more");
    // Six markets make six searches on the app's own name, and the three App Store ones add a
    // comparison with the website: 6 + 3 = 9.
    EXPECT_EQ(shown.checks, "Plus 9 checks a day that the stores answer right.");
    EXPECT_EQ(
        shown.checksHelp,
        "In each country, on each store, your app is searched on its own name: it must come up in the top 3. "
        "On the App Store, the app’s order is also compared with Apple’s website.");
}

TEST_F(KeywordsView, EveryMarketIsTaggedAndThoseBeyondEightAreCounted) {
    const std::vector<std::string> nine = {"us", "fr", "de", "gb", "it", "es", "br", "jp", "ca"};
    flow.plan = OnboardingPlan{1, nine, {Store::appStore}};
    const Step all = block();
    // The ninth tag is sent like the others; the eight is a limit for the count in more, not for
    // the list.
    EXPECT_EQ(all.tags.size(), 9u);
    // Nine markets less eight gives 1.
    EXPECT_EQ(all.more, "+ 1 more");

    flow.plan =
        OnboardingPlan{1, std::vector<std::string>(nine.begin(), nine.begin() + 8), {Store::appStore}};
    const Step eight = block();
    EXPECT_EQ(eight.tags.size(), 8u);
    // At or below eight the text reads zero and isn't left out, as it is a plain field and not an
    // optional one.
    EXPECT_EQ(eight.more, "+ 0 more");
}

TEST_F(KeywordsView, APlanWithoutKeywordsHasNoSearchingTime) {
    flow.plan = OnboardingPlan{0, {"us"}, {Store::appStore}};
    const Step shown = block();
    EXPECT_EQ(shown.searches, "0");
    // With nothing to search there is no duration to tell, so the field is empty and its key is
    // missing from the JSON, while the count of searches stays as "0".
    EXPECT_FALSE(shown.searchingTime);
    EXPECT_FALSE(json().contains("searchingTime"));
    EXPECT_EQ(shown.eachSearched, "0 keywords, each searched 3 times a day on:");
}

TEST_F(KeywordsView, TickedCompetitorsShareTheChecks) {
    flow.plan = OnboardingPlan{1, {"us"}, {Store::googlePlay}};
    // One country on Google Play gives a single check, which also tries the singular of both
    // "check" and "store".
    EXPECT_EQ(block().checks, "Plus 1 check a day that the store answers right.");
    // Competitors add a sentence and leave the figure at 1.
    flow.hasCompetitors = true;
    EXPECT_EQ(
        block().checks,
        "Plus 1 check a day that the store answers right. Competitors share these searches: none more.");
}

TEST_F(KeywordsView, WithoutAnIPhoneMarketTheChecksHelpIsShort) {
    const std::string shortHelp =
        "In each country, your app is searched on its own name: it must come up in the top 3.";
    // iPad and Mac are Apple stores too, yet they don't bring the sentence about the website: that
    // goes with Store::appStore.
    flow.plan = OnboardingPlan{1, {"us"}, {Store::iPad, Store::mac, Store::googlePlay}};
    const Step shown = block();
    EXPECT_EQ(shown.checksHelp, shortHelp);
    EXPECT_EQ(shown.tags.at(0).store, "App Store · iPad");
    EXPECT_EQ(shown.tags.at(1).store, "Mac App Store");
    // A plan without stores has no iPhone market either and falls back to the same short text.
    flow.plan = OnboardingPlan{1, {"us"}, {}};
    EXPECT_EQ(block().checksHelp, shortHelp);
}

TEST_F(KeywordsView, TheHeadingAndFixedTextsInEnglish) {
    const JSON shown = json();
    // Parsed before it is compared, so the line breaks between the fields of the literal don't
    // matter; one inside a string would.
    EXPECT_EQ(shown["heading"], JSON::parse(R"({"eyebrow":"Step 4 of 6","title":"Your Keywords",
        "lead":"The words people type to find an app like yours. Keldra proposes them from your listing and from what the store shows as people type: keep the ones that describe your app.",
        "leadWidth":720})"));
    EXPECT_EQ(shown["keywords"], "Keywords");
    EXPECT_EQ(shown["keywordHelp"],
              "A keyword is a word, or a few, that people type in the store’s search. Your rank "
              "on each one decides who finds your app.");
    EXPECT_EQ(shown["chooseForMe"], "Choose for Me");
    EXPECT_EQ(
        shown["chooseForMeHelp"],
        "Ticks up to 10: your listing’s own phrases first, then what people type that stays close to them. "
        "Your app’s name is left out: it’s searched every day already.");
    EXPECT_EQ(shown["asPeopleType"], "What People See as They Type");
    EXPECT_EQ(shown["glyphs"], JSON::parse(R"({"sparkle":59042,"question":58344,"listMagnifyingGlass":60384,
        "wifiX":58612,"clock":57754,"check":57730})"));
}

TEST_F(KeywordsView, TheJSONKeysOfEveryRecordFollowItsFields) {
    using Keys = std::vector<std::string>;
    const Step::Chip chip{"a", "A", true, "h", "d"};
    // Fills in all the optional fields at once, even asking, silent and noSuggestion, which the
    // flow doesn't produce together. Only the writing of the record is on trial here, not how it
    // is made.
    Step all;
    all.chosenForYou = "c";
    all.fromListing = "f";
    all.checksLegend = "l";
    all.listing = {chip};
    all.noListing = "n";
    all.suggestedBy = "s";
    all.groups = {Step::Group{"“a”", {chip}}};
    all.asking = "a";
    all.silent = "s";
    all.noSuggestion = "n";
    all.searchingTime = "t";
    all.tags = {Step::Tag{"ios:us", "f", "s", "h"}};

    EXPECT_EQ(keysOf(jsonOf(chip)), (Keys{"id", "text", "ticked", "help", "detail"}));
    // Without a detail the chip loses that key and keeps the order of the rest.
    EXPECT_EQ(keysOf(jsonOf(Step::Chip{"a", "A", false, "h", std::nullopt})),
              (Keys{"id", "text", "ticked", "help"}));
    EXPECT_EQ(keysOf(jsonOf(all.groups[0])), (Keys{"prefix", "chips"}));
    EXPECT_EQ(keysOf(jsonOf(all.tags[0])), (Keys{"key", "flag", "store", "help"}));
    EXPECT_EQ(keysOf(jsonOf(Step::Glyphs{})),
              (Keys{"sparkle", "question", "listMagnifyingGlass", "wifiX", "clock", "check"}));
    // The full set of 30 keys in the order they are written. A new field of the step has to be
    // added here at its place and, if it is optional, in the filter below too.
    const Keys every = {
        "heading",      "keywords",     "keywordHelp", "ticked",       "chooseForMe", "chooseForMeHelp",
        "canChoose",    "chosenForYou", "fromListing", "checksLegend", "listing",     "noListing",
        "asPeopleType", "suggestedBy",  "groups",      "asking",       "silent",      "noSuggestion",
        "cap",          "full",         "everyDay",    "searches",     "perDay",      "searchingTime",
        "eachSearched", "tags",         "more",        "checks",       "checksHelp",  "glyphs"};
    EXPECT_EQ(keysOf(jsonOf(all)), every);
    // Filtered out of the full list, so the order carries over: 30 keys less the 9 optional ones
    // leave 21.
    Keys required;
    for (const std::string& key : every) {
        if (key != "chosenForYou" && key != "fromListing" && key != "checksLegend" && key != "noListing" &&
            key != "suggestedBy" && key != "asking" && key != "silent" && key != "noSuggestion" &&
            key != "searchingTime")
            required.push_back(key);
    }
    // A step with nothing filled in still writes its empty lists and texts; only the optional keys
    // go.
    EXPECT_EQ(keysOf(jsonOf(Step{})), required);
}

}  // namespace OnboardingKeywordsViewTests
