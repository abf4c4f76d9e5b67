// The local-words sheet's view: the actions, cost and status lines, the groups with their fold, and
// each row by its state, its candidates' marks and the store checks of its choice.
#include "QuorvelModels/LocalWords/LocalWordsPresenter.h"

#include <gtest/gtest.h>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/JSONStream.h"
#include "QuorvelCore/Records/AI/AIQuota.h"
#include "QuorvelCore/Strings/AIService.h"
#include "QuorvelCore/Strings/Count.h"
#include "QuorvelCore/Strings/Lists.h"
#include "QuorvelCore/Strings/LocalWords.h"
#include "QuorvelCore/Strings/Onboarding.h"
#include "QuorvelCore/Strings/Quoted.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelModels/LocalWords/LocalWordsModel.h"
#include "support/AppModelRig.h"

namespace LocalWordsPresenterTests {

using namespace quorvel;
using namespace quorvel::testing;

using Model = LocalWordsModel;
using State = Model::Row::State;

// Two different days, so that a test can tell which of several checks gave the day shown.
const Day day1{2026, 12, 18};
const Day day2{2026, 12, 20};

// As in the model's tests, the country code serves as the language too.
Phrase phrase(int64_t id, Store store, const std::string& country,
              const std::string& text = "calorie tracker") {
    return Phrase{id, 1, Market::on(store, country, country), text};
}

// Concept and store are fixed, so needs that differ just in country fall into one group with a row
// for each country.
LocalWordNeed need(int64_t id, const std::string& country, const std::string& text = "calorie tracker") {
    LocalWordNeed made;
    made.phrase = phrase(id, Store::appStore, country, text);
    made.concept_ = "calorie tracker";
    made.mine = {1};
    return made;
}

Model::Candidate word(const std::string& text, std::map<Store, StoreCheck> checks = {},
                      LocalCandidate::Source source = LocalCandidate::Source::agent) {
    return Model::Candidate{text, source, std::move(checks)};
}

// The id has the form rowsOf() gives, so it can serve as a key in the sheet's working, drafts and
// checkingWords. The language stays "de" whatever the country, and an empty map of phrases becomes
// one App Store phrase.
Model::Row row(const std::string& country, State state, std::vector<Model::Candidate> candidates,
               std::map<Store, Phrase> phrases = {}) {
    if (phrases.empty())
        phrases = {{Store::appStore, phrase(1, Store::appStore, country)}};
    return Model::Row("calorie tracker|calorie tracker|" + country, "calorie tracker", "calorie tracker",
                      country, {"de"}, {}, false, std::move(phrases), std::move(state),
                      std::move(candidates));
}

// The rig's handle and the test share one model, so whatever a test writes to the model shows in
// the next view().
struct Sheet {
    AppModelRig rig;
    std::shared_ptr<Model> model =
        std::make_shared<Model>(std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    Sheet() { rig.handle().localWords = model; }
    // present() gives nothing without a sheet, and this dereferences it unasked, so call it just
    // while the handle has its model.
    LocalWordsPresenter::View view() { return *LocalWordsPresenter::present(*rig.model); }
};

// Without a sheet there is no view at all, rather than an empty one.
TEST(LocalWordsView, NoSheetNoView) {
    AppModelRig rig;
    EXPECT_FALSE(LocalWordsPresenter::present(*rig.model));
}

// One sheet is taken through its phases in turn, each step building on the state the last one
// left.
TEST(LocalWordsView, TheActionsAndTheCostFollowWhatIsLeftToAsk) {
    Sheet sheet;
    sheet.model->phase = Model::Phase::ready();
    sheet.model->needs = {need(1, "de"), need(2, "fr"), need(3, "es")};
    // The rows don't follow the needs by themselves here; the test folds them. Three countries of
    // one word make three rows, hence a cost for three.
    sheet.model->rows = Model::rowsOf(sheet.model->needs, std::nullopt);
    LocalWordsPresenter::View view = sheet.view();
    EXPECT_EQ(view.cost, Strings::LocalWords::oneProposalFor(3));  // no quota: no separator
    EXPECT_TRUE(view.find.enabled);
    EXPECT_FALSE(view.find.working);
    // Use-all depends on suggested words, and no row has a candidate yet.
    EXPECT_FALSE(view.useAll.enabled);
    EXPECT_FALSE(view.status);
    EXPECT_FALSE(view.nothingNeeded);

    // Every row asked: nothing left; a known quota follows on the line.
    sheet.model->rows.mutate([](std::vector<Model::Row>& rows) {
        // Each row gets the same suggested word, which turns the actions round: nothing is left to
        // find, and use-all has something to use.
        for (Model::Row& one : rows) {
            one.state = State::proposed();
            one.candidates = {word("kalorienzähler", {{Store::appStore, StoreCheck{true, day1}}})};
        }
    });
    const AIQuota quota{4};
    sheet.model->quota = quota;
    view = sheet.view();
    EXPECT_EQ(view.cost, Strings::LocalWords::allAsked() + " \u00B7 " + Strings::AIService::left(quota));
    // The quota still has proposals left, but find is off because no row is waiting to be asked.
    EXPECT_FALSE(view.find.enabled);
    EXPECT_TRUE(view.useAll.enabled);

    // While asking, use-all waits even with suggested words; while using all, find does.
    sheet.model->phase = Model::Phase::asking();
    view = sheet.view();
    // The working label names what is running; it is unset while the action rests, as above.
    EXPECT_EQ(view.find.working, Strings::LocalWords::asking());
    EXPECT_FALSE(view.useAll.enabled);
    // The phase goes back to ready first, so that what follows is due to usingAll alone.
    sheet.model->phase = Model::Phase::ready();
    sheet.model->usingAll = true;
    view = sheet.view();
    EXPECT_EQ(view.useAll.working, Strings::LocalWords::switching());
    // Using all also blocks the buttons of the single rows, so a row can't be switched or kept
    // while the whole sheet is being written.
    for (const LocalWordsPresenter::Row& shown : view.groups[0].rows) {
        EXPECT_FALSE(shown.actions->useEnabled);
        EXPECT_FALSE(shown.actions->keepEnabled);
    }
}

// Each step adds a stronger reason and leaves the weaker ones set, which proves the order: a
// failed phase goes before a problem, a problem before a wait note, and that before the progress
// of the checks. The second value is true for the failure and the problem, and false for the other
// two.
TEST(LocalWordsView, TheStatusShowsTheFirstThatApplies) {
    Sheet sheet;
    sheet.model->phase = Model::Phase::ready();
    sheet.model->checking = Model::Progress{2, 5};
    EXPECT_EQ(sheet.view().status, (LocalWordsPresenter::Status{Strings::LocalWords::checking(2, 5), false}));
    sheet.model->waitNote = "warming";
    EXPECT_EQ(sheet.view().status, (LocalWordsPresenter::Status{"warming", false}));
    sheet.model->problem = "not written";
    EXPECT_EQ(sheet.view().status, (LocalWordsPresenter::Status{"not written", true}));
    sheet.model->phase = Model::Phase::failed("no answer");
    EXPECT_EQ(sheet.view().status, (LocalWordsPresenter::Status{"no answer", true}));
}

// A new model counts as loading. It has no rows then either, so the line about nothing being
// needed has to wait for the ready phase, or it would show before anything was known.
TEST(LocalWordsView, LoadingThenNothingNeeded) {
    Sheet sheet;
    LocalWordsPresenter::View view = sheet.view();
    EXPECT_TRUE(view.loading);
    EXPECT_FALSE(view.nothingNeeded);
    sheet.model->phase = Model::Phase::ready();
    view = sheet.view();
    EXPECT_FALSE(view.loading);
    EXPECT_EQ(view.nothingNeeded, Strings::LocalWords::nothingNeeded());
    EXPECT_EQ(view.showLess, Strings::Lists::showLess());
    const JSON json = view;
    // The glyphs go out as numbers under fixed names, so a renamed key or a changed number fails
    // here.
    EXPECT_EQ(
        json["glyphs"],
        (JSON{
            {"translate", 58530}, {"checkCircle", 57732}, {"minusCircle", 58156}, {"warningCircle", 58594}}));
    // An unset status is left out of the object, not written as null.
    EXPECT_FALSE(json.contains("status"));
}

// Three rows are shown without a fold and four bring the show-all line, so the limit is tested
// from both sides.
TEST(LocalWordsView, AGroupFoldsFromFourRows) {
    Sheet sheet;
    sheet.model->phase = Model::Phase::ready();
    for (const size_t count : {3u, 4u}) {
        std::vector<LocalWordNeed> needs;
        const char* countries[] = {"de", "fr", "es", "it"};
        for (size_t i = 0; i < count; ++i)
            needs.push_back(need(static_cast<int64_t>(i + 1), countries[i]));
        // The same sheet is used for both counts; its rows are replaced, not added to.
        sheet.model->rows = Model::rowsOf(needs, std::nullopt);
        const LocalWordsPresenter::Group group = sheet.view().groups.at(0);
        EXPECT_EQ(group.rows.size(), count);
        EXPECT_EQ(group.showAll.has_value(), count == 4) << count;
        // These needs name no source, so the detail says the word was copied as written, followed
        // by the number of countries.
        EXPECT_EQ(group.detail, Strings::LocalWords::copiedAsWritten() + " \u00B7 " +
                                    Strings::Count::countries(static_cast<int64_t>(count)));
        EXPECT_EQ(group.word, Strings::quoted("calorie tracker"));
        // Having a fold doesn't open it: a group is expanded when its id, the concept and the word
        // joined by a bar, is in the model's set, as below.
        EXPECT_FALSE(group.expanded);
    }
    sheet.model->expanded = {"calorie tracker|calorie tracker"};
    EXPECT_TRUE(sheet.view().groups[0].expanded);
}

// The group is built by hand and presented directly, so no session is needed; the sheet is passed
// for its state.
TEST(LocalWordsView, TheOriginOfAGroup) {
    Model sheet(std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    Model::Group group{
        "calorie tracker", "calorie tracker", {"en", "fr"}, false, {row("de", State::notAsked(), {})}};
    // Searching backwards from position 0 finds the text just at the very start, so 0 means that
    // the detail begins with it. Of the two source languages the first, English, is the one named.
    EXPECT_EQ(LocalWordsPresenter::group(group, sheet)
                  .detail.rfind(Strings::LocalWords::copiedFrom(Strings::Onboarding::languageName("en")), 0),
              0u);
    // Foreign letters win over the source: the group still has its two languages, but the detail
    // no longer begins with them.
    group.foreign = true;
    EXPECT_EQ(LocalWordsPresenter::group(group, sheet).detail.rfind(Strings::LocalWords::foreignLetters(), 0),
              0u);
}

// Kept and used rows are settled: they show a line in place of checks and actions, even with a
// suggested word at hand. Rows that weren't asked or got nothing show a line for the missing words
// but can still be acted on, and a proposed row has both checks and actions. An empty reason for
// keeping reads as the user's own decision.
TEST(LocalWordsView, ARowByItsState) {
    Model sheet(std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    const Model::Candidate liked = word("kalorienzähler", {{Store::appStore, StoreCheck{true, day1}}});
    const struct {
        const char* name;
        Model::Row row;
        std::optional<std::string> settled;
        std::optional<std::string> empty;
        bool checks;
        bool actions;
    } cases[] = {
        {"kept with a reason", row("de", State::kept("typed as is"), {liked}),
         Strings::LocalWords::keptBecause("typed as is"), std::nullopt, false, false},
        {"kept by the user", row("de", State::kept(""), {liked}), Strings::LocalWords::kept(), std::nullopt,
         false, false},
        {"used", row("de", State::used("kalorienzähler", day2), {liked}),
         Strings::LocalWords::usedSince(Strings::quoted("kalorienzähler"), Strings::shortDay(day2)),
         std::nullopt, false, false},
        {"not asked", row("de", State::notAsked(), {}), std::nullopt, Strings::LocalWords::notAsked(), false,
         true},
        {"nothing usable", row("de", State::nothing(), {}), std::nullopt,
         Strings::LocalWords::nothingUsable(), false, true},
        {"proposed", row("de", State::proposed(), {liked}), std::nullopt, std::nullopt, true, true},
    };
    for (const auto& each : cases) {
        const LocalWordsPresenter::Row shown = LocalWordsPresenter::row(each.row, sheet);
        EXPECT_EQ(shown.settled, each.settled) << each.name;
        EXPECT_EQ(shown.empty, each.empty) << each.name;
        EXPECT_EQ(shown.checks.has_value(), each.checks) << each.name;
        EXPECT_EQ(shown.actions.has_value(), each.actions) << each.name;
        // The candidates are passed on in each state, settled or not, so it is up to the reader of
        // the view whether to show them.
        EXPECT_EQ(shown.candidates.size(), each.row.candidates.size()) << each.name;
        EXPECT_EQ(shown.own.draft, "") << each.name;
    }
    // With no word to use, the use button is off and its help says why; keeping the copied word
    // stays possible.
    const LocalWordsPresenter::Row empty = LocalWordsPresenter::row(row("de", State::notAsked(), {}), sheet);
    EXPECT_FALSE(empty.actions->useEnabled);
    EXPECT_EQ(empty.actions->useHelp, Strings::LocalWords::notAsked());
    EXPECT_TRUE(empty.actions->keepEnabled);
}

// The phrases are given with Google Play first but shown in store order. There are two stores, not
// three: the iPad one is written with "App Store" before it.
TEST(LocalWordsView, ThePlaceStoresAndLanguagesOfARow) {
    Model sheet(std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    const Model::Row both = row("de", State::notAsked(), {},
                                {{Store::googlePlay, phrase(2, Store::googlePlay, "de")},
                                 {Store::iPad, phrase(1, Store::iPad, "de")}});
    const LocalWordsPresenter::Row shown = LocalWordsPresenter::row(both, sheet);
    // The place is the flag, two spaces and the country's name.
    EXPECT_EQ(shown.place, Strings::flag("de") + "  " + Strings::countryName("de"));
    EXPECT_EQ(shown.stores, "App Store \u00B7 iPad \u00B7 Google Play");
    EXPECT_EQ(shown.languages,
              Strings::LocalWords::searchIn(Strings::list({Strings::Onboarding::languageName("de")})));
    // "xyz" has no flag, so the place begins with the two spaces.
    EXPECT_EQ(LocalWordsPresenter::row(row("xyz", State::notAsked(), {}), sheet).place.rfind("  ", 0), 0u);
}

// The row has phrases in two stores, and marks are judged against both. "both" has a no and a yes
// and counts as suggested; "half" has one no and an open store, so it stays unmarked; "refused"
// has two; "mine" has no checks and comes from the user.
TEST(LocalWordsView, CandidateMarksAndTheChecksOfTheChoice) {
    Model sheet(std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    const std::map<Store, Phrase> two = {{Store::appStore, phrase(1, Store::appStore, "de")},
                                         {Store::googlePlay, phrase(2, Store::googlePlay, "de")}};
    Model::Row shown =
        row("de", State::proposed(),
            {word("both",
                  {{Store::appStore, StoreCheck{false, day2}}, {Store::googlePlay, StoreCheck{true, day1}}}),
             word("half", {{Store::appStore, StoreCheck{false, day1}}}),
             word("refused",
                  {{Store::appStore, StoreCheck{false, day1}}, {Store::googlePlay, StoreCheck{false, day1}}}),
             word("mine", {}, LocalCandidate::Source::you)},
            two);
    // A running check is keyed by the row's id, a bar and the word, so the same word in another
    // row isn't marked.
    sheet.checkingWords = {shown.id + "|both"};
    LocalWordsPresenter::Row view = LocalWordsPresenter::row(shown, sheet);
    ASSERT_EQ(view.candidates.size(), 4u);
    EXPECT_EQ(view.candidates[0].mark, "checking");                        // a running check comes first...
    EXPECT_EQ(view.candidates[0].help, Strings::LocalWords::suggested());  // ...but leaves the help
    // Nothing was selected by hand, so the first candidate is the chosen one.
    EXPECT_TRUE(view.candidates[0].chosen);
    EXPECT_EQ(view.candidates[1].mark, std::nullopt);
    EXPECT_EQ(view.candidates[1].help, Strings::LocalWords::notChecked());
    EXPECT_EQ(view.candidates[2].mark, "refused");
    EXPECT_EQ(view.candidates[2].help, Strings::LocalWords::notSuggested());
    EXPECT_EQ(view.candidates[3].byYou, Strings::LocalWords::byYou());
    EXPECT_FALSE(view.candidates[2].byYou);
    // Both stores' answers, then the later day.
    const std::string country = Strings::countryName("de");
    // The line follows the order of the stores. App Store answered on the 20th and Google Play on
    // the 18th, so the 20th is shown. The flag is true although one store said no, because the
    // other suggests the word.
    EXPECT_EQ(
        view.checks,
        (LocalWordsPresenter::Checks{
            Strings::LocalWords::notSuggestedBy(Strings::storeName(Store::appStore), country) + " \u00B7 " +
                Strings::LocalWords::suggestedBy(Strings::storeName(Store::googlePlay), country) +
                " \u00B7 " + Strings::shortDay(day2),
            true}));
    // The help names the word to be used and then the copied word it replaces.
    EXPECT_EQ(view.actions->useHelp,
              Strings::LocalWords::useHelp(Strings::quoted("both"), Strings::quoted("calorie tracker")));

    // A chosen word whose first check runs: no text yet; once nothing runs, "not checked".
    shown.selected = "mine";
    sheet.checkingWords = {shown.id + "|mine"};
    view = LocalWordsPresenter::row(shown, sheet);
    EXPECT_EQ(view.checks, (LocalWordsPresenter::Checks{"", false}));
    EXPECT_EQ(view.candidates[3].mark, "checking");
    sheet.checkingWords = std::set<std::string>{};
    EXPECT_EQ(LocalWordsPresenter::row(shown, sheet).checks->text, Strings::LocalWords::notChecked());
}

// The working set and the drafts are both keyed by the row's id.
TEST(LocalWordsView, ARowBeingWrittenAndItsDraft) {
    Model sheet(std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    const Model::Row open = row("de", State::proposed(), {word("zähler")});
    sheet.working = {open.id};
    sheet.drafts = {{open.id, "meins"}};
    const LocalWordsPresenter::Row view = LocalWordsPresenter::row(open, sheet);
    EXPECT_EQ(view.actions->working, Strings::LocalWords::switching());
    EXPECT_FALSE(view.actions->useEnabled);
    // This shows the effect of the writing best: an open row can otherwise be kept, even with no
    // candidates.
    EXPECT_FALSE(view.actions->keepEnabled);
    // The draft is the one part that comes from the sheet; the label, the button and its help are
    // fixed strings.
    EXPECT_EQ(view.own,
              (LocalWordsPresenter::Own{Strings::LocalWords::yourWord(), "meins",
                                        Strings::LocalWords::check(), Strings::LocalWords::checkHelp()}));
}

// Rows of three keywords interleaved, so that a group gathers rows far apart, in every state, with
// words checked in two stores, a draft, a row being written and the status line: the line written
// straight, each row presented as it goes, is the text of the view's value tree.
TEST(LocalWordsView, TheLineWrittenStraightIsTheTreesText) {
    Sheet sheet;
    // Starts a new stream on each call, so that texts of earlier calls don't run into this one.
    const auto written = [&] {
        JSONStream out;
        LocalWordsPresenter::writePresented(out, *sheet.rig.model);
        return out.text();
    };
    // Without a sheet the line is the word null. The model is put back right after, because view()
    // below needs it.
    sheet.rig.handle().localWords = std::shared_ptr<Model>();
    EXPECT_EQ(written(), "null");
    sheet.rig.handle().localWords = sheet.model;
    const std::map<Store, Phrase> two = {{Store::appStore, phrase(1, Store::appStore, "de")},
                                         {Store::googlePlay, phrase(2, Store::googlePlay, "de")}};
    // Concept and word are the same text, so each text makes one group. Every row shares the two
    // German phrases whatever its own country, which gives each candidate two stores to be judged
    // by.
    const auto of = [&](const std::string& text, const std::string& country, std::vector<std::string> from,
                        bool foreign, State state, std::vector<Model::Candidate> candidates) {
        return Model::Row(text + "|" + text + "|" + country, text, text, country, {country}, std::move(from),
                          foreign, two, std::move(state), std::move(candidates));
    };
    // The quotation marks inside the word have to be escaped the same way by both writers.
    const Model::Candidate liked = word("zähler \"eins\"", {{Store::appStore, StoreCheck{true, day1}},
                                                            {Store::googlePlay, StoreCheck{false, day2}}});
    // Both stores said no, so this word is marked as refused; the liked one has a yes and a no on
    // different days.
    const Model::Candidate refused = word(
        "nein", {{Store::appStore, StoreCheck{false, day1}}, {Store::googlePlay, StoreCheck{false, day1}}});
    std::vector<Model::Row> rows;
    const char* countries[] = {"de", "fr", "es", "it", "jp"};
    // Each country adds one row of each keyword, so rows of one group stand three apart: 0, 3, 6,
    // 9 and 12 are the "calorie tracker" ones. Just the French "fasting" row is used; the other
    // four are kept.
    for (const char* country : countries) {
        rows.push_back(of("calorie tracker", country, {"en"}, false, State::proposed(),
                          {liked, refused, word("mine", {}, LocalCandidate::Source::you)}));
        rows.push_back(of("カロリー", country, {}, true, State::notAsked(), {}));
        rows.push_back(of("fasting", country, {}, false,
                          std::string(country) == "fr" ? State::used("jeûne", day2) : State::kept("as is"),
                          {refused}));
    }
    // Row 3 is the French "calorie tracker" row. Picking its last word makes the chosen candidate
    // an unchecked one, while the rows around it stay on their first.
    rows[3].selected = "mine";
    rows[3].picked = true;
    sheet.model->rows = rows;
    sheet.model->phase = Model::Phase::ready();
    // The draft goes to row 0 and the writing to row 6, the German and the Spanish row of the same
    // group, so one group shows all three special cases.
    sheet.model->drafts = {{rows[0].id, "meins"}};
    sheet.model->working = {rows[6].id};
    // Nothing stronger is set, so the progress of the checks becomes the status line.
    sheet.model->checking = Model::Progress{2, 9};
    sheet.model->expanded = {"calorie tracker|calorie tracker"};
    // The wording differs by language, and with it the characters to be escaped, so the two texts
    // are compared in each one.
    for (const UILanguage language : UILanguage::allCases)
        Strings::scoped.withValue(language, [&] {
            const LocalWordsPresenter::View view = sheet.view();
            // This assertion returns just from the lambda, so after a failure the next language is
            // still tried.
            ASSERT_EQ(view.groups.size(), 3u);
            EXPECT_EQ(view.groups[2].rows.size(), 5u);
            // The comparison is of text, so the order of the keys and the leaving out of unset
            // values have to agree too, not just the values.
            EXPECT_EQ(written(), writeJSON(JSON(view)));
        });
}

}  // namespace LocalWordsPresenterTests
