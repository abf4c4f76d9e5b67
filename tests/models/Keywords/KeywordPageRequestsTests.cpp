// The keyword page's local-word line: read once per phrase, sheet state and data generation, kept in
// the session.
#include "QuorvelModels/Keywords/KeywordPageRequests.h"

#include <gtest/gtest.h>

#include "QuorvelModels/AppModel/PageReads.h"
#include "QuorvelModels/LocalWords/LocalWordsModel.h"
#include "support/AppModelRig.h"
#include "support/MainAwait.h"
#include "support/ModelHandle.h"
#include "support/ScopedVariable.h"
#include "support/ServerRig.h"
#include "support/TempFolder.h"

using namespace quorvel;
using namespace quorvel::testing;

namespace {

using Line = LocalWordNote::Line;

struct LocalWordLine : ::testing::Test {
    TempFolder folder;
    ScopedVariable data{"QUORVEL_DATA_DIR", (folder.path() / "data").string()};
    ServerRig rig;
    TrackedApp app;
    Phrase copy;
    Phrase other;

    void SetUp() override {
        rig.start(ModelHandle::openLive);
        QuorvelDatabase& db = *rig.handle().runtime()->db;
        app = db.upsert(TrackedApp{std::nullopt, Store::appStore, "101", "Zorbix", true, std::nullopt});
        const Concept idea = db.addConcept("calorie tracker");
        const Phrase home = db.addPhrase(*idea.id, Market::appStore("us", "en"), "calorie tracker");
        copy = db.addPhrase(*idea.id, Market::appStore("de", "de"), "calorie tracker");
        other = db.addPhrase(*idea.id, Market::appStore("gb", "en"), "calorie tracker");
        db.track(*app.id, {*home.id, *copy.id, *other.id}, Day{2026, 1, 5});
        rig.handle().products = {product("Zorbix", true, {app})};
        rig.handle().selectProduct("mine|Zorbix");
        rig.serve();
    }

    void TearDown() override {
        rig.serve();  // the page loads end before the data folder goes
    }

    // Shows the phrase's page with its detail loaded.
    void show(const Phrase& phrase) {
        rig.handle().openKeyword(*phrase.id);
        rig.serve();
        KeywordDetailModel detail;
        detail.app = app;
        detail.phrase = phrase;
        detail.concept_ = "calorie tracker";
        rig.handle().reads().keywordRead = detail;
    }

    void keep(const Phrase& phrase, bool kept) {
        rig.handle().runtime()->db->write([&](SQLiteConnection& connection) {
            connection.execute("INSERT OR REPLACE INTO local_word (phrase_id, keep) VALUES (?, ?)",
                               *phrase.id, kept ? 1 : 0);
        });
    }

    // Read as the keyword view does, on the served queue.
    std::optional<Line> line() {
        std::optional<Line> read;
        auto reading = [](ServerSession& session, std::optional<Line>& out) -> MainTask<void> {
            out = co_await KeywordPageRequests::localWordLine(session);
        };
        EXPECT_TRUE(awaitOnMain(rig.queue, reading(*rig.session, read)));
        return read;
    }
    std::optional<std::string> key() const {
        const auto& note = KeywordPageRequests::state(*rig.session).localWordNote;
        return note ? std::optional(note->first) : std::nullopt;
    }
};

TEST_F(LocalWordLine, IsReadAgainOnlyWhenThePhraseTheSheetOrTheDataChanges) {
    const std::string id = std::to_string(*copy.id);
    EXPECT_EQ(line(), std::nullopt);  // the today page
    EXPECT_EQ(key(), std::nullopt);

    show(copy);
    EXPECT_EQ(line(), Line::copied({"de"}));
    const std::optional<std::string> first = key();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->starts_with(id + "|true|")) << *first;
    // Nothing changed: the line kept, under the same key.
    EXPECT_EQ(line(), Line::copied({"de"}));
    EXPECT_EQ(key(), first);

    // A commit to the file while the page stays open (the local word kept, as another program may
    // store it) moves the line.
    keep(copy, true);
    EXPECT_EQ(line(), std::nullopt);
    EXPECT_NE(key(), first);
    keep(copy, false);
    EXPECT_EQ(line(), Line::copied({"de"}));

    // A sheet that opens changes the key: read again.
    rig.handle().localWords =
        std::make_shared<LocalWordsModel>(std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(line(), Line::copied({"de"}));
    EXPECT_TRUE(key()->starts_with(id + "|false|")) << *key();
    rig.handle().localWords = nullptr;
    EXPECT_EQ(line(), Line::copied({"de"}));
    EXPECT_TRUE(key()->starts_with(id + "|true|")) << *key();

    // Another phrase has a key of its own; another page leaves the cache as it is.
    show(other);
    EXPECT_EQ(line(), std::nullopt);
    const std::optional<std::string> others = key();
    EXPECT_TRUE(others && others->starts_with(std::to_string(*other.id) + "|true|"));
    rig.handle().page = Page::today("mine|Zorbix");
    EXPECT_EQ(line(), std::nullopt);
    EXPECT_EQ(key(), others);
}

}  // namespace
