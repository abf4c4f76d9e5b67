// The plan-an-app sheet's form: what it opens with, its counts and checks, and its observed edits.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "QuorvelModels/PlanAppForm/PlanAppForm.h"

using namespace quorvel;
using Codes = std::vector<std::string>;

// An iPad or Mac prefill opens as App Store, while Google Play is kept. Countries come in lower
// case and without repeats, the prefill's own or the region's first and us after it: region FR
// gives fr, us, region US gives us alone, and no region still gives us.
TEST(PlanAppForm, OpensWithThePrefillAndTheRegionsCountries) {
    struct Case {
        const char* name;
        PlanPrefill prefill;
        std::optional<std::string> region;
        Store store;
        Codes countries;
        std::string keywords;
    };
    const std::vector<Case> cases = {
        {"iPad plans for the App Store",
         {"Soon", {}, Store::iPad, std::nullopt},
         "FR",
         Store::appStore,
         {"fr", "us"},
         ""},
        {"Mac too", {"Soon", {}, Store::mac, std::nullopt}, "US", Store::appStore, {"us"}, ""},
        {"Google Play stays",
         {"Soon", {"habit tracker", "daily habits"}, Store::googlePlay, std::nullopt},
         std::nullopt,
         Store::googlePlay,
         {"us"},
         "habit tracker, daily habits"},
        {"prefill country first",
         {"Soon", {}, Store::appStore, "DE"},
         "US",
         Store::appStore,
         {"de", "us"},
         ""},
        {"no repeat", {"Soon", {}, Store::appStore, "FR"}, "fr", Store::appStore, {"fr", "us"}, ""},
    };
    for (const Case& test : cases) {
        const PlanAppForm form(test.prefill, test.region);
        EXPECT_EQ(form.name.untracked(), "Soon") << test.name;
        EXPECT_EQ(form.store.untracked(), test.store) << test.name;
        EXPECT_EQ(form.countries.untracked(), test.countries) << test.name;
        EXPECT_EQ(form.keywords.untracked(), test.keywords) << test.name;
        EXPECT_EQ(form.brief.untracked(), "") << test.name;
        EXPECT_FALSE(form.creating.untracked()) << test.name;
        EXPECT_FALSE(form.refused.untracked()) << test.name;
    }
    EXPECT_NE(PlanAppForm({}, std::nullopt).id, PlanAppForm({}, std::nullopt).id);
}

TEST(PlanAppForm, TheBriefIsCountedTrimmedAndChecked) {
    PlanAppForm form({"Soon", {"cook"}, Store::appStore, std::nullopt}, "US");
    // Two spaces, 500 letters and a line break make 503 characters, but the count is taken after
    // trimming: 500, with 0 left. The limit itself is accepted, and request() carries the trimmed
    // text.
    form.brief = "  " + std::string(500, 'b') + "\n";
    EXPECT_EQ(form.briefCount(), 500);
    EXPECT_EQ(form.briefLeft(), 0);
    EXPECT_FALSE(form.refusal());
    EXPECT_TRUE(form.canCreate());
    EXPECT_EQ(form.request(),
              (AppPlanRequest{"Soon", std::string(500, 'b'), Store::appStore, {"us"}, {"cook"}}));

    // One past the limit, briefLeft() goes below zero instead of stopping there: 500 - 501 = -1.
    // The refusal carries the count.
    form.brief = std::string(501, 'b');
    EXPECT_EQ(form.briefLeft(), -1);
    EXPECT_EQ(form.refusal(), AppPlanner::Refusal::briefTooLong(501));
    EXPECT_FALSE(form.canCreate());

    form.brief = "x";
    form.name = "   ";
    EXPECT_EQ(form.refusal(), AppPlanner::Refusal::nameNeeded());

    form.name = "Soon";
    // A running creation is no refusal, so refusal() alone does not tell whether the form can be
    // sent; canCreate() adds that condition.
    form.creating = true;
    EXPECT_FALSE(form.refusal());
    EXPECT_FALSE(form.canCreate());  // not while a creation runs
}

TEST(PlanAppForm, TogglingAddsAtTheEndOrRemoves) {
    // Region FR opens the form on fr, us. Toggling FR matches fr whatever its case and leaves us;
    // toggling fr again puts it after us, not back in its old first place.
    PlanAppForm form({"Soon", {}, Store::appStore, std::nullopt}, "FR");
    form.toggle("FR");
    EXPECT_EQ(form.countries.untracked(), Codes{"us"});
    form.toggle("fr");
    EXPECT_EQ(form.countries.untracked(), (Codes{"us", "fr"}));
}

TEST(PlanAppForm, OnlyFirstWaveCountriesNotChosenAndWithAMarketAreAddable) {
    PlanAppForm form({"Soon", {}, Store::googlePlay, std::nullopt}, "FR");
    const Codes addable = form.addable();
    // 32 - 2 - 1 = 29. The absence of sa is not part of that subtraction, so it is outside the 32
    // to begin with.
    EXPECT_EQ(addable.size(), 32u - 2u - 1u);  // fr and us chosen, no Google Play in cn
    EXPECT_EQ(addable.front(), "de");
    EXPECT_EQ(std::count(addable.begin(), addable.end(), "cn"), 0);
    EXPECT_EQ(std::count(addable.begin(), addable.end(), "sa"), 0);
    form.store = Store::appStore;
    const Codes onAppStore = form.addable();
    EXPECT_EQ(std::count(onAppStore.begin(), onAppStore.end(), "cn"), 1);
}

TEST(PlanAppForm, EditsNotifyOnlyWhenTheyChangeSomethingButTogglesAlways) {
    PlanAppForm form({"Soon", {}, Store::appStore, std::nullopt}, "US");
    struct Case {
        const char* name;
        std::function<void()> read;
        std::function<void()> edit;
        bool notifies;
    };
    // Setting a field to what it already holds, Soon over Soon or us over us, wakes no watch.
    // Reads made inside a method count too: canCreate() looks at the store, so changing the store
    // wakes its reader.
    const std::vector<Case> cases = {
        {"an equal name", [&] { (void)form.name.get(); }, [&] { form.name = "Soon"; }, false},
        {"a new brief", [&] { (void)form.briefCount(); }, [&] { form.brief = "x"; }, true},
        {"an equal list", [&] { (void)form.countries.get(); }, [&] { form.countries = Codes{"us"}; }, false},
        {"a toggle", [&] { (void)form.addable(); }, [&] { form.toggle("de"); }, true},
        {"the store behind canCreate", [&] { (void)form.canCreate(); },
         [&] { form.store = Store::googlePlay; }, true},
    };
    // A watch that saw no change stays armed: each keeps its own flag for the whole test.
    std::vector<int> notified(cases.size(), 0);
    for (size_t index = 0; index < cases.size(); ++index) {
        // The index is copied, since the callback can run in a later turn of the loop: the watch
        // left by the equal list is woken by the toggle of the next case, and sets flag 2, already
        // checked, instead of the toggle's flag 3.
        Observation::track(cases[index].read, [&notified, index] { notified[index] = 1; });
        cases[index].edit();
        EXPECT_EQ(notified[index] == 1, cases[index].notifies) << cases[index].name;
    }
}
