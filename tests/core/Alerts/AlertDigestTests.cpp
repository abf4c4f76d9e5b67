// The urgent alert kinds and the folding of urgent alerts into one notice per kind.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "QuorvelCore/Alerts/AlertDigest.h"
#include "QuorvelCore/Strings/Health.h"
#include "support/TextCases.h"
#include "support/Values.h"

using namespace quorvel;
using textcases::in;

namespace {

// Day, time and the last flag are the same for every alert, so alerts differ only by what a test
// passes in. The id keeps two alerts with equal texts distinct when groups are compared.
Alert alertOf(int64_t id, AlertKind kind, std::string subject, std::string message) {
    return Alert{id,
                 testvalues::day("2025-03-10"),
                 kind,
                 std::move(subject),
                 std::move(message),
                 testvalues::at("2025-03-10 08:00:00.000"),
                 false};
}

}  // namespace

// Compares the whole set, so adding a kind fails here just as removing one does.
TEST(AlertDigest, SixKindsAreUrgent) {
    EXPECT_EQ(AlertDigest::urgent(),
              (std::set{AlertKind::formatChanged, AlertKind::hostBlocked, AlertKind::daysMissing,
                        AlertKind::canaryFailed, AlertKind::appNotFound, AlertKind::measuringFailed}));
}

TEST(AlertDigest, FoldsEachUrgentKindIntoOneNoticeInFirstMetOrder) {
    // The hostBlocked alerts are kept apart by other kinds, so folding only neighbours would give
    // too many groups. bigMove and competitorChanged are not urgent and must vanish from the
    // result.
    const std::vector<Alert> alerts = {
        alertOf(1, AlertKind::hostBlocked, "itunes", "Searches are blocked."),
        alertOf(2, AlertKind::bigMove, "", "A big move."),
        alertOf(3, AlertKind::hostBlocked, "play", "Play is blocked."),
        alertOf(4, AlertKind::hostBlocked, "mac", "Mac is blocked."),
        alertOf(5, AlertKind::formatChanged, "itunes", "Pages changed."),
        alertOf(6, AlertKind::hostBlocked, "web", "Web is blocked."),
        alertOf(7, AlertKind::competitorChanged, "ios:1", "A rival changed."),
    };
    // The notices' texts are built inside groups(), so the language has to be set around that
    // call; choosing it afterwards would be too late.
    const std::vector<AlertDigest::Group> groups =
        in(UILanguage::en, [&] { return AlertDigest::groups(alerts); });
    // An assertion, because the lines below index both groups and must not run with fewer.
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].note,
              (Note{"Keldra", "Searches are blocked. And 3 more like it: open Keldra to see them."}));
    // Indexes 0, 2, 3 and 5 keep their input order. The notice uses the first one's message and
    // counts the others: 4 - 1 = 3 more. The single formatChanged alert gets its message with
    // nothing added.
    EXPECT_EQ(groups[0].alerts, (std::vector{alerts[0], alerts[2], alerts[3], alerts[5]}));
    EXPECT_EQ(groups[1].note, (Note{"Keldra", "Pages changed."}));
    EXPECT_EQ(groups[1].alerts, (std::vector{alerts[4]}));

    // Only the added sentence follows the language. The alert's message was fixed when the alert
    // was made and stays in English.
    const std::vector<Note> french = in(UILanguage::fr, [&] { return AlertDigest::urgentNotes(alerts); });
    EXPECT_EQ(french,
              (std::vector<Note>{
                  {"Keldra", "Searches are blocked. Et 3 autres du même genre : ouvre Keldra pour les voir."},
                  {"Keldra", "Pages changed."},
              }));
}

TEST(AlertDigest, UrgentNotesAreTheGroupsNotes) {
    // Four alerts give three notices, since the two appNotFound alerts fold into one even though
    // their subjects differ.
    const std::vector<Alert> alerts = {
        alertOf(1, AlertKind::daysMissing, "", "Days are missing."),
        alertOf(2, AlertKind::appNotFound, "a", "App a is gone."),
        alertOf(3, AlertKind::appNotFound, "b", "App b is gone."),
        alertOf(4, AlertKind::measuringFailed, "", "Measuring failed."),
    };
    std::vector<Note> fromGroups;
    for (const AlertDigest::Group& group : AlertDigest::groups(alerts))
        fromGroups.push_back(group.note);
    // Both sides are built under the same language, so the comparison does not depend on which one
    // is set.
    EXPECT_EQ(AlertDigest::urgentNotes(alerts), fromGroups);
    EXPECT_EQ(fromGroups.size(), 3u);
}

TEST(AlertDigest, NoUrgentAlertGivesNoGroup) {
    EXPECT_TRUE(AlertDigest::groups({}).empty());
    EXPECT_TRUE(AlertDigest::urgentNotes({}).empty());
    // A list that is not empty but holds no urgent kind must behave like an empty one.
    const std::vector<Alert> calm = {alertOf(1, AlertKind::bigMove, "", "Up."),
                                     alertOf(2, AlertKind::competitorChanged, "ios:2", "Changed.")};
    EXPECT_TRUE(AlertDigest::groups(calm).empty());
}

TEST(AlertDigest, MoreLikeItTexts) {
    // One takes the singular and two already the plural, in the number as well as in the closing
    // pronoun of both languages. 1234 shows that the count is written without a thousands
    // separator.
    textcases::expectBothLanguages({
        {"one more", [] { return Strings::Health::moreLikeIt(1); },
         "And 1 more like it: open Keldra to see it.",
         "Et 1 autre du même genre : ouvre Keldra pour la voir."},
        {"two more", [] { return Strings::Health::moreLikeIt(2); },
         "And 2 more like it: open Keldra to see them.",
         "Et 2 autres du même genre : ouvre Keldra pour les voir."},
        {"many more", [] { return Strings::Health::moreLikeIt(1234); },
         "And 1234 more like it: open Keldra to see them.",
         "Et 1234 autres du même genre : ouvre Keldra pour les voir."},
    });
}
