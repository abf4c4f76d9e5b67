// Alert topics, the user's choices as stored in the health mark "alerts.choices", and the switch that
// holds notices back while the user has them off.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Alerts/AlertChoices.h"
#include "QuorvelCore/Records/Alerts/AlertTopic.h"
#include "support/MemoryHealthMarks.h"
#include "support/NoteRecorder.h"

using namespace quorvel;
using quorvel::testing::MemoryHealthMarks;

namespace {

// Sends the text through a real mark and AlertChoices::read, so the key and the reading are tested
// together. An empty optional stands for no mark at all.
AlertChoices stored(const std::optional<std::string>& text) {
    MemoryHealthMarks marks;
    marks.set(text, AlertChoices::key);
    return AlertChoices::read(marks);
}

// Notices on and no topic switched off. The set lists what is off, so an empty one means that
// every topic sends.
const AlertChoices defaults{true, {}};

}  // namespace

// The stored names end up in users' saved choices, so changing one here would make an existing
// choice unreadable.
TEST(AlertTopic, StoredNamesAndKindsFollowTheTable) {
    EXPECT_EQ(allAlertTopics,
              (std::array{AlertTopic::storeProblems, AlertTopic::dailyMoves, AlertTopic::competitorChanges,
                          AlertTopic::nameIntruders, AlertTopic::betterKeywords}));
    // Runs parallel to allAlertTopics: the loop below pairs the two by index, so both must keep
    // the same order.
    const std::vector<std::string> names = {"storeProblems", "dailyMoves", "competitorChanges",
                                            "nameIntruders", "betterKeywords"};
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(storedValue(allAlertTopics[i]), names[i]);
        EXPECT_EQ(parseAlertTopic(names[i]), allAlertTopics[i]);
    }
    // Names match exactly: a different capital, a trailing space and the empty text are all
    // unknown.
    EXPECT_EQ(parseAlertTopic("StoreProblems"), std::nullopt);
    EXPECT_EQ(parseAlertTopic("storeProblems "), std::nullopt);
    EXPECT_EQ(parseAlertTopic(""), std::nullopt);

    for (AlertKind kind : allAlertKinds) {
        // Stays empty for a kind that no branch below names; such a kind belongs to no topic. No
        // kind is expected under dailyMoves or betterKeywords, so those two topics are reached
        // only by asking for the topic itself.
        std::optional<AlertTopic> expected;
        if (kind == AlertKind::formatChanged || kind == AlertKind::hostBlocked)
            expected = AlertTopic::storeProblems;
        else if (kind == AlertKind::competitorChanged)
            expected = AlertTopic::competitorChanges;
        else if (kind == AlertKind::anotherAppOnName)
            expected = AlertTopic::nameIntruders;
        EXPECT_EQ(topicOf(kind), expected) << storedValue(kind);
    }
}

TEST(AlertChoices, ReadsTheStoredMarkOrFallsBackToTheDefaults) {
    struct Case {
        std::optional<std::string> text;
        AlertChoices expected;
    };
    // A field of the wrong type discards the whole mark: with "no" for notifications, the valid
    // dailyMoves beside it is lost too, and a 7 inside the list does the same. An unknown name in
    // the list is only skipped, as is an unknown field. A missing or null field takes its default,
    // and repeated topics fall together in the set.
    const std::vector<Case> cases = {
        {std::nullopt, defaults},
        {"{}", defaults},
        {"", defaults},
        {"not json", defaults},
        {"[]", defaults},
        {"true", defaults},
        {R"({"off":["storeProblems","noSuchTopic"]})", {true, {AlertTopic::storeProblems}}},
        {R"({"notifications":"no","off":["dailyMoves"]})", defaults},
        {R"({"notifications":true,"off":3})", defaults},
        {R"({"off":["dailyMoves",7]})", defaults},
        {R"({"notifications":false})", {false, {}}},
        {R"({"notifications":false,"off":[]})", {false, {}}},
        {R"({"off":["dailyMoves","dailyMoves","DailyMoves","betterKeywords"]})",
         {true, {AlertTopic::dailyMoves, AlertTopic::betterKeywords}}},
        {R"({"notifications":true,"off":["nameIntruders"],"later":1})", {true, {AlertTopic::nameIntruders}}},
        {R"({"notifications":null,"off":null})", defaults},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stored(c.text), c.expected) << c.text.value_or("(no mark)");
}

TEST(AlertChoices, TopicsSwitchOffTheirKindsOnly) {
    AlertChoices everythingOff;
    for (AlertTopic topic : allAlertTopics)
        everythingOff.set(topic, false);
    // The second value differs only in its notifications flag, and must answer the same. A kind
    // without a topic still sends with everything off, since no choice covers it.
    for (const AlertChoices& choices : {everythingOff, AlertChoices{false, everythingOff.off}}) {
        for (AlertKind kind : allAlertKinds)
            EXPECT_EQ(choices.sends(kind), !topicOf(kind).has_value()) << storedValue(kind);
        for (AlertTopic topic : allAlertTopics)
            EXPECT_FALSE(choices.sends(topic));
    }
    // Notices off changes no answer of sends.
    for (const AlertChoices& choices : {defaults, AlertChoices{false, {}}}) {
        for (AlertKind kind : allAlertKinds)
            EXPECT_TRUE(choices.sends(kind)) << storedValue(kind);
        for (AlertTopic topic : allAlertTopics)
            EXPECT_TRUE(choices.sends(topic));
    }
    AlertChoices one;
    // One topic off leaves kinds of other topics sending: anotherAppOnName belongs to
    // nameIntruders and hostBlocked to storeProblems.
    one.set(AlertTopic::competitorChanges, false);
    EXPECT_FALSE(one.sends(AlertKind::competitorChanged));
    EXPECT_TRUE(one.sends(AlertKind::anotherAppOnName));
    EXPECT_TRUE(one.sends(AlertKind::hostBlocked));
}

TEST(AlertChoices, SetChangesOnlyWhatDiffers) {
    AlertChoices choices;
    // Switching on what is already on must add nothing to the set, or the value would no longer
    // equal the defaults.
    choices.set(AlertTopic::dailyMoves, true);
    EXPECT_EQ(choices, defaults);
    choices.set(AlertTopic::dailyMoves, false);
    // The repeat leaves a single entry, so one switch back on is enough to clear it.
    choices.set(AlertTopic::dailyMoves, false);
    EXPECT_EQ(choices.off, std::set{AlertTopic::dailyMoves});
    choices.set(AlertTopic::dailyMoves, true);
    EXPECT_EQ(choices, defaults);
}

TEST(AlertChoices, SavesSortedCompactJSONThatReadsBackEqual) {
    // The topics as a list: a table of sets trips a false warning of g++ 12.
    struct Case {
        bool notifications;
        std::vector<AlertTopic> off;
        std::string text;
    };
    // The list is sorted by stored name and not by the enum's order: storeProblems is the first
    // topic in allAlertTopics but the last in the text.
    const std::vector<Case> cases = {
        {true, {}, R"({"notifications":true,"off":[]})"},
        {false, {}, R"({"notifications":false,"off":[]})"},
        {true,
         {AlertTopic::storeProblems, AlertTopic::dailyMoves},
         R"({"notifications":true,"off":["dailyMoves","storeProblems"]})"},
        {true,
         {AlertTopic::storeProblems, AlertTopic::dailyMoves, AlertTopic::competitorChanges,
          AlertTopic::nameIntruders, AlertTopic::betterKeywords},
         R"({"notifications":true,"off":["betterKeywords","competitorChanges","dailyMoves","nameIntruders","storeProblems"]})"},
    };
    for (const Case& c : cases) {
        const AlertChoices choices{c.notifications, {c.off.begin(), c.off.end()}};
        MemoryHealthMarks marks;
        choices.save(marks);
        // The key is written out here and not taken from AlertChoices::key, so renaming the
        // constant fails this line instead of silently losing the choices already saved.
        EXPECT_EQ(marks.string("alerts.choices"), c.text);
        EXPECT_EQ(AlertChoices::read(marks), choices) << c.text;
    }
    // The order the topics were switched off in does not show.
    AlertChoices later;
    // storeProblems is switched off first but must be written second.
    later.set(AlertTopic::storeProblems, false);
    later.set(AlertTopic::betterKeywords, false);
    MemoryHealthMarks marks;
    later.save(marks);
    EXPECT_EQ(marks.string("alerts.choices"),
              R"({"notifications":true,"off":["betterKeywords","storeProblems"]})");
}

TEST(NotificationSwitch, HoldsNoticesBackWhileTheyAreOffAndAsksAtEveryPost) {
    // The recorder starts out answering false. The two true answers below can therefore only come
    // from the switch, which reports a held-back notice as delivered.
    auto shown = std::make_shared<quorvel::testing::NoteRecorder>(false);
    MemoryHealthMarks marks;
    AlertChoices{false, {AlertTopic::dailyMoves}}.save(marks);
    // The function holds marks by reference, so marks must outlive the switch. It reads the mark
    // again on each call, which lets a later save take effect without building a new switch.
    NotificationSwitch gate(shown, [&marks] { return AlertChoices::read(marks); });

    EXPECT_TRUE(gate.post(Note{"Keldra", "one"}));
    EXPECT_TRUE(gate.post(Note{"Keldra", "two"}));
    EXPECT_TRUE(shown->notes().empty());

    // Only the stored mark changes; the same switch has to notice it at its next post.
    AlertChoices{true, {AlertTopic::dailyMoves}}.save(marks);
    // On again: the wrapped sink's answer comes through unchanged, whatever topics are off.
    EXPECT_FALSE(gate.post(Note{"Keldra", "three"}));
    shown->setDelivers(true);
    EXPECT_TRUE(gate.post(Note{"Keldra", "four"}));
    // Notices "one" and "two" were dropped, not kept for later. "three" is recorded although the
    // recorder answered false, so the switch did pass it on.
    EXPECT_EQ(shown->notes(), (std::vector<Note>{{"Keldra", "three"}, {"Keldra", "four"}}));
}
