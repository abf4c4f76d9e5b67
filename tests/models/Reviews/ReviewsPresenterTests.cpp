// The reviews page's view: when there is one, which placeholder or notes an app gets, the filter
// menus, the list and every row's composer, reply or answer button.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Strings/Reviews.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelModels/Reviews/ReviewsModel.h"
#include "QuorvelModels/Reviews/ReviewsPresenter.h"
#include "support/AppModelRig.h"
#include "support/ModelHandle.h"
#include "support/Values.h"

using namespace quorvel;
using namespace quorvel::testing;
using testvalues::at;

namespace {

// View tests that go through the fixture use this one calendar and the instant below, so texts
// such as "today" or "1 Mar" don't depend on the machine's clock or time zone.
const Calendar utc = Calendar::utc();
// Noon on 14 March 2025 is the "now" of the view. A read at 09:05 that morning counts as today,
// one at 22:00 the evening before does not, and a review from December 2024 shows its year.
const Instant shownAt = at("2025-03-14 12:00:00.000");

// The id 7 matters: tests expect it as appID and put it into refreshingApps. Passing iPad or mac
// as the store gives an app that still answers through the App Store account, and mine = false
// makes it a competitor's.
TrackedApp appleApp(Store store = Store::appStore, bool mine = true) {
    return TrackedApp{7, store, "100", "Tides", mine, {}};
}

TrackedApp playApp() {
    return TrackedApp{8, Store::googlePlay, "com.tides", "Tides", true, {}};
}

// Title and body are built from the id, so rows stay distinguishable. The default country gives
// reviews one shared place; pass nullopt for a review without a country, as the Google Play cases
// do before setting a language.
StoreReview review(std::string id, int64_t rating, const std::string& stamp,
                   std::optional<std::string> country = "fr") {
    StoreReview made;
    // The id is moved here, so the lines below must read made.id and not the emptied parameter.
    made.id = std::move(id);
    made.rating = rating;
    made.title = "Title " + made.id;
    made.body = "Body " + made.id;
    made.author = "Ann";
    made.date = at(stamp);
    made.country = std::move(country);
    return made;
}

// The fixed date is what the row later shows as "10 Mar". The pending flag is left at its default,
// and a test that needs it sets it afterwards.
ReviewReply replied(std::string body) {
    ReviewReply reply;
    reply.body = std::move(body);
    reply.date = at("2025-03-10 08:00:00.000");
    return reply;
}

class ReviewsView : public ::testing::Test {
  protected:
    // Starts without an app; load() has to run before a view is asked for.
    ReviewsModel reviews{std::nullopt};

    // Replaces the app and the stored reviews only. Filter, check, composer, drafts and errors
    // survive a second load in the same test, so a test that changes them must reset them itself
    // when the next step needs a clean state.
    void load(const TrackedApp& app, std::vector<StoreReview> stored, bool connected = true) {
        reviews.app = app;
        reviews.reviews = std::move(stored);
        // An account is stored under Google Play or the App Store, so an iPad or Mac app gets the
        // App Store one. With connected = false the accounts stay as they were, which means "not
        // connected" holds only if no earlier load in the test connected.
        if (connected)
            reviews.accounts = {app.store == Store::googlePlay ? Store::googlePlay : Store::appStore};
    }
    // The language is set only for the duration of the call. Expected texts that a test takes from
    // Strings therefore need their own scope, as they are computed outside this one.
    ReviewsPresenter::View view(const TrackedApp& app) {
        return Strings::scoped.withValue(UILanguage::en,
                                         [&] { return ReviewsPresenter::view(reviews, app, shownAt, utc); });
    }
    // For tests about a single review. The check is an EXPECT because gtest's ASSERT macros return
    // without a value and can't be used in a function that returns one; at(0) throws on an empty
    // list instead of reading past its end.
    ReviewsPresenter::Row firstRow(const TrackedApp& app) {
        const ReviewsPresenter::View made = view(app);
        EXPECT_TRUE(made.list && !made.list->rows.empty());
        return made.list->rows.at(0);
    }
};

}  // namespace

TEST_F(ReviewsView, ACompetitorGetsOnlyTheHeaderAndTheOwnAppsPlaceholder) {
    const TrackedApp rival = appleApp(Store::appStore, false);
    load(rival, {review("a", 5, "2025-03-01 10:00:00.000")});
    // A stored review, a connected account and a problem are all present, so each absence below
    // comes from the app being a competitor's and not from missing data.
    reviews.problem = "Couldn’t read";
    // Converted to JSON because parts without a value are left out there as keys, and that is what
    // the contains() checks look at.
    const JSON json = view(rival);
    EXPECT_EQ(json["appID"], 7);
    EXPECT_EQ(json["eyebrow"], "App Store · Tides");
    EXPECT_EQ(json["empty"]["glyph"], 0xE16E);
    EXPECT_EQ(json["empty"]["text"],
              Strings::scoped.withValue(UILanguage::en, [] { return Strings::Reviews::yourAppsOnly(); }));
    EXPECT_FALSE(json["empty"].contains("action"));
    EXPECT_EQ(json["notes"], JSON::array());
    for (const char* key : {"refresh", "playWeek", "controls", "list"})
        EXPECT_FALSE(json.contains(key)) << key;
    // Compared as written text, which fixes the order of the keys as well as the numbers. The map
    // is present even though this view has neither controls nor a list to use it.
    EXPECT_EQ(
        writeJSON(json["glyphs"]),
        R"({"arrowsClockwise":57492,"warning":58592,"info":58062,"star":58474,"caretDown":57654,)"
        R"("funnel":57958,"arrowBendUpLeft":57380,"globe":57996,"hourglass":58040,"paperPlaneTilt":58264,)"
        R"("warningCircle":58594})");
}

TEST_F(ReviewsView, NotConnectedWithNothingStoredShowsOnlyThePlugPlaceholder) {
    load(playApp(), {}, false);
    // The problem text must not become a note: while the placeholder already asks for a
    // connection, notes stay empty.
    reviews.problem = "Couldn’t read";
    const JSON json = view(playApp());
    EXPECT_EQ(json["eyebrow"], "Google Play · Tides");
    EXPECT_EQ(json["empty"]["glyph"], 0xEB5A);
    EXPECT_EQ(json["empty"]["action"], "Open Settings");
    EXPECT_EQ(json["notes"], JSON::array());
    // An app on Google Play gets playWeek once it is connected, as the places test shows; here the
    // missing account suppresses it.
    EXPECT_FALSE(json.contains("playWeek"));
    EXPECT_FALSE(json.contains("refresh"));
}

// Without the key nothing can be sent: the controls say so before a reply is written.
TEST_F(ReviewsView, StoredReviewsOfARemovedAccountStayWithANoteNoRefreshAndNoReply) {
    // One answered and one unanswered review, so the loop below passes through both the reply
    // branch and the answer branch.
    StoreReview answered = review("b", 5, "2025-03-02 10:00:00.000");
    answered.reply = replied("Thanks");
    load(appleApp(), {review("a", 4, "2025-03-01 10:00:00.000"), answered}, false);
    const ReviewsPresenter::View made = view(appleApp());
    EXPECT_FALSE(made.refresh);
    ASSERT_EQ(made.notes.size(), 1u);
    EXPECT_EQ(made.notes[0].action, "Open Settings");
    EXPECT_FALSE(made.empty);
    ASSERT_TRUE(made.list);
    ASSERT_EQ(made.list->rows.size(), 2u);
    // The same sentence has to explain both disabled controls, so it is computed once and compared
    // in each branch.
    const std::string reason = Strings::scoped.withValue(
        UILanguage::en, [] { return Strings::Reviews::notConnected(Store::appStore); });
    for (const ReviewsPresenter::Row& row : made.list->rows) {
        if (row.answer) {
            EXPECT_FALSE(row.answer->enabled);
            EXPECT_EQ(row.answer->help, reason);
        } else {
            ASSERT_TRUE(row.reply);
            EXPECT_FALSE(row.reply->editEnabled);
            EXPECT_EQ(row.reply->help, reason);
            // The delete button has to exist and be disabled; a missing one would fail here. On
            // Google Play it would be absent altogether.
            ASSERT_TRUE(row.reply->delete_);
            EXPECT_FALSE(row.reply->delete_->enabled);
        }
    }
    // Connected, the same rows can be answered.
    load(appleApp(), {review("a", 4, "2025-03-01 10:00:00.000"), answered}, true);
    // Only the accounts differ from the first view, so the buttons becoming enabled is due to the
    // connection alone.
    const ReviewsPresenter::View connected = view(appleApp());
    for (const ReviewsPresenter::Row& row : connected.list->rows) {
        if (row.answer)
            EXPECT_TRUE(row.answer->enabled);
        else
            EXPECT_TRUE(row.reply->editEnabled && row.reply->delete_->enabled);
    }
}

TEST_F(ReviewsView, ThePlaceholderAndNotesFollowTheLastCheck) {
    // In every row exactly one of the placeholder and the note is expected. A failed read has a
    // note without a button, while a missing role, permission or connection also offers an action.
    struct Case {
        const char* name;
        std::optional<ReviewsStatus> status;
        std::optional<Ph> empty;  // none: no empty block
        bool note;
        bool noteAction;
    };
    const std::vector<Case> cases = {
        {"never read", std::nullopt, Ph::hourglassMedium, false, false},
        {"read", ReviewsStatus::read(at("2025-03-14 09:05:00.000")), Ph::chatCircle, false, false},
        {"failed", ReviewsStatus::failed("offline"), std::nullopt, true, false},
        {"role missing", ReviewsStatus::roleMissing(), std::nullopt, true, true},
        {"permission missing", ReviewsStatus::permissionMissing(), std::nullopt, true, true},
        {"not connected", ReviewsStatus::notConnected(), std::nullopt, true, true},
    };
    for (const Case& one : cases) {
        // The account is connected in each round, so the note of the "not connected" case comes
        // from the status of the last check and not from empty accounts.
        load(appleApp(), {});
        // The explicit optional is needed because ReviewsCheck and nullopt have no common type for
        // the conditional operator. Assigning nullopt also clears the check left by the round
        // before.
        reviews.check =
            one.status ? std::optional<ReviewsCheck>(ReviewsCheck{*one.status, shownAt}) : std::nullopt;
        const ReviewsPresenter::View made = view(appleApp());
        ASSERT_TRUE(made.refresh) << one.name;
        // Glyphs are compared as optionals, so an unexpected placeholder fails just as a missing
        // or wrong one does.
        EXPECT_EQ(made.empty ? std::optional(made.empty->glyph) : std::nullopt, one.empty) << one.name;
        // Stops the test before notes[0] is read from an empty list.
        ASSERT_EQ(made.notes.size(), one.note ? 1u : 0u) << one.name;
        if (one.note) {
            EXPECT_EQ(made.notes[0].action.has_value(), one.noteAction) << one.name;
        }
        EXPECT_FALSE(made.controls) << one.name;
        EXPECT_FALSE(made.list) << one.name;
    }
}

TEST_F(ReviewsView, TheLastReadIsATimeTodayAndAShortDayBefore) {
    load(appleApp(), {});
    // Without a check the refresh part is there, only its read text is missing.
    EXPECT_FALSE(view(appleApp()).refresh->read);
    reviews.check = ReviewsCheck{ReviewsStatus::read(at("2025-03-14 09:05:00.000")), shownAt};
    EXPECT_EQ(view(appleApp()).refresh->read, "Read today at 09:05");
    // Just 14 hours before shownAt, yet on another calendar day: the wording follows the date and
    // not the time elapsed.
    reviews.check = ReviewsCheck{ReviewsStatus::read(at("2025-03-13 22:00:00.000")), shownAt};
    EXPECT_EQ(view(appleApp()).refresh->read, "Read on " + Strings::scoped.withValue(UILanguage::en, [] {
        return Strings::shortDay(testvalues::day("2025-03-13"));
    }));
    // Holds app ids, and 7 is the one appleApp() carries.
    reviews.refreshingApps = {7};
    EXPECT_TRUE(view(appleApp()).refresh->busy);
}

TEST_F(ReviewsView, OneCountryHasNoPlacesMenuAndTheStarsMenuIsAlwaysThere) {
    // Both reviews take the default country "fr", so there is only one place and nothing to choose
    // between.
    load(appleApp(), {review("a", 5, "2025-03-01 10:00:00.000"), review("b", 3, "2025-03-02 10:00:00.000")});
    ReviewsPresenter::View made = view(appleApp());
    ASSERT_TRUE(made.controls);
    EXPECT_FALSE(made.controls->places);
    EXPECT_EQ(made.controls->stars.title, "All Stars");
    EXPECT_FALSE(made.controls->stars.chosen);
    std::vector<std::string> values;
    for (const ReviewsPresenter::Item& item : made.controls->stars.items)
        values.push_back(item.value);
    // The stored ratings are only 5 and 3, but the menu still offers all five values, highest
    // first. They are strings, as the chosen value is below.
    EXPECT_EQ(values, (std::vector<std::string>{"5", "4", "3", "2", "1"}));
    EXPECT_EQ(made.controls->stars.items.back().label, "1 Star");
    EXPECT_FALSE(made.playWeek);

    // The parts are place, stars and unanswered only. Three stars leaves just "b". A view is a
    // snapshot, so it has to be made again after the change.
    reviews.filter = ReviewFilter{std::nullopt, 3, false};
    made = view(appleApp());
    EXPECT_EQ(made.controls->stars.title, "3 Stars");
    EXPECT_EQ(made.controls->stars.chosen, "3");
    EXPECT_EQ(made.list->rows.size(), 1u);
}

TEST_F(ReviewsView, PlacesAreFlagsAndCountriesOnAppleAndLanguagesOnPlay) {
    load(appleApp(),
         {review("a", 5, "2025-03-01 10:00:00.000", "us"), review("b", 3, "2025-03-02 10:00:00.000", "fr"),
          review("c", 3, "2025-03-03 10:00:00.000", "fr")});
    // Choosing "us" must not shrink the menu: its items are still drawn from all three reviews, so
    // "fr" with two stays ahead of "us" with one, while title and rows follow the choice.
    reviews.filter = ReviewFilter{"us", std::nullopt, false};
    const ReviewsPresenter::View apple = view(appleApp());
    ASSERT_TRUE(apple.controls->places);
    EXPECT_EQ(apple.controls->places->glyph, Ph::globeHemisphereWest);
    EXPECT_EQ(apple.controls->places->all, "All Countries");
    EXPECT_EQ(apple.controls->places->items[0].value, "fr");  // most reviews first
    EXPECT_EQ(apple.controls->places->title, "🇺🇸 United States");
    EXPECT_EQ(apple.controls->places->chosen, "us");
    EXPECT_EQ(apple.list->rows[0].meta, "🇺🇸 United States · 1 Mar");

    std::vector<StoreReview> play;
    // Language codes come with a hyphen, an underscore or no region at all. The labels name the
    // language alone: German for "de-DE" and "de", French for "fr_FR".
    for (const auto& [id, language] :
         std::vector<std::pair<std::string, std::string>>{{"a", "de-DE"}, {"b", "fr_FR"}, {"c", "de"}}) {
        StoreReview one = review(id, 2, "2025-03-01 10:00:00.000", std::nullopt);
        one.language = language;
        one.reply = replied("Merci");
        play.push_back(one);
    }
    // load() keeps the filter, so the country "us" from the first half would otherwise still apply
    // to the Google Play reviews, which have no country.
    reviews.filter = ReviewFilter{};
    load(playApp(), play);
    const ReviewsPresenter::View google = view(playApp());
    EXPECT_EQ(google.controls->places->glyph, Ph::translate);
    EXPECT_EQ(google.controls->places->all, "All Languages");
    EXPECT_EQ(google.controls->places->items[0].label, "German");
    EXPECT_TRUE(google.playWeek);
    ASSERT_TRUE(google.list->rows[0].reply);
    EXPECT_FALSE(google.list->rows[0].reply->delete_);  // Google Play keeps a posted reply
    // All three dates are equal, so rows run by descending id: c, b, a. Row 1 is therefore "b",
    // the French one.
    EXPECT_EQ(google.list->rows[1].meta, "French · 1 Mar");
}

TEST_F(ReviewsView, TheListCountsWhatIsShownAndOffersMoreBeyondTwenty) {
    struct Case {
        int count;
        std::optional<std::string> showMore;
    };
    // 20 is the last count without a button; 21 gives "Show 1 More". The rows themselves are not
    // cut: the view carries all 21, and showMore is only the button's text.
    for (const Case& one : std::vector<Case>{{20, std::nullopt}, {21, "Show 1 More"}}) {
        std::vector<StoreReview> stored;
        // Starting at 100 keeps every id at three digits, so text order equals number order. With
        // plain numbers "r9" would sort above "r10". The first row is r119 for 20 reviews and r120
        // for 21.
        for (int i = 0; i < one.count; ++i)
            stored.push_back(review("r" + std::to_string(100 + i), 4, "2025-03-01 10:00:00.000"));
        load(appleApp(), stored);
        const ReviewsPresenter::View made = view(appleApp());
        EXPECT_EQ(made.list->rows.size(), static_cast<size_t>(one.count));
        EXPECT_EQ(made.list->showMore, one.showMore) << one.count;
        EXPECT_FALSE(made.list->noneInFilter);
        EXPECT_EQ(made.list->rows[0].id,
                  "r" + std::to_string(100 + one.count - 1));  // equal dates: id descending
    }
    // All stored reviews have four stars, so nothing matches. The list stays in the view with its
    // own empty state, and "All 0" shows that the counts respect the stars filter.
    reviews.filter = ReviewFilter{std::nullopt, 1, false};
    const ReviewsPresenter::View none = view(appleApp());
    EXPECT_TRUE(none.list->rows.empty());
    EXPECT_TRUE(none.list->noneInFilter);
    EXPECT_EQ(none.list->title, "0 reviews");
    EXPECT_EQ(none.controls->all, "All 0");
}

TEST_F(ReviewsView, UnansweredCountsIgnoreTheUnansweredFlag) {
    StoreReview answered = review("a", 5, "2025-03-01 10:00:00.000");
    answered.reply = replied("Thanks");
    load(appleApp(), {answered, review("b", 4, "2025-03-02 10:00:00.000")});
    // With the flag on the list shrinks to "b", but the counts keep describing both choices: 2 in
    // all, 1 unanswered. Otherwise "All" would repeat the number of unanswered reviews.
    reviews.filter = ReviewFilter{std::nullopt, std::nullopt, true};
    const ReviewsPresenter::View made = view(appleApp());
    EXPECT_EQ(made.controls->all, "All 2");
    EXPECT_EQ(made.controls->unanswered, "Unanswered · 1");
    EXPECT_TRUE(made.controls->unansweredOnly);
    ASSERT_EQ(made.list->rows.size(), 1u);
    EXPECT_EQ(made.list->rows[0].id, "b");
}

TEST_F(ReviewsView, TheComposerCountsTrimmedCharactersAgainstTheStoresLimit) {
    // Each pair sits on both sides of a limit: 5,970 characters for the App Store, 350 for Google
    // Play. Two spaces, 350 letters and a line break are 353 characters raw but 350 trimmed, so
    // they fit. Whitespace alone trims to 0, which is not over but can't be sent either.
    struct Case {
        TrackedApp app;
        std::string draft;
        bool over;
        bool canSend;
    };
    const std::vector<Case> cases = {
        {appleApp(), " \n \t\n", false, false},
        {appleApp(), std::string(5970, 'a'), false, true},
        {appleApp(), std::string(5971, 'a'), true, false},
        {playApp(), "  " + std::string(350, 'a') + "\n", false, true},
        {playApp(), std::string(351, 'a'), true, false},
        {appleApp(Store::iPad), "é👍🏽", false, true},
    };
    for (const Case& one : cases) {
        load(one.app, {review("a", 5, "2025-03-01 10:00:00.000")});
        reviews.composing = "a";
        reviews.drafts = {{"a", one.draft}};
        const ReviewsPresenter::Row row = firstRow(one.app);
        ASSERT_TRUE(row.composer);
        // The size is printed on failure instead of the draft, which may be thousands of letters
        // long.
        EXPECT_EQ(row.composer->over, one.over) << one.draft.size();
        EXPECT_EQ(row.composer->canSend, one.canSend) << one.draft.size();
        // Trimming is for counting only; the text field gets the draft back with its spaces and
        // line breaks.
        EXPECT_EQ(row.composer->draft, one.draft);
    }
    // Uses the state left by the last round. The accented letter is one character, and the thumb
    // with its skin tone is one too although it is two code points, hence 2.
    EXPECT_EQ(firstRow(appleApp(Store::iPad)).composer->counter, "2 / 5,970");
    reviews.sending = {"a"};
    EXPECT_TRUE(firstRow(appleApp(Store::iPad)).composer->busy);
    EXPECT_TRUE(firstRow(appleApp(Store::iPad)).composer->canSend);  // busy does not enter
}

TEST_F(ReviewsView, ExactlyOneOfComposerReplyAndAnswer) {
    StoreReview answered = review("a", 5, "2025-03-01 10:00:00.000");
    answered.reply = replied("Thanks\nAll the best");
    // A pending reply can still be edited and deleted, as the checks below expect.
    answered.reply->pending = true;
    load(appleApp(), {answered});

    ReviewsPresenter::Row row = firstRow(appleApp());
    ASSERT_TRUE(row.reply);
    EXPECT_FALSE(row.composer || row.answer);
    EXPECT_EQ(row.reply->body, "Thanks\nAll the best");
    EXPECT_EQ(row.reply->date, "10 Mar");
    EXPECT_TRUE(row.reply->pending);
    ASSERT_TRUE(row.reply->delete_);
    EXPECT_TRUE(row.reply->editEnabled);

    // While the delete runs, the delete button stays and turns busy, and editing is locked.
    reviews.deleting = {"a"};
    row = firstRow(appleApp());
    EXPECT_FALSE(row.reply->editEnabled);
    EXPECT_TRUE(row.reply->delete_->busy);

    // The open composer wins over the posted reply, even with the delete from the step above still
    // marked as running.
    reviews.composing = "a";
    row = firstRow(appleApp());
    EXPECT_TRUE(row.composer);
    EXPECT_FALSE(row.reply || row.answer);

    // composing still names "a", which is no longer loaded, so "b" gets the answer button and no
    // composer.
    load(appleApp(), {review("b", 2, "2025-03-01 10:00:00.000")});
    reviews.errors = {{"b", "Apple refused it"}};
    row = firstRow(appleApp());
    ASSERT_TRUE(row.answer);
    EXPECT_FALSE(row.composer || row.reply);
    EXPECT_EQ(row.error, "Apple refused it");
}

TEST_F(ReviewsView, EmptyPartsOfAReviewAreLeftOut) {
    StoreReview bare = review("a", 1, "2024-12-30 10:00:00.000", std::nullopt);
    bare.title.clear();
    bare.body.clear();
    bare.author.clear();
    load(appleApp(), {bare});
    // As JSON, a part left out can be told from one sent as an empty string.
    const JSON row = firstRow(appleApp());
    EXPECT_FALSE(row.contains("title"));
    EXPECT_FALSE(row.contains("body"));
    // The author is the exception: an empty name gets a substitute text instead of being dropped.
    EXPECT_EQ(row["author"], "Someone");
    EXPECT_EQ(row["meta"], "30 Dec 2024");  // no country: the date alone, with the year of another year
    EXPECT_EQ(row["outOf"], "1 star out of 5");
}

TEST_F(ReviewsView, FrenchSpotChecks) {
    load(appleApp(), {review("a", 1, "2025-03-01 10:00:00.000")});
    reviews.composing = "a";
    reviews.drafts = {{"a", std::string(1200, 'a')}};
    // Calls the presenter directly because view() always sets English.
    const ReviewsPresenter::View made = Strings::scoped.withValue(
        UILanguage::fr, [&] { return ReviewsPresenter::view(reviews, appleApp(), shownAt, utc); });
    EXPECT_EQ(made.controls->stars.title, "Toutes les notes");
    EXPECT_EQ(made.controls->stars.items.back().label, "1 étoile");
    EXPECT_EQ(made.list->rows[0].outOf, "1 étoile sur 5");
    EXPECT_EQ(made.list->rows[0].meta, "🇫🇷 France · 1 mars");
    // French groups thousands with a narrow no-break space, U+202F, in both numbers; the spaces
    // around the slash are ordinary ones.
    EXPECT_EQ(made.list->rows[0].composer->counter, "1\u202F200 / 5\u202F970");
}

// --- Through the application model: when there is a view at all.

TEST(ReviewsPresent, OnlyOnTheReviewsPageOnceTheHoldersReviewsAreLoaded) {
    AppModelRig rig;
    // Both entries share the store id "300" and belong to one product, so they have one set of
    // reviews between them.
    const TrackedApp ios = rig.follow(Store::appStore, "300", "Tides", true);
    const TrackedApp ipad = rig.follow(Store::iPad, "300", "Tides", true);
    rig.handle().products = {product("Tides", true, {ios, ipad})};
    rig.handle().lastProductID = "mine|Tides";
    // The iPad entry is the selected one, yet the view below must carry the App Store entry's id.
    rig.handle().store = Store::iPad;
    rig.handle().page = Page::keywordTable();
    rig.settle();
    // Same product and store as in the next step, so only the page decides here.
    EXPECT_FALSE(ReviewsPresenter::present(*rig.model));

    rig.handle().page = Page::reviews();
    rig.settle();
    const std::optional<ReviewsPresenter::View> shown = ReviewsPresenter::present(*rig.model);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->appID, *ios.id);  // the iPad app shares the App Store entry's page
    EXPECT_EQ(shown->eyebrow, "App Store · Tides");

    // The model still holding another app gives no view.
    rig.handle().reviews().app = ipad;
    // The page still belongs to the App Store entry while the model now holds the iPad app. The
    // mismatch alone must withhold the view, so one app's reviews never appear under another's
    // header.
    EXPECT_FALSE(ReviewsPresenter::present(*rig.model));
}

TEST_F(ReviewsView, TheAppStoreConnectKeyServesAnIPadOrMacHolder) {
    for (const Store store : {Store::iPad, Store::mac}) {
        load(appleApp(store), {});
        // Only the App Store has an account and neither iPad nor mac has an entry of its own, so
        // the presenter has to map the app's store before looking it up.
        reviews.accounts = {Store::appStore};
        const ReviewsPresenter::View made = view(appleApp(store));
        EXPECT_TRUE(made.refresh) << storedValue(store);
        EXPECT_TRUE(made.notes.empty()) << storedValue(store);
    }
}
