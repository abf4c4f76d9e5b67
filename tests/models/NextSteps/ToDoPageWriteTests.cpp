// The to-do view written straight into the answer line against its value tree, on the advice of a
// small seeded database: rows expanded or not, tracked, working, and a hidden step, in both
// languages.
#include <gtest/gtest.h>

#include <algorithm>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/JSONStream.h"
#include "QuorvelCore/NextSteps/NextSteps.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelCore/Strings/Work.h"
#include "QuorvelModels/NextSteps/NextStepsPresenter.h"
#include "QuorvelModels/NextSteps/ToDoPageBuilder.h"
#include "QuorvelModels/Server/ServerAnswer.h"
#include "support/AppModelRig.h"
#include "support/ModelHandle.h"
#include "support/NextStepsRig.h"
#include "support/ServerRig.h"

namespace quorvel {
namespace ToDoPageWriteTests {

using testing::NextStepsRig;
using testvalues::day;

// Keywords near the top ten in five countries, one that lost ground with a rival passing it, and
// a listing in each country: near-top-ten rows with week strips and chips, lost-ground rows with
// their movers, drafts in several languages.
struct SeededToDo : NextStepsRig {
    // The name holds quotes, a dash and an accent so that escaping and non-ASCII text pass through
    // both writers.
    SeededToDo() : NextStepsRig(Store::appStore, "Panda \"Studio\" – Été") {
        const char* const countries[] = {"us", "gb", "de", "fr", "it"};
        int n = 0;
        for (const char* word : {"collage", "montage", "filtre photo", "Économie"}) {
            const Phrase first = trackedOn(mine, Market::appStore("us", "en"), word, "2025-02-25");
            for (const char* country : countries) {
                // The US phrase is the one the tracking call returned, so it is used again and is
                // not tracked a second time below; the other countries get a phrase of their own.
                const Phrase phrase = std::string(country) == "us"
                                          ? first
                                          : phraseOf(word, Market::appStore(country, "en"), word);
                if (std::string(country) != "us")
                    track(mine, phrase, "2025-02-25");
                // The counter rises by one per country and there are five, so the first rank
                // depends on the country alone: 12 in the US up to 16 in Italy. The popularity
                // uses the whole counter and differs for each of the twenty pairs, from 20 to 39.
                ranks(mine, phrase, "2025-03-04", {12 + n % 5, 13, 14, 12, 15, 13, 12});
                popularity(word, country, 20 + n);
                ++n;
            }
        }
        const Phrase lost = trackedOn(mine, Market::appStore("us", "en"), "journal", "2025-02-25");
        ranks(mine, lost, "2025-02-25", {20, 20, 20, 20, 20, 20, 20});
        // Seven flat days at 20, then seven averaging about 26.6, a loss of between six and seven
        // places.
        ranks(mine, lost, "2025-03-04", {26, 27, 26, 28, 26, 27, 26});
        const TrackedApp rival = competitor("20", "Climber: “Photos”");
        track(rival, lost, "2025-02-25");
        ranks(rival, lost, "2025-02-25", {30, 30, 30, 30, 30, 30, 30});
        // Over the same two weeks the rival goes from 30, behind the app's 20, to 8, well ahead of
        // it, which is what makes it a mover on that keyword.
        ranks(rival, lost, "2025-03-04", {8, 8, 8, 8, 8, 8, 8});
        for (const char* country : countries)
            listing(country, "2025-03-10", "Panda", "Photo editor");
    }
};

TEST(ToDoPageWrite, TheLineWrittenStraightIsTheTreesTextOnASeededDatabase) {
    SeededToDo rig;
    const NextStepsReport report = NextSteps::compute(rig.db, day("2025-03-10"));
    // The first three steps are picked by index below, so fewer than three must stop the test
    // here.
    ASSERT_GE(report.steps.size(), 3u);
    NextStepDismissals dismissed;
    // Hides the last step, dated the day before the report, so that the page has a hidden part to
    // write.
    dismissed.dismiss(report.steps.back().id, day("2025-03-09"));
    NextStepsModel model(report, dismissed, DismissalStore::memory());
    model.showsAll = true;
    model.expanded = std::set<std::string>{report.steps[0].id};
    model.tracked = std::set<std::string>{report.steps[1].id};
    const std::set<std::string> working = {report.steps[2].id};
    const TrackedApp other{99, Store::googlePlay, "com.panda", "Panda", true, std::nullopt};

    // The view is built and written inside the scope, since its texts depend on the language in
    // force at that moment.
    for (const UILanguage language : UILanguage::allCases)
        Strings::scoped.withValue(language, [&] {
            const NextStepsPresenter::View view{
                ToDoPageBuilder::page(model, rig.mine, {other}, working), Strings::Work::working(), {}};
            // These checks guard the comparison itself: two writers would also agree on a page
            // without rows, weeks or hidden steps, and that would prove little.
            ASSERT_GE(view.page.changes.rows.size(), 2u);
            const bool withWeek = std::any_of(
                view.page.changes.rows.begin(), view.page.changes.rows.end(), [](const ToDoChangeRow& row) {
                    return std::any_of(row.evidence.begin(), row.evidence.end(),
                                       [](const StepLine& line) { return line.week.has_value(); });
                });
            EXPECT_TRUE(withWeek);
            ASSERT_TRUE(view.page.hidden);
            JSONStream line;
            write(line, view);
            // Compared as text, not as values, so key order, escaping and number format must match
            // too.
            EXPECT_EQ(line.text(), writeJSON(JSON(view)));
        });
}

// The server answers the view as its one line, null off the to-do page.
TEST(ToDoPageWrite, TheServerAnswersTheViewWrittenStraight) {
    // The seeded database only supplies the app and the report. The server rig has a model of its
    // own, which is given both by hand.
    SeededToDo seeded;
    testing::ServerRig rig;
    rig.start();
    rig.handle().products = {testing::product("Panda", true, {seeded.mine})};
    rig.handle().store = Store::appStore;
    rig.handle().page = Page::nextSteps();
    rig.handle().nextSteps().install(NextSteps::compute(seeded.db, day("2025-03-10")));
    rig.handle().nextSteps().showsAll = true;
    rig.serve();
    // Taken from the same model before the request, so the expected line and the answer describe
    // one state.
    const std::optional<NextStepsPresenter::View> view = NextStepsPresenter::present(*rig.model);
    ASSERT_TRUE(view);
    ASSERT_GE(view->page.changes.rows.size(), 2u);
    // Drops the lines sent so far, so that the count below covers the answer alone.
    rig.clear();
    rig.handle(R"({"id":4,"method":"nextSteps"})");
    ASSERT_EQ(rig.lines().size(), 1u);
    // The expected line is built through the value tree, envelope and id included, and ends in one
    // line break.
    EXPECT_EQ(rig.lines()[0], writeJSON(JSON(ServerAnswer{4, JSON(*view)})) + "\n");

    // On another page the request is still answered, with an explicit null as its result.
    rig.handle().page = Page::settings();
    rig.serve();
    EXPECT_EQ(rig.answer(R"({"id":5,"method":"nextSteps"})"), JSON::parse(R"({"result": null})"));
}

}  // namespace ToDoPageWriteTests
}  // namespace quorvel
