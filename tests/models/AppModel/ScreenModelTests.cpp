// The screen models the application model drives: told of the app on screen, loaded with their page,
// refreshed around the page, asked for their page's table and told of a saved brief.
#include <gtest/gtest.h>

#include <condition_variable>
#include <future>
#include <latch>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/AppModel/PageReads.h"
#include "QuorvelModels/AppModel/ScreenModel.h"
#include "support/AppModelRig.h"
#include "support/MainAwait.h"
#include "support/WaitLimit.h"

using namespace quorvel;
using namespace quorvel::testing;

namespace ScreenModelTests {

// Writes each hook it hears, after its name, into a log shared by every fake of a test.
class Fake final : public ScreenModel {
  public:
    Fake(std::string name, std::vector<std::string>& log, std::optional<Page::Screen> page = std::nullopt,
         bool forApp = true)
        : name_(std::move(name)), log_(log), page_(page), forApp_(forApp) {}

    std::optional<Page::Screen> screen() const override { return page_; }
    bool loadsForApp() const override { return forApp_; }
    MainTask<void> load(AppModel&, std::optional<TrackedApp> app) override {
        note("load " + (app ? app->name : std::string("none")));
        co_return;
    }
    void appShown(AppModel&, const std::optional<TrackedApp>& app) override {
        note("shown " + (app ? app->name : std::string("none")));
    }
    MainTask<void> refreshBeforePage(AppModel&) override {
        note("before");
        co_return;
    }
    MainTask<void> refreshAfterPage(AppModel&) override {
        note("after");
        co_return;
    }
    MainTask<void> briefSaved(AppModel&, TrackedApp app) override {
        note("brief " + app.name);
        co_return;
    }
    std::optional<DataTable> table(const AppModel&) const override {
        return DataTable{name_, {"column"}, {{"row"}}};
    }

  private:
    void note(const std::string& what) { log_.push_back(name_ + " " + what); }
    std::string name_;
    std::vector<std::string>& log_;
    std::optional<Page::Screen> page_;
    bool forApp_;
};

// A page read of the keyword pages: loaded with the keyword's app.
class KeywordPageFake final : public ScreenModel {
  public:
    explicit KeywordPageFake(std::vector<std::string>& log) : log_(log) {}
    bool shows(const Page& page) const override { return std::holds_alternative<Page::Keyword>(page.value); }
    MainTask<void> load(AppModel&, std::optional<TrackedApp> app) override {
        log_.push_back("keyword load " + (app ? app->name : std::string("none")));
        co_return;
    }

  private:
    std::vector<std::string>& log_;
};

// Once armed, the first app shown to it has every reader of the database held by threads of its own,
// a job queued that lets them go, and then a throw: the refresh that put the start page on screen
// ends there, while its read beside the page still has its second half to read.
class HoldingFake final : public ScreenModel {
  public:
    HoldingFake(MainQueue& queue, QuorvelDatabase& db) : queue_(queue), db_(db) {}
    ~HoldingFake() override {
        letGo(false);
        for (std::thread& holder : holders_)
            holder.join();
    }

    bool armed = false;
    // Whether the queued job let the readers go, rather than the limit.
    bool letGoByTheJob = false;

    void appShown(AppModel&, const std::optional<TrackedApp>&) override {
        if (!std::exchange(armed, false))
            return;
        const size_t readers = db_.writer().readerCount();
        std::latch inside(static_cast<std::ptrdiff_t>(readers));
        for (size_t n = 0; n < readers; ++n)
            holders_.emplace_back([this, &inside] {
                db_.read([&](SQLiteConnection&) {
                    inside.count_down();
                    std::unique_lock lock(mutex_);
                    open_.wait_for(lock, waitLimit, [this] { return gone_; });
                });
            });
        inside.wait();
        queue_.post([this] { letGo(true); });
        throw std::runtime_error("the app could not be shown");
    }

  private:
    void letGo(bool byTheJob) {
        {
            std::lock_guard lock(mutex_);
            if (!gone_)
                letGoByTheJob = byTheJob;
            gone_ = true;
        }
        open_.notify_all();
    }

    MainQueue& queue_;
    QuorvelDatabase& db_;
    std::vector<std::thread> holders_;
    std::mutex mutex_;
    std::condition_variable open_;
    bool gone_ = false;
};

// A model whose start read is held until `open` is set, noting when it begins and ends, and the
// refresh's steps around the page.
class StartFake final : public ScreenModel {
  public:
    StartFake(std::vector<std::string>& log, std::shared_future<void> open)
        : log_(log), open_(std::move(open)) {}

    MainTask<void> refreshBeforePage(AppModel&) override {
        log_.push_back("a before");
        co_return;
    }
    MainTask<void> refreshAfterPage(AppModel&) override {
        log_.push_back("a after");
        co_return;
    }
    MainTask<void> readAtStart(AppModel&) override {
        log_.push_back("a start read");
        auto waiting = offMain([open = open_] { open.wait_for(waitLimit); });
        co_await waiting;
        log_.push_back("a start read ends");
    }
    MainTask<std::optional<Page>> readAhead(AppModel&, TrackedApp, Day) override {
        log_.push_back("a read ahead");
        co_return std::nullopt;
    }

  private:
    std::vector<std::string>& log_;
    std::shared_future<void> open_;
};

// The overview, noting at its load whether the trackings' figures were set.
class TodayFake final : public ScreenModel {
  public:
    explicit TodayFake(std::vector<std::string>& log) : log_(log) {}
    bool shows(const Page& page) const override { return std::holds_alternative<Page::Today>(page.value); }
    MainTask<void> load(AppModel& model, std::optional<TrackedApp>) override {
        log_.push_back(model.phraseCounts.untracked().empty() ? "today load, uncounted"
                                                              : "today load, counted");
        co_return;
    }

  private:
    std::vector<std::string>& log_;
};

MainTask<void> starting(std::shared_ptr<AppModel> model, bool& ended) {
    co_await model->refreshAtStart();
    ended = true;
}

MainTask<void> refreshing(std::shared_ptr<AppModel> model, bool& ended) {
    try {
        co_await model->refresh();
    } catch (const std::runtime_error&) {
    }
    ended = true;
}

// The log's entries that begin with one of the prefixes, in order.
std::vector<std::string> only(const std::vector<std::string>& log, const std::vector<std::string>& words) {
    std::vector<std::string> kept;
    for (const std::string& entry : log)
        for (const std::string& word : words)
            if (entry.find(" " + word) != std::string::npos) {
                kept.push_back(entry);
                break;
            }
    return kept;
}

MainTask<void> saving(std::shared_ptr<AppModel> model, TrackedApp app, ActionOutcome& out) {
    out = co_await model->saveBrief("A calm app.", std::move(app));
}

struct ScreensRig : AppModelRig {
    std::vector<std::string> log;
    TrackedApp first = follow(Store::appStore, "81818", "First", true);
    TrackedApp second = follow(Store::appStore, "91919", "Second", true);

    // The fakes in place of the set-up's models, and both apps' products shown.
    void drive(std::vector<std::shared_ptr<ScreenModel>> fakes) {
        ScreenModels screens;
        screens.driven = std::move(fakes);
        model->adopt(std::move(screens));
        model->products = {product("First", true, {first}), product("Second", true, {second})};
    }

    // The start's refresh with no page on screen, the log cleared before it: whether it ended.
    bool startFromNoPage() {
        model->page = std::nullopt;
        settle();
        log.clear();
        bool ended = false;
        startOnMain(queue, starting(model, ended));
        return queue.runUntil([&] { return ended; }, waitLimit);
    }
};

}  // namespace ScreenModelTests

using ScreenModelTests::Fake;
using ScreenModelTests::ScreensRig;

TEST(ScreenModel, EveryModelHearsOfEachNewAppOnScreen) {
    ScreensRig rig;
    rig.drive({std::make_shared<Fake>("a", rig.log), std::make_shared<Fake>("b", rig.log)});
    rig.model->lastProductID = "mine|Second";
    rig.model->lastProductID = "mine|Second";  // the same app: nothing new
    rig.settle();
    EXPECT_EQ(
        ScreenModelTests::only(rig.log, {"shown"}),
        (std::vector<std::string>{"a shown First", "b shown First", "a shown Second", "b shown Second"}));
}

TEST(ScreenModel, ItsPageLoadsItWithThePagesAppOrBeforeAnyIsChosen) {
    ScreensRig rig;
    rig.drive({std::make_shared<Fake>("steps", rig.log, Page::Screen::nextSteps, false),
               std::make_shared<Fake>("reviews", rig.log, Page::Screen::reviews)});
    rig.model->page = Page::nextSteps();
    rig.settle();
    rig.model->page = Page::reviews();
    rig.settle();
    rig.model->page = Page::ideas();  // a page without a model of its own
    rig.settle();
    EXPECT_EQ(ScreenModelTests::only(rig.log, {"load"}),
              (std::vector<std::string>{"steps load none", "reviews load First"}));
}

TEST(ScreenModel, APageOfAnotherKindLoadsTheModelThatShowsIt) {
    ScreensRig rig;
    rig.drive({std::make_shared<Fake>("reviews", rig.log, Page::Screen::reviews),
               std::make_shared<ScreenModelTests::KeywordPageFake>(rig.log)});
    rig.model->page = Page::keyword(*rig.second.id, 7);
    rig.settle();
    rig.model->page = Page::market(*rig.second.id, "us");  // shown by no model here: nothing is read
    rig.settle();
    EXPECT_EQ(ScreenModelTests::only(rig.log, {"load"}), (std::vector<std::string>{"keyword load Second"}));
}

TEST(ScreenModel, ARefreshGoesToEveryModelBeforeAndAfterTheShownPage) {
    ScreensRig rig;
    rig.drive({std::make_shared<Fake>("a", rig.log, Page::Screen::nextSteps, false),
               std::make_shared<Fake>("b", rig.log)});
    rig.model->page = Page::nextSteps();
    rig.settle();
    rig.log.clear();
    ASSERT_TRUE(awaitOnMain(rig.queue, rig.model->refresh()));
    EXPECT_EQ(ScreenModelTests::only(rig.log, {"before", "load", "after"}),
              (std::vector<std::string>{"a before", "b before", "a load none", "a after", "b after"}));
}

TEST(ScreenModel, TheShownPagesTableIsItsModels) {
    ScreensRig rig;
    rig.drive({std::make_shared<Fake>("Reviews", rig.log, Page::Screen::reviews)});
    rig.model->page = Page::reviews();
    EXPECT_EQ(rig.model->currentTable(), (DataTable{"Reviews", {"column"}, {{"row"}}}));
    rig.model->page = Page::proposer();  // no model of its own here
    EXPECT_FALSE(rig.model->currentTable());
    rig.settle();
}

TEST(ScreenModel, ASavedBriefIsToldToEveryModel) {
    ScreensRig rig;
    rig.drive({std::make_shared<Fake>("a", rig.log), std::make_shared<Fake>("b", rig.log)});
    ActionOutcome saved;
    ASSERT_TRUE(awaitOnMain(rig.queue, ScreenModelTests::saving(rig.model, rig.second, saved)));
    EXPECT_TRUE(saved.succeeded);
    EXPECT_EQ(ScreenModelTests::only(rig.log, {"brief"}),
              (std::vector<std::string>{"a brief Second", "b brief Second"}));
}

// The start's refresh begins each model's start read once its page is read (so that the start read
// takes none of the cores the page's read needs) and goes on beside it, to its end, while the start
// read is still under way; the pages are read ahead once the start read has ended; a later refresh
// begins neither.
TEST(ScreenModel, TheStartsReadsBeginOnceItsPageIsReadAndRunBesideTheRestOfItsRefresh) {
    ScreensRig rig;
    std::promise<void> open;
    rig.drive({std::make_shared<ScreenModelTests::StartFake>(rig.log, open.get_future().share()),
               std::make_shared<Fake>("page", rig.log, Page::Screen::nextSteps, false)});
    rig.model->page = Page::nextSteps();
    rig.settle();
    rig.log.clear();
    bool ended = false;
    startOnMain(rig.queue, ScreenModelTests::starting(rig.model, ended));
    ASSERT_TRUE(rig.queue.runUntil([&] { return ended; }, waitLimit));
    const std::vector<std::string> refreshed{"a before",     "page before", "page load none",
                                             "a start read", "a after",     "page after"};
    EXPECT_EQ(rig.log, refreshed);

    open.set_value();
    ASSERT_TRUE(rig.queue.runUntil([&] { return rig.log.back() == "a read ahead"; }, waitLimit));
    std::vector<std::string> ahead = refreshed;
    ahead.insert(ahead.end(), {"a start read ends", "a read ahead"});
    EXPECT_EQ(rig.log, ahead);
    rig.log.clear();
    ASSERT_TRUE(awaitOnMain(rig.queue, rig.model->refresh()));
    EXPECT_EQ(rig.log, (std::vector<std::string>{"a before", "page before", "page load none", "a after",
                                                 "page after"}));
}

// The start page, unless the environment opens one, is read beside the trackings' figures rather than
// after them: its load begins before they are set.
TEST(ScreenModel, TheStartPageIsReadBesideTheTrackingsFigures) {
    ScreensRig rig;
    rig.drive({std::make_shared<ScreenModelTests::TodayFake>(rig.log)});
    const int64_t idea = *rig.db().addConcept("sleep").id;
    const int64_t phrase = *rig.db().addPhrase(idea, Market::make(Store::appStore, "us", "en"), "sleep").id;
    rig.db().track(*rig.first.id, phrase, Day{2024, 1, 1});
    ASSERT_TRUE(rig.startFromNoPage());
    ASSERT_FALSE(rig.log.empty());
    EXPECT_EQ(rig.log.front(), "today load, uncounted");
    EXPECT_EQ(rig.model->phraseCounts.untracked().at("mine|First"), 1);
}

// The overview's read runs beside the trackings', but its data lands only once their counts are set:
// no view of the start page is drawn beside a sidebar still counting nothing. The same on a refresh
// of the page on screen, whose counts of before would stand beside the new data.
TEST(ScreenModel, ThePagesDataLandsOnlyOnceTheKeywordCountsAreSet) {
    ScreensRig rig;
    const int64_t idea = *rig.db().addConcept("sleep").id;
    const Market market = Market::make(Store::appStore, "us", "en");
    rig.db().track(*rig.first.id, *rig.db().addPhrase(idea, market, "sleep").id, Day{2024, 1, 1});
    rig.model->page = std::nullopt;
    rig.settle();
    // The counts of "mine|First" as each overview lands, read between the queue's jobs.
    std::vector<int64_t> countedAtLanding;
    bool landed = false;
    auto note = [&] {
        const bool read = rig.model->pageReads().overviewRead.untracked().has_value();
        if (read && !landed) {
            const std::map<std::string, int64_t>& counts = rig.model->phraseCounts.untracked();
            auto found = counts.find("mine|First");
            countedAtLanding.push_back(found == counts.end() ? 0 : found->second);
        }
        landed = read;
    };
    bool ended = false;
    startOnMain(rig.queue, ScreenModelTests::starting(rig.model, ended));
    ASSERT_TRUE(rig.queue.runUntil([&] { return note(), ended; }, waitLimit));
    ASSERT_FALSE(countedAtLanding.empty());
    EXPECT_EQ(countedAtLanding.front(), 1);

    rig.db().track(*rig.first.id, *rig.db().addPhrase(idea, market, "sleep sounds").id, Day{2024, 1, 1});
    rig.model->pageReads().overviewRead = std::nullopt;
    landed = false;
    countedAtLanding.clear();
    bool refreshed = false;
    startOnMain(rig.queue, [](std::shared_ptr<AppModel> model, bool& done) -> MainTask<void> {
        co_await model->refresh();
        done = true;
    }(rig.model, refreshed));
    ASSERT_TRUE(rig.queue.runUntil([&] { return note(), refreshed; }, waitLimit));
    ASSERT_FALSE(countedAtLanding.empty());
    EXPECT_EQ(countedAtLanding.front(), 2);
}

// The opening of the start page reads nothing of its own: the start's refresh reads the page once.
// (A load of the opening beside the refresh's would read the same page twice at once, the first
// read left unused.) A page opened afterwards is read by its opening as always.
TEST(ScreenModel, TheStartPageIsReadOnce) {
    ScreensRig rig;
    rig.drive({std::make_shared<ScreenModelTests::TodayFake>(rig.log)});
    ASSERT_TRUE(rig.startFromNoPage());
    rig.settle();
    EXPECT_EQ(rig.log, (std::vector<std::string>{"today load, uncounted"}));

    rig.log.clear();
    rig.model->page = Page::today(rig.model->products.untracked()[1].id);
    rig.settle();
    EXPECT_EQ(rig.log, (std::vector<std::string>{"today load, counted"}));
}

// A refresh that ends early, its read beside the page not yet over, leaves the main thread to serve
// its queue while that read waits for the database: the job that lets the database go runs.
TEST(ScreenModel, ARefreshEndedEarlyNeverHoldsTheMainThreadForItsReadBeside) {
    ScreensRig rig;
    auto holding = std::make_shared<ScreenModelTests::HoldingFake>(rig.queue, rig.db());
    rig.drive({holding});
    // The other product's app on screen, so that the start page brings the first one's.
    rig.model->lastProductID = rig.model->products.untracked()[1].id;
    rig.model->page = std::nullopt;
    rig.settle();
    ASSERT_FALSE(rig.model->page.untracked());
    ASSERT_EQ(rig.model->appOnScreen()->id, rig.second.id);
    holding->armed = true;
    bool ended = false;
    startOnMain(rig.queue, ScreenModelTests::refreshing(rig.model, ended));
    ASSERT_TRUE(rig.queue.runUntil([&] { return ended; }, waitLimit));
    EXPECT_TRUE(holding->letGoByTheJob);
    EXPECT_FALSE(holding->armed);
    rig.settle();
}
