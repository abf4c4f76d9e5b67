// The day's things to watch: their order, ids, texts, the phrases they open and the emphasised runs.
#include <gtest/gtest.h>

#include "QuorvelCore/ReadModels/TodayModel.h"
#include "QuorvelCore/Records/Alerts/Alert.h"
#include "QuorvelCore/Strings/RivalChanges.h"
#include "QuorvelCore/Strings/Today.h"
#include "QuorvelModels/Shared/AttentionItems.h"

using namespace quorvel;
using ItemRun = AttentionItem::Run;

namespace {

// The fixed date the alerts are placed against. The day() model carries it too, so an alert dated
// today counts as new and one from today.adding(-3) does not, whatever the real date is.
const Day today{2025, 3, 20};

// An empty id stands for an alert that has not been saved. Fields not passed here keep the
// defaults of Alert.
Alert alert(std::optional<int64_t> id, AlertKind kind, Day day, std::string message,
            std::string subject = "") {
    Alert value;
    value.id = id;
    value.kind = kind;
    value.day = day;
    value.message = std::move(message);
    value.subject = std::move(subject);
    return value;
}

// Reduces the items to their ids in the order given, so a whole ordering can be compared in one
// expectation.
std::vector<std::string> ids(const std::vector<AttentionItem>& items) {
    std::vector<std::string> result;
    for (const AttentionItem& item : items)
        result.push_back(item.id);
    return result;
}

// Sets just the app and the date. The alerts, overtakes, corrections and failure count stay at
// their defaults, which give no items, so a test sees items from what it adds itself.
TodayModel day() {
    TodayModel model;
    model.app = TrackedApp{7, Store::appStore, "123", "Tide", true, std::nullopt};
    model.day = today;
    return model;
}

}  // namespace

// The second argument is the lookup from a keyword and country to a phrase id. Passing {} gives no
// lookup.
TEST(AttentionItems, AnEmptyDayHasNothingToWatch) {
    EXPECT_TRUE(AttentionItems::items(day(), {}).empty());
}

// The daysMissing alert leads although it is six days old. Today's alerts 11, 13 and the unsaved
// one follow in their input order, then the older 12, then the overtakes and last the failures.
// The unsaved alert has no id to build on, so its name takes its place in the input, counted from
// zero: it is fifth in model.alerts, hence alert4, although it ends up fourth in the result.
TEST(AttentionItems, UrgentAlertsComeFirstThenTodaysThenTheirOrder) {
    TodayModel model = day();
    model.alerts = {alert(11, AlertKind::bigMove, today, "moved"),
                    alert(12, AlertKind::bigMove, today.adding(-3), "old move"),
                    alert(13, AlertKind::bigMove, today, "moved again"),
                    alert(14, AlertKind::daysMissing, today.adding(-6), "days missing"),
                    alert(std::nullopt, AlertKind::bigMove, today, "unsaved")};
    // The two numbers decide the detail. Foo has 3 and no second number, which gives the absent
    // wording; Bar has 9 against 12, which gives placesAhead(3).
    model.overtakes = {Overtake{"Foo", "tide", "fr", 3, std::nullopt, std::nullopt},
                       Overtake{"Bar", "surf", "us", 9, 12, std::nullopt},
                       Overtake{"Baz", "wave", "us", 2, 4, std::nullopt}};
    model.failedYesterday = 3;
    // Knows one pair, tide in fr, so the first overtake opens phrase 5 and the second, surf in us,
    // has no phrase to open.
    const auto items =
        AttentionItems::items(model, [](const std::string& keyword, const std::string& country) {
            return keyword == "tide" && country == "fr" ? std::optional<int64_t>(5) : std::nullopt;
        });
    EXPECT_EQ(ids(items), (std::vector<std::string>{"alert14", "alert11", "alert13", "alert4", "alert12",
                                                    "overtake0", "overtake1", "overtake2", "failed"}));
    EXPECT_TRUE(items[1].isNew);
    EXPECT_FALSE(items[0].isNew);
    EXPECT_EQ(items[0].glyph, Ph::warningOctagon);
    EXPECT_EQ(items[0].hue, Hue::amber);
    EXPECT_EQ(items[1].hue, Hue::loss);
    EXPECT_EQ(items[5].phraseID, 5);
    EXPECT_EQ(items[5].detail, Strings::Today::aheadWhileAbsent());
    EXPECT_FALSE(items[6].phraseID);
    EXPECT_EQ(items[6].detail, Strings::Today::placesAhead(3));
    EXPECT_EQ(items[8].title, "3 measurements failed yesterday");
}

// The model holds no change details for the alert, so the title is the alert's own message. The
// name to emphasise is then found inside that text: it lies after the middle dot and before the
// closing words, leaving "Shop" and the separator plain.
TEST(AttentionItems, CompetitorChangeWithoutItsChangesEmphasisesTheName) {
    TodayModel model = day();
    model.alerts = {
        alert(1, AlertKind::competitorChanged, today, "Shop \u00B7 Foo changed its listing", "rival:9")};
    const auto items = AttentionItems::items(model, {});
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].title, "Shop \u00B7 Foo changed its listing");
    EXPECT_EQ(items[0].detail, Strings::RivalChanges::alertDetail());
    EXPECT_EQ(items[0].runs, (std::vector<ItemRun>{
                                 {"Shop \u00B7 ", false}, {"Foo", true}, {" changed its listing", false}}));
    EXPECT_EQ(items[0].glyph, Ph::pencilSimpleLine);
}

// The lookup is asked with a country of the correction, so an empty country list leaves the item
// without a phrase. The last field picks the ending of the detail: true gives sinceYesterday,
// false gives newToday. The codes are shown in upper case, joined by a middle dot.
TEST(AttentionItems, CorrectionOpensItsFirstCountryAndNoneWithout) {
    TodayModel model = day();
    model.corrections = {Correction{"calender", "calendar", {"fr", "us"}, true},
                         Correction{"x", "y", {}, false}};
    const auto items = AttentionItems::items(model, [](const std::string&, const std::string& country) {
        return country == "fr" ? std::optional<int64_t>(8) : std::nullopt;
    });
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].id, "correction0");
    EXPECT_EQ(items[0].phraseID, 8);
    EXPECT_EQ(items[0].detail,
              Strings::Today::correctionDetail("FR \u00B7 US") + Strings::Today::sinceYesterday());
    EXPECT_FALSE(items[1].phraseID);
    EXPECT_EQ(items[1].detail, Strings::Today::correctionDetail("") + Strings::Today::newToday());
}

// Quotation marks around a closed quote are dropped and the words inside emphasised; guillemets
// lose their inner spaces as well. An opening mark with no closing one stays as plain text, and
// names after it are still found. Names match by exact case, an empty name is ignored, and an
// empty text gives no runs. Where two names start at the same place, Foo, listed before Foobar, is
// taken and "bar" is left plain.
TEST(AttentionItems, EmphasisedRunsFollowNamesAndQuotationMarks) {
    struct Case {
        std::string text;
        std::vector<std::string> names;
        std::vector<ItemRun> runs;
    } cases[] = {
        {"Foo is 3rd for \u201Cphoto editor\u201D (US)",
         {"Foo"},
         {{"Foo", true}, {" is 3rd for ", false}, {"photo editor", true}, {" (US)", false}}},
        {"\u00AB mot \u00BB ici", {}, {{"mot", true}, {" ici", false}}},
        {"a \u201Copen Foo", {"Foo"}, {{"a \u201Copen ", false}, {"Foo", true}}},
        {"foo and Foo", {"Foo", ""}, {{"foo and ", false}, {"Foo", true}}},
        {"", {"Foo"}, {}},
        {"Foobar", {"Foo", "Foobar"}, {{"Foo", true}, {"bar", false}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AttentionItems::emphasised(c.text, c.names), c.runs) << c.text;
}

TEST(AttentionItems, FailureItemTakesTheSingularForOne) {
    TodayModel model = day();
    model.failedYesterday = 1;
    const auto items = AttentionItems::items(model, {});
    // Stops the test here on a wrong size, since the next lines index into the vector.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].title, "1 measurement failed yesterday");
    EXPECT_EQ(items[0].detail, Strings::Today::reasonOnHover());
}
