// The keyword page's local-word line, read from a small hand-built database.
#include "QuorvelModels/Shared/LocalWordNote.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/ReadModelRig.h"

namespace quorvel {
namespace {

using testing::ReadModelRig;
using Line = LocalWordNote::Line;

// GoogleTest builds a new fixture for each test, so the rows one test adds or breaks do not reach
// the next. The rig has to be declared before mine, whose initialiser uses it.
struct Note : ::testing::Test {
    ReadModelRig rig;
    TrackedApp mine = rig.app(Store::appStore, "101", "Zorbix", true);

    // Creates the phrase and tracks it for the app. A test that calls rig.phraseOf directly gets a
    // phrase without this tracking step.
    Phrase tracked(const std::string& concept_, const Market& market, const std::string& text) const {
        const Phrase phrase = rig.phraseOf(concept_, market, text);
        rig.track(mine, phrase, "2026-01-05");
        return phrase;
    }
};

// The home phrase and its German copy share concept and text, yet just the copy needs a local
// word. Cyrillic letters in the French market give the foreign line instead. An unknown phrase id
// gives no line.
TEST_F(Note, TheLineOfEachPhrase) {
    const Phrase home = tracked("calorie tracker", Market::appStore("us", "en"), "calorie tracker");
    const Phrase copy = tracked("calorie tracker", Market::appStore("de", "de"), "calorie tracker");
    const Phrase cyrillic = tracked("counter", Market::appStore("fr", "fr"), "счетчик");
    const Phrase local = tracked("steps", Market::appStore("de", "de"), "schrittzähler");
    const Phrase swapped = tracked("steps", Market::appStore("de", "de"), "step counter");
    // The German copy also replaced another phrase: that wins over its need.
    const Phrase before = rig.phraseOf("calorie tracker", Market::appStore("de", "de"), "kalorien tracker");
    // In local_word, phrase_id is the phrase that was replaced and used_phrase_id the one now in
    // use. The line is asked for the phrase in use and names the replaced one with its date.
    rig.sql("INSERT INTO local_word (phrase_id, used_phrase_id, used_on) VALUES (" +
            std::to_string(*before.id) + ", " + std::to_string(*copy.id) + ", '2026-02-03');");
    rig.sql("INSERT INTO local_word (phrase_id, used_phrase_id, used_on) VALUES (" +
            std::to_string(*swapped.id) + ", " + std::to_string(*local.id) + ", '2026-02-04');");

    const struct {
        const char* what;
        int64_t phraseID;
        std::optional<Line> line;
    } cases[] = {
        {"replaced and needing one", *copy.id, Line::replacedBy({"kalorien tracker", Day{2026, 2, 3}})},
        {"the home market", *home.id, std::nullopt},
        {"foreign letters", *cyrillic.id, Line::foreign({"fr"})},
        {"a local word in use", *local.id, Line::replacedBy({"step counter", Day{2026, 2, 4}})},
        {"no such phrase", 9999, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LocalWordNote::line(*rig.db, c.phraseID), c.line) << c.what;

    // Without the swap the German copy is copied, with the languages searched in Germany.
    rig.sql("DELETE FROM local_word WHERE phrase_id = " + std::to_string(*before.id) + ";");
    EXPECT_EQ(LocalWordNote::line(*rig.db, *copy.id), Line::copied({"de"}));
}

// The words column of the replaced phrase holds text that is not JSON, so reading the needs fails.
// The German copy, which would otherwise be reported as copied, gets no line, although the bad row
// belongs to another concept. The replaced line does not depend on that column and still appears.
TEST_F(Note, AFailedReadOfTheNeedsAnswersNothingButAReplacedPhraseStillShows) {
    tracked("calorie tracker", Market::appStore("us", "en"), "calorie tracker");
    const Phrase copy = tracked("calorie tracker", Market::appStore("de", "de"), "calorie tracker");
    const Phrase local = tracked("steps", Market::appStore("de", "de"), "schrittzähler");
    const Phrase swapped = rig.phraseOf("steps", Market::appStore("de", "de"), "step counter");
    rig.sql("INSERT INTO local_word (phrase_id, words, used_phrase_id, used_on) VALUES (" +
            std::to_string(*swapped.id) + ", 'not json', " + std::to_string(*local.id) + ", '2026-02-04');");
    EXPECT_EQ(LocalWordNote::line(*rig.db, *copy.id), std::nullopt);
    EXPECT_EQ(LocalWordNote::line(*rig.db, *local.id), Line::replacedBy({"step counter", Day{2026, 2, 4}}));
}

TEST_F(Note, ReadsWhatItsPhraseStandsOnAlone) {
    tracked("calorie tracker", Market::appStore("us", "en"), "calorie tracker");
    const Phrase copy = tracked("calorie tracker", Market::appStore("de", "de"), "calorie tracker");
    // A phrase of another concept whose market does not read: the whole table would fail on it.
    const Phrase elsewhere = tracked("steps", Market::appStore("it", "it"), "contapassi");
    // Gives the Italian market a store value that cannot be read. The German copy still gets its
    // line, because the read does not touch that row, while the phrase in the Italian market gets
    // none.
    rig.sql("UPDATE market SET store = 'neither' WHERE country = 'it';");
    EXPECT_EQ(LocalWordNote::line(*rig.db, *copy.id), Line::copied({"de"}));
    EXPECT_EQ(LocalWordNote::line(*rig.db, *elsewhere.id), std::nullopt);
}

}  // namespace
}  // namespace quorvel
