// The plan sheet: its view of the open form, the requests' parameters read into a prefill or one
// edit, and creating the planned app through the model (one write, then its launch plan is shown).
#include <gtest/gtest.h>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Database/AppBriefs.h"
#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/Records/Onboarding/AppBrief.h"
#include "QuorvelCore/Strings/Notice.h"
#include "QuorvelCore/Strings/Plan.h"
#include "QuorvelModels/PlanAppForm/PlanAppForm.h"
#include "QuorvelModels/PlanSheet/PlanSheetPresenter.h"
#include "QuorvelModels/Server/ServerRequest.h"
#include "support/AppModelRig.h"
#include "support/ModelHandle.h"

using namespace quorvel;
using namespace quorvel::testing;
using Edit = PlanSheetPresenter::Edit;

namespace {

// The decoded request is dereferenced at once, so params must be a whole JSON value that decode()
// accepts.
ServerRequest request(const std::string& params) {
    return *ServerRequest::decode(R"({"id": 1, "method": "planEdit", "params": )" + params + "}");
}

// Region US gives us as the chosen country; a country in the prefill goes before it, so a test
// finds its own at index 0.
std::shared_ptr<PlanAppForm> sheet(PlanPrefill prefill = {}) {
    return std::make_shared<PlanAppForm>(prefill, std::string("US"));
}

}  // namespace

TEST(PlanSheetPresenter, NoSheetNoView) {
    AppModelRig rig;
    EXPECT_FALSE(PlanSheetPresenter::present(*rig.model));
    rig.handle().planApp({});
    ASSERT_TRUE(PlanSheetPresenter::present(*rig.model));
    EXPECT_EQ(PlanSheetPresenter::present(*rig.model)->id, rig.handle().planSheet.untracked()->id);
}

TEST(PlanSheetPresenter, AFreshSheetAsksForAName) {
    const std::shared_ptr<PlanAppForm> form = sheet();
    const PlanSheetPresenter::View view = PlanSheetPresenter::view(*form);
    EXPECT_FALSE(view.canCreate);
    EXPECT_EQ(view.refusal, Strings::Plan::nameNeeded());
    EXPECT_EQ(view.brief.count, "0/500");
    EXPECT_FALSE(view.brief.over);
    EXPECT_EQ(view.store.choices.size(), 2u);
    EXPECT_EQ(view.store.choices[0].value, "ios");
    EXPECT_TRUE(view.store.choices[0].chosen);
    EXPECT_EQ(view.store.choices[1].glyph, Ph::googlePlayLogo);
    // A failure's text goes out only when there is one: otherwise the key is left out of the JSON,
    // not sent as null.
    const JSON json = view;
    EXPECT_FALSE(json.contains("refused"));
    EXPECT_EQ(json["warningCircle"], 0xE4E2);
    EXPECT_EQ(json["id"].get<std::string>().size(), 36u);
}

TEST(PlanSheetPresenter, ABriefTooLongIsCountedAndRefused) {
    const std::shared_ptr<PlanAppForm> form = sheet();
    form->name = "Soon";
    // 503 characters are typed, but the two spaces at the end are trimmed before counting: 501 of
    // 500, and the refusal gives the same two numbers.
    form->brief = std::string(501, 'b') + "  ";
    const PlanSheetPresenter::View view = PlanSheetPresenter::view(*form);
    EXPECT_EQ(view.brief.count, "501/500");
    EXPECT_TRUE(view.brief.over);
    EXPECT_EQ(view.refusal, Strings::Plan::briefTooLong(501, 500));
}

TEST(PlanSheetPresenter, ACountryWithoutAStoreStaysChosenAndNamed) {
    // zz is taken into the form as given, ahead of us. With the name and the brief filled, the
    // country is what remains to refuse, and the refusal shows it in capitals.
    const std::shared_ptr<PlanAppForm> form = sheet(PlanPrefill{"Soon", {}, Store::appStore, "zz"});
    form->brief = "Recipes";
    const PlanSheetPresenter::View view = PlanSheetPresenter::view(*form);
    EXPECT_EQ(view.countries.chosen[0].code, "zz");
    EXPECT_EQ(view.refusal, Strings::Plan::unknownCountry("ZZ"));
    // A request cannot toggle zz: edit() reads no edit from it, though the form may hold the code.
    EXPECT_FALSE(PlanSheetPresenter::edit(request(R"({"toggle": "zz"})")));
}

// A request gives at most one edit, the first usable field in the presenter's order and not in the
// JSON's: name wins over brief though it is written second. A value that cannot be used is passed
// over, so the store mac leaves the toggle beside it to be read. An empty name is an edit, a
// number is not. The case of a country code is left for the form to settle.
TEST(PlanSheetPresenter, OneEditIsReadInTheFieldsOrder) {
    struct Case {
        const char* params;
        std::optional<Edit> want;
    };
    const std::vector<Case> cases = {
        {R"({"brief": "b", "name": "n"})", Edit{Edit::Name{"n"}}},
        {R"({"name": ""})", Edit{Edit::Name{""}}},
        {R"({"name": 5})", std::nullopt},
        {R"({"keywords": "a, b"})", Edit{Edit::Keywords{"a, b"}}},
        {R"({"store": "ipad"})", std::nullopt},
        {R"({"store": "mac", "toggle": "fr"})", Edit{Edit::Toggle{"fr"}}},
        {R"({"store": "android"})", Edit{Edit::ChosenStore{Store::googlePlay}}},
        {R"({"toggle": "FR"})", Edit{Edit::Toggle{"FR"}}},
        {R"({})", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlanSheetPresenter::edit(request(c.params)), c.want) << c.params;
}

TEST(PlanSheetPresenter, EditsReachTheForm) {
    const std::shared_ptr<PlanAppForm> form = sheet();
    PlanSheetPresenter::apply(Edit{Edit::ChosenStore{Store::googlePlay}}, *form);
    EXPECT_EQ(form->store.get(), Store::googlePlay);
    const std::vector<std::string> addable = form->addable();
    EXPECT_EQ(std::count(addable.begin(), addable.end(), "cn"), 0);
    PlanSheetPresenter::apply(Edit{Edit::Toggle{"FR"}}, *form);
    // sa is not among the addable countries, yet apply() adds it: addable() is what the form
    // offers, not a limit on toggles.
    PlanSheetPresenter::apply(Edit{Edit::Toggle{"sa"}}, *form);
    const std::vector<std::string> chosen = form->countries.get();
    EXPECT_NE(std::find(chosen.begin(), chosen.end(), "fr"), chosen.end());
    EXPECT_NE(std::find(chosen.begin(), chosen.end(), "sa"), chosen.end());
    PlanSheetPresenter::apply(Edit{Edit::Toggle{"fr"}}, *form);
    EXPECT_EQ(std::count(form->countries.get().begin(), form->countries.get().end(), "fr"), 0);
}

TEST(PlanSheetPresenter, ThePrefillKeepsAListAsItCameAndSplitsAText) {
    const auto prefill = [](const std::string& params) {
        return PlanSheetPresenter::prefill(
            *ServerRequest::decode(R"({"id": 1, "method": "planApp", "params": )" + params + "}"));
    };
    EXPECT_EQ(prefill(R"({"phrases": ["notes", "notes"]})").phrases,
              (std::vector<std::string>{"notes", "notes"}));
    // In a raw string the \n reaches the JSON reader as an escape and becomes a line break there.
    // The text is split at the comma and at the break, and Notes falls away as a repeat of notes:
    // three parts, two phrases.
    EXPECT_EQ(prefill(R"({"phrases": "notes, Notes\nlists"})").phrases,
              (std::vector<std::string>{"notes", "lists"}));
    EXPECT_EQ(prefill(R"({"store": "mac", "country": "FR", "name": "Soon"})"),
              (PlanPrefill{"Soon", {}, Store::mac, "FR"}));
    // An unknown store and an empty country count as not given: the result equals a default
    // prefill.
    EXPECT_EQ(prefill(R"({"store": "windows", "country": ""})"), PlanPrefill{});
    EXPECT_EQ(PlanAppForm(prefill(R"({"phrases": ["notes", "notes"]})"), std::nullopt).keywords.get(),
              "notes, notes");
}

TEST(PlanSheetPresenter, CreatingShowsTheNewAppsLaunchPlanAndClosesTheSheet) {
    AppModelRig rig;
    rig.handle().planApp(PlanPrefill{"Soon", {"recipes"}, Store::appStore, "fr"});
    // This pointer keeps the form alive after the sheet is closed, so its flags can still be read
    // below.
    const std::shared_ptr<PlanAppForm> form = rig.handle().planSheet.untracked();
    form->brief = "Recipes for one";
    // Two creations asked in a row: the second finds the first running.
    startOnMain(rig.queue, PlanSheetPresenter::create(form, rig.model));
    startOnMain(rig.queue, PlanSheetPresenter::create(form, rig.model));
    rig.settle();
    EXPECT_FALSE(rig.handle().planSheet.untracked());
    EXPECT_FALSE(form->creating.untracked());
    EXPECT_FALSE(form->refused.untracked());
    const std::vector<TrackedApp> apps = rig.db().apps();
    ASSERT_EQ(apps.size(), 1u);
    EXPECT_EQ(rig.handle().page.untracked(), Page::launchPlan());
    EXPECT_EQ(rig.handle().lastProductID.untracked(), "mine|Soon");
    EXPECT_TRUE(rig.handle().unreleased.untracked().contains(*apps[0].id));
    EXPECT_EQ(AppBriefs::brief(rig.db(), *apps[0].id)->text, "Recipes for one");
    // The count comes from the stored trackings, so the notice is checked against what was written
    // and not against the prefill's phrases.
    const int64_t keywords = static_cast<int64_t>(rig.db().trackings(*apps[0].id).size());
    EXPECT_EQ(rig.handle().notice.untracked(), Strings::Plan::created("Soon", keywords));
}

TEST(PlanSheetPresenter, AFailedCreationStaysOnTheSheet) {
    AppModelRig rig;
    rig.handle().planApp(PlanPrefill{"Soon", {"recipes"}, Store::appStore, "fr"});
    const std::shared_ptr<PlanAppForm> form = rig.handle().planSheet.untracked();
    form->brief = "Recipes for one";
    // The trigger aborts the insert into app_brief. The app must then be gone too, which holds
    // only if both are written in one transaction: an app row committed by itself would still be
    // there at the end.
    rig.db().write([](SQLiteConnection& connection) {
        connection.execute(
            "CREATE TRIGGER no_brief BEFORE INSERT ON app_brief BEGIN SELECT RAISE(ABORT, 'full'); END");
    });
    startOnMain(rig.queue, PlanSheetPresenter::create(form, rig.model));
    rig.settle();
    EXPECT_EQ(rig.handle().planSheet.untracked(), form);
    ASSERT_TRUE(form->refused.untracked());
    // Only the start is compared, so the reason that follows it is not pinned down here.
    EXPECT_TRUE(form->refused.untracked()->starts_with(Strings::Notice::addFailed("")));
    EXPECT_TRUE(rig.db().apps().empty());  // nothing of the plan stays
    EXPECT_EQ(PlanSheetPresenter::view(*form).refused, form->refused.untracked());
}

TEST(PlanSheetPresenter, ASheetOpenedMeanwhileStaysOpen) {
    AppModelRig rig;
    rig.handle().planApp(PlanPrefill{"Soon", {}, Store::appStore, "fr"});
    const std::shared_ptr<PlanAppForm> form = rig.handle().planSheet.untracked();
    form->brief = "Recipes for one";
    startOnMain(rig.queue, PlanSheetPresenter::create(form, rig.model));
    // A second sheet replaces the first before its creation has settled. The creation may close
    // the sheet only if it is still its own; closing whatever is open would lose what the user has
    // begun there. The app is created all the same.
    rig.handle().planApp({});
    const std::shared_ptr<PlanAppForm> other = rig.handle().planSheet.untracked();
    rig.settle();
    EXPECT_EQ(rig.handle().planSheet.untracked(), other);
    EXPECT_EQ(rig.db().apps().size(), 1u);
}

TEST(PlanSheetPresenter, SavingABriefAndEmptyingIt) {
    AppModelRig rig;
    const TrackedApp soon = rig.follow(Store::appStore, "draft-1", "Soon", true);
    ActionOutcome outcome;
    // A coroutine lambda reaches its captures through the closure, so the closure is a named local
    // that outlives the task. The text is taken by value, which keeps it in the coroutine's frame.
    const auto save = [&](std::string text) -> MainTask<void> {
        outcome = co_await rig.handle().saveBrief(text, soon);
    };
    EXPECT_TRUE(awaitOnMain(rig.queue, save("  Recipes  ")));
    EXPECT_EQ(outcome, (ActionOutcome{Strings::Plan::saved(), true}));
    EXPECT_EQ(AppBriefs::brief(rig.db(), *soon.id)->text, "Recipes");
    // Saving an empty text leaves no stored brief at all, not an empty one, and counts as a
    // success.
    EXPECT_TRUE(awaitOnMain(rig.queue, save("")));
    EXPECT_TRUE(outcome.succeeded);
    EXPECT_FALSE(AppBriefs::brief(rig.db(), *soon.id));
    TrackedApp unsaved = soon;
    // Without an id there is no stored app to attach a brief to. The task still runs to its end;
    // the failure is in the outcome, which held a success from the save before.
    unsaved.id.reset();
    const auto saveUnsaved = [&]() -> MainTask<void> {
        outcome = co_await rig.handle().saveBrief("x", unsaved);
    };
    EXPECT_TRUE(awaitOnMain(rig.queue, saveUnsaved()));
    EXPECT_FALSE(outcome.succeeded);
}
