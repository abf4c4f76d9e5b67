// The alert e-mail payloads as the relay gets them, and the preview of the settings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuorvelCore/Alerts/AlertEmail.h"
#include "QuorvelCore/Alerts/AlertEmailPreview.h"
#include "QuorvelCore/Base/JSON.h"

using namespace quorvel;

namespace {

// Sorted keys make the text independent of the order in which object() adds its members, so the
// expected texts list them alphabetically.
std::string written(const AlertEmail& email) {
    return writeJSON(email.object(), JSONStyle::sortedKeys());
}

// Ranks rise by four places in each move: the first goes from 5 to 1, the tenth from 14 to 10. The
// numbered words keep the lines distinct.
std::vector<AlertEmail::Move> moves(int count) {
    std::vector<AlertEmail::Move> list;
    for (int i = 0; i < count; ++i)
        list.push_back(AlertEmail::Move{"App", "word " + std::to_string(i), "US", i + 5, i + 1});
    return list;
}

}  // namespace

// The exact text is checked for each kind, because an absent value is not written the same way
// everywhere.
TEST(AlertEmail, ObjectsOfEveryKind) {
    struct Case {
        AlertEmail email;
        const char* kind;
        const char* object;
    };
    // A move without an earlier rank writes "from" as null, while a missing app rank or old
    // listing text leaves its member out. An empty new text is still written. Countries go out in
    // lower case, and figures are held to 0 to 100: -4 becomes 0 and 250 becomes 100. An empty
    // keyword list stays as [], but a "more" of zero is omitted.
    const std::vector<Case> cases = {
        {AlertEmail{AlertEmail::StoreProblem{Store::iPad, AlertEmail::Problem::notAnswering}},
         "store_problem", R"({"kind":"store_problem","problem":"not_answering","store":"ipad"})"},
        {AlertEmail{AlertEmail::DailySummary{{AlertEmail::Move{"A", "k", "US", std::nullopt, 3}}, 0}},
         "daily_summary",
         R"({"kind":"daily_summary","lines":[{"app":"A","country":"us","from":null,"keyword":"k","to":3}]})"},
        {AlertEmail{
             AlertEmail::RivalListingChanged{"R", ListingField::shortDescription, std::nullopt, "", {"FR"}}},
         "rival_listing_changed",
         R"({"competitor":"R","countries":["fr"],"field":"shortDescription","kind":"rival_listing_changed","new":""})"},
        {AlertEmail{AlertEmail::NameIntruder{"I", "Mine", "GB", 2, std::nullopt}}, "name_intruder",
         R"({"app":"Mine","country":"gb","intruder":"I","intruder_rank":2,"kind":"name_intruder"})"},
        {AlertEmail{AlertEmail::NameIntruder{"I", "Mine", "gb", 2, 1}}, "name_intruder",
         R"({"app":"Mine","app_rank":1,"country":"gb","intruder":"I","intruder_rank":2,"kind":"name_intruder"})"},
        {AlertEmail{AlertEmail::BetterKeywords{"Mine", {AlertEmail::Find{"p", -4, 250, "US"}}}},
         "better_keywords",
         R"({"app":"Mine","keywords":[{"country":"us","difficulty":100,"phrase":"p","popularity":0}],"kind":"better_keywords"})"},
        {AlertEmail{AlertEmail::BetterKeywords{"Mine", {}}}, "better_keywords",
         R"({"app":"Mine","keywords":[],"kind":"better_keywords"})"},
    };
    for (const Case& one : cases) {
        // kind() is compared apart from the object's own "kind" member, so the two cannot drift
        // apart unnoticed.
        EXPECT_EQ(one.email.kind(), one.kind);
        EXPECT_EQ(written(one.email), one.object);
    }
}

TEST(AlertEmail, SummaryKeepsTenLinesAndCountsTheRest) {
    // No moves means no e-mail, so callers must check the optional before they use it.
    EXPECT_FALSE(AlertEmail::summary({}).has_value());
    const JSON ten = AlertEmail::summary(moves(10))->object();
    EXPECT_EQ(ten["lines"].size(), 10u);
    // Exactly ten lines fit, and then there is no count of further ones.
    EXPECT_FALSE(ten.contains("more"));
    const AlertEmail eleven = *AlertEmail::summary(moves(11));
    // summary() already counts the rest in the payload: of eleven moves, ten are kept and one is
    // counted.
    EXPECT_EQ(std::get<AlertEmail::DailySummary>(eleven.payload).more, 1);
    EXPECT_EQ(eleven.object()["more"], 1);
    // Built without summary(), so object() has to apply the limit itself. It adds the 2 lines it
    // drops to the 3 already counted, which gives 5.
    const AlertEmail direct{AlertEmail::DailySummary{moves(12), 3}};
    EXPECT_EQ(direct.object()["lines"].size(), 10u);
    EXPECT_EQ(direct.object()["more"], 5);
    // The limit of five holds in object() too, even when the payload was not made by the weekly
    // composition.
    const std::vector<AlertEmail::Find> finds(7, AlertEmail::Find{"p", 50, 50, "us"});
    const AlertEmail seven{AlertEmail::BetterKeywords{"A", finds}};
    EXPECT_EQ(seven.object()["keywords"].size(), 5u);
    // Problem names are matched with their case; an unknown name gives an empty result.
    EXPECT_FALSE(parseAlertEmailProblem("Blocked").has_value());
    EXPECT_EQ(parseAlertEmailProblem("blocked"), AlertEmail::Problem::blocked);
}

TEST(AlertEmailPreview, TheSampleNameIntruderMail) {
    // The country is passed in lower case and shown in capitals, in the subject as well as the
    // text.
    const AlertEmailPreview preview =
        AlertEmailPreview::nameIntruder(AlertEmailPreview::exampleIntruder, "Your App", "us", 2, 1);
    EXPECT_EQ(preview.from, "Keldra <alerts@keldra.app>");
    EXPECT_EQ(preview.subject, "\u201CAnother App\u201D now ranks for \u201CYour App\u201D in US");
    EXPECT_EQ(preview.paragraphs,
              (std::vector<std::string>{"\u201CAnother App\u201D now shows up when people search for your "
                                        "app\u2019s name, \u201CYour App\u201D, in US.",
                                        "It\u2019s #2. Your app is #1.",
                                        "Open Keldra on your computer for the details."}));
    EXPECT_EQ(preview.footer, "You get this email because you turned on email alerts in Keldra.");
    EXPECT_EQ(preview.stop, "Stop these emails");
    // Index 1 is the sentence with the ranks. Without a rank for the app, its second half says so
    // instead of giving a number.
    EXPECT_EQ(AlertEmailPreview::nameIntruder("A", "B", "fr", 3, std::nullopt).paragraphs[1],
              "It\u2019s #3. Your app isn\u2019t in the results.");
}

// The limit is 50 characters with the ellipsis included, so a longer name keeps at most 49 of its
// own.
TEST(AlertEmailPreview, NamesAreShortened) {
    const std::string fifty(50, 'x');
    EXPECT_EQ(AlertEmailPreview::shortened(fifty), fifty);
    EXPECT_EQ(AlertEmailPreview::shortened(fifty + "y"), std::string(49, 'x') + "\u2026");
    // The 49th character here is a space. It is dropped before the ellipsis is added, so the
    // result has 48 letters and the mark.
    EXPECT_EQ(AlertEmailPreview::shortened(std::string(48, 'x') + " yz" + std::string(10, 'w')),
              std::string(48, 'x') + "\u2026");
    // Tabs and line breaks count as spaces: each run becomes one space, and those at the ends go.
    EXPECT_EQ(AlertEmailPreview::shortened("  My\t\nApp   Pro "), "My App Pro");
    EXPECT_EQ(AlertEmailPreview::shortened("   "), "");
    // A letter with its combining accent is one character.
    const std::string accented = "e\u0301";
    std::string long_;
    // These 51 characters are 102 code points, so counting code points would cut after far fewer
    // letters, and could part a letter from its accent.
    for (int i = 0; i < 51; ++i)
        long_ += accented;
    std::string cut;
    for (int i = 0; i < 49; ++i)
        cut += accented;
    EXPECT_EQ(AlertEmailPreview::shortened(long_), cut + "\u2026");
}
