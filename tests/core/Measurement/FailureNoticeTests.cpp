// The failure notice: every failure noted, one delivered notice a day at most, and its texts.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "QuorvelCore/Measurement/FailedDays.h"
#include "QuorvelCore/Measurement/FailureNotice.h"
#include "QuorvelCore/Strings/Health.h"
#include "support/MemoryHealthMarks.h"
#include "support/NoteRecorder.h"
#include "support/TextCases.h"
#include "support/Values.h"

namespace FailureNoticeTests {

using namespace quorvel;
using quorvel::testing::MemoryHealthMarks;
using quorvel::testing::NoteRecorder;
using testvalues::day;

// Posts failure notices to a recording sink and compares the notes it received, the day under
// health.failureNotified and the map of failed days. The notice body depends on the interface
// language, so postInEnglish fixes that language around each post whose text is built from the
// reason. Successive posts in a test share one set of marks, and the second post acts on what the
// first left there. The closing table checks the health texts themselves in both languages.
void postInEnglish(const FailureNotice& notice, std::string_view why, const Day& on, NotificationSink& sink) {
    textcases::in(UILanguage::en, [&] { notice.post(why, on, sink); });
}

// The second post finds the day already marked as notified and sends nothing, yet it still notes
// the failure. So the delivered text names the full disk while the kept reason for the day is
// "offline".
TEST(FailureNoticeTest, TwoFailuresOnADayGiveOneNoticeAndKeepTheLaterReason) {
    MemoryHealthMarks marks;
    NoteRecorder sink;
    const FailureNotice notice(marks);
    postInEnglish(notice, "the disk is full", day("2025-06-01"), sink);
    postInEnglish(notice, "offline", day("2025-06-01"), sink);

    const std::vector<Note> expected = {
        {"Keldra", "Measuring failed: the disk is full. Keldra tries again within 2 hours."}};
    EXPECT_EQ(sink.notes(), expected);
    EXPECT_EQ(marks.string("health.failureNotified"), "2025-06-01");
    EXPECT_EQ(FailedDays::read(marks), (std::map<std::string, std::string>{{"2025-06-01", "offline"}}));
}

// The notified mark depends on delivery, not on the attempt. If it were set after the refused
// post, the second failure of the day would stay silent.
TEST(FailureNoticeTest, AnUndeliveredNoticeIsPostedAgainAtTheNextFailure) {
    MemoryHealthMarks marks;
    // Starts as a sink that refuses delivery; it records the note all the same.
    NoteRecorder sink(false);
    const FailureNotice notice(marks);
    postInEnglish(notice, "a", day("2025-06-01"), sink);
    EXPECT_FALSE(marks.string("health.failureNotified"));
    sink.setDelivers(true);
    postInEnglish(notice, "b", day("2025-06-01"), sink);
    // Both attempts are counted here, the refused one and the delivered one.
    EXPECT_EQ(sink.notes().size(), 2u);
    EXPECT_EQ(marks.string("health.failureNotified"), "2025-06-01");
}

// The mark holds a single day, which moves on to 2025-06-02 with the new notice, while the failed
// days gather both entries.
TEST(FailureNoticeTest, ANewDayGetsANewNotice) {
    MemoryHealthMarks marks;
    NoteRecorder sink;
    const FailureNotice notice(marks);
    postInEnglish(notice, "a", day("2025-06-01"), sink);
    postInEnglish(notice, "b", day("2025-06-02"), sink);
    EXPECT_EQ(sink.notes().size(), 2u);
    EXPECT_EQ(marks.string("health.failureNotified"), "2025-06-02");
    EXPECT_EQ(FailedDays::read(marks).size(), 2u);
}

// This form of post takes the finished body as a second text. The reason "why" then appears
// nowhere in the note and goes only into the failed days. No language is fixed, since the body is
// not built from the texts.
TEST(FailureNoticeTest, TheCallersBodyIsPostedAsItIs) {
    MemoryHealthMarks marks;
    NoteRecorder sink;
    FailureNotice(marks).post("why", "a body of its own", day("2025-06-01"), sink);
    EXPECT_EQ(sink.notes(), (std::vector<Note>{{"Keldra", "a body of its own"}}));
    EXPECT_EQ(FailedDays::read(marks).at("2025-06-01"), "why");
}

// "E" takes the place of the reason in each text. archiveFailed is tried with 1 and with 3 because
// the count changes more than the number: "Its rank counts" becomes "Their ranks count", and the
// French verbs and nouns change with it.
TEST(HealthKeepTextsTest, TextsOfTheDailyKeepingAndTheFailureNote) {
    textcases::expectBothLanguages({
        {"backupFailed", [] { return Strings::Health::backupFailed("E"); },
         "Today’s backup of the database couldn’t be made: E. Keldra tries again at its next run; the "
         "backups "
         "already made are kept.",
         "La sauvegarde du jour n'a pas pu être faite : E. Keldra réessaie à sa prochaine mesure ; les "
         "sauvegardes déjà faites sont gardées."},
        {"archiveNotPruned", [] { return Strings::Health::archiveNotPruned("E"); },
         "Old raw answers couldn’t be removed: E. Keldra tries again at its next run.",
         "Les anciennes réponses brutes n'ont pas pu être supprimées : E. Keldra réessaie à sa prochaine "
         "mesure."},
        {"archiveFailed 1", [] { return Strings::Health::archiveFailed(1, "E"); },
         "1 raw answer couldn’t be kept today: E. Its rank counts as usual, but it can’t be read again after "
         "a "
         "fix.",
         "1 réponse brute n'a pas pu être gardée aujourd'hui : E. Sa position compte normalement, mais elle "
         "ne "
         "pourra pas être relue après une correction."},
        {"archiveFailed 3", [] { return Strings::Health::archiveFailed(3, "E"); },
         "3 raw answers couldn’t be kept today: E. Their ranks count as usual, but they can’t be read again "
         "after a fix.",
         "3 réponses brutes n'ont pas pu être gardées aujourd'hui : E. Leurs positions comptent normalement, "
         "mais elles ne pourront pas être relues après une correction."},
        {"failureNote", [] { return Strings::Health::failureNote("E"); },
         "Measuring failed: E. Keldra tries again within 2 hours.",
         "La mesure a échoué : E. Keldra réessaie d'ici 2 heures."},
    });
}

}  // namespace FailureNoticeTests
