/*
 * Turns the state of ReviewsModel into the texts, flags and rows the reviews page draws, and
 * writes them as JSON. present() checks that the page is shown and the right app is loaded, then
 * view() builds the parts from the top down and returns early when there is nothing to list. Rows
 * are made by rowWith(), which takes repeated texts from one SharedTexts per view. The put()
 * templates describe each record's JSON once: to_json() runs them into a value tree, and write()
 * runs them into a text stream.
 */
#include "QuorvelModels/Reviews/ReviewsPresenter.h"

#include <map>
#include <tuple>

#include <fmt/format.h>

#include "QuorvelCore/AppStore/AppReference.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/JSONStream.h"
#include "QuorvelCore/DeveloperAccounts/ReviewLimits.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/DeveloperAccounts/AppleHolder.h"
#include "QuorvelCore/Strings/Count.h"
#include "QuorvelCore/Strings/Lists.h"
#include "QuorvelCore/Strings/Reviews.h"
#include "QuorvelCore/Strings/Steps.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelModels/AppModel/AppModel+Lookups.h"
#include "QuorvelModels/AppModel/AppModel+Page.h"
#include "QuorvelModels/AppModel/AppModel+ScreenModels.h"
#include "QuorvelModels/AppModel/AppModel+ShownProduct.h"
#include "QuorvelModels/Glyphs/GlyphTable.h"
#include "QuorvelModels/Reviews/ReviewsModel.h"

namespace quorvel {

namespace {

namespace Texts = Strings::Reviews;

// Rows beyond this many are revealed by the page's show-more button.
constexpr int64_t firstRows = 20;

// The texts many rows share, each made once per view: making a date or a country name asks ICU for
// its formatter every time, which over thousands of reviews is most of the view's cost.
class SharedTexts {
    // Declared first: the texts below are made from them as the object is built.
    Store store_;
    Instant now_;
    // Kept as a reference, so the calendar has to outlive this object. That holds here because one
    // is made inside view() or row() and goes when the call ends.
    const Calendar& calendar_;

  public:
    SharedTexts(Store store, Instant now, const Calendar& calendar)
        : store_(store), now_(now), calendar_(calendar) {}
    // rowWith() takes the object by reference, so the rows of one view fill and use the same
    // caches.
    SharedTexts(const SharedTexts&) = delete;
    SharedTexts& operator=(const SharedTexts&) = delete;

    // The rows come newest first, so most dates fall on the day of the one before: only a date
    // outside that day asks the calendar which day it is.
    const std::string& date(Instant date) { return dated(reviewDay_, date); }
    // Replies follow their reviews, so they keep a day of their own.
    const std::string& replyDate(Instant date) { return dated(replyDay_, date); }
    // The texts that are the same for every row of the store.
    const std::string& outOf(int64_t rating) {
        // Looks up first, so the text is made once for each rating that occurs. The reference
        // handed out stays valid as more are added, because a std::map does not move its entries.
        auto found = outOf_.find(rating);
        if (found == outOf_.end())
            found = outOf_.emplace(rating, Texts::outOfFive(rating)).first;
        return found->second;
    }
    const std::string anonymous = Texts::anonymous();
    const std::string answer = Texts::reply();
    const std::string publicOn = Texts::publicOn(store_);
    const std::string notConnected = Texts::notConnected(store_);
    const std::string yourReply = Texts::yourReply();
    const std::string waiting = Texts::waitingForApple();
    const std::string edit = Texts::editReply();
    // A pattern for the delete button, idle and enabled. reply() copies it into a row and sets the
    // busy flag there, and rowWith() may disable that copy.
    const ReviewsPresenter::Delete remove{
        Texts::deleteReply(),    Texts::deleting(),      false,          true,
        Texts::deleteQuestion(), Texts::deleteMessage(), Texts::cancel()};
    const std::string& place(const std::string& code) {
        auto found = places_.find(code);
        if (found == places_.end())
            found = places_.emplace(code, ReviewsPresenter::placeName(code, store_)).first;
        return found->second;
    }
    Store store() const { return store_; }

  private:
    // One calendar day with its text. The start belongs to the day and the end does not, so
    // midnight falls in the day it begins.
    struct Window {
        Instant start;
        Instant end;
        std::string text;
    };
    // Makes a new window only when the date falls outside the current one. Dates of 18:00, 12:00
    // and 09:00 on one day cost one round of calendar calls, and 23:00 of the day before starts
    // the next. The text made for the first date serves the whole day, so Texts::date() must not
    // depend on the time of day. The returned reference is good only until a call for another day
    // replaces the window.
    const std::string& dated(std::optional<Window>& day, Instant date) {
        if (!day || date < day->start || date >= day->end) {
            const CivilTime local = calendar_.civil(date);
            const Instant start =
                calendar_.instant(CivilTime{local.year, local.month, local.day, 0, 0, 0, 0});
            // The calendar works out the next midnight, because a day on which the clocks change
            // does not last 24 hours. On the 31st this asks for day 32, so instant() has to carry
            // that into the next month.
            const Instant end =
                calendar_.instant(CivilTime{local.year, local.month, local.day + 1, 0, 0, 0, 0});
            day = Window{start, end, Texts::date(date, now_, calendar_)};
        }
        return day->text;
    }

    std::optional<Window> reviewDay_;
    std::optional<Window> replyDay_;
    std::map<int64_t, std::string> outOf_;
    std::map<std::string, std::string> places_;
};

// The account that serves a store: one App Store Connect key serves the three Apple stores.
bool connected(const ReviewsModel& reviews, Store store) {
    return reviews.accounts.get().contains(isApple(store) ? Store::appStore : store);
}

std::optional<std::string> lastRead(const std::optional<ReviewsCheck>& check, Instant now,
                                    const Calendar& calendar) {
    // Only a check that ended as read has a time to show; without a check, or with another status,
    // the line is left out.
    if (!check || check->status.which() != ReviewsStatus::Case::read)
        return std::nullopt;
    const Instant at = check->status.readAt();
    const Day day = Day::of(at, calendar);
    // Both moments are turned into days of the same calendar, so "today" follows local midnight
    // and not the last 24 hours. A read today at five past nine shows as 09:05, and an earlier one
    // shows its day.
    if (day == Day::of(now, calendar)) {
        const CivilTime local = calendar.civil(at);
        return Texts::readToday(fmt::format("{:02}:{:02}", local.hour, local.minute));
    }
    return Texts::readOn(Strings::shortDay(day));
}

// The review's language on Google Play, its country on the Apple stores.
std::optional<std::string> placeText(const StoreReview& review, SharedTexts& texts) {
    const std::optional<std::string> place =
        texts.store() == Store::googlePlay ? review.place() : review.country;
    return place ? std::optional(texts.place(*place)) : std::nullopt;
}

// `counted` has to ignore the unanswered choice, since both totals come from it. With 12 reviews
// of which 5 have a reply, the labels get 12 and 7 whichever of the two is selected.
ReviewsPresenter::Controls controls(const ReviewsModel& reviews,
                                    const std::vector<const StoreReview*>& counted, Store store) {
    const ReviewFilter& filter = reviews.filter.get();
    ReviewsPresenter::Controls made;
    int64_t unanswered = 0;
    for (const StoreReview* review : counted)
        unanswered += review->reply ? 0 : 1;
    made.all = Texts::all(static_cast<int64_t>(counted.size()));
    made.unanswered = Texts::unanswered(unanswered);
    made.unansweredOnly = filter.unansweredOnly;

    const std::vector<std::string> places = reviews.places();
    // With fewer than two places a choice would not narrow anything, so the menu is left out.
    if (places.size() >= 2) {
        const bool play = store == Store::googlePlay;
        ReviewsPresenter::Menu menu;
        menu.glyph = play ? Ph::translate : Ph::globeHemisphereWest;
        menu.all = play ? Texts::allLanguages() : Texts::allCountries();
        // The closed menu shows the current choice, or the label for all when none is made. The
        // stars menu below does the same.
        menu.title = filter.place ? ReviewsPresenter::placeName(*filter.place, store) : menu.all;
        for (const std::string& place : places)
            menu.items.push_back({place, ReviewsPresenter::placeName(place, store)});
        menu.chosen = filter.place;
        made.places = std::move(menu);
    }

    made.stars.glyph = Ph::star;
    made.stars.all = Texts::allStars();
    made.stars.title = filter.stars ? Texts::stars(*filter.stars) : made.stars.all;
    // Highest first. The values are strings because both menus share the same item type.
    for (int64_t n = 5; n >= 1; --n)
        made.stars.items.push_back({std::to_string(n), Texts::stars(n)});
    if (filter.stars)
        made.stars.chosen = std::to_string(*filter.stars);
    return made;
}

ReviewsPresenter::Composer composer(const StoreReview& review, const ReviewsModel& reviews, Store store) {
    const std::map<std::string, std::string>& drafts = reviews.drafts.get();
    const auto draft = drafts.find(review.id);
    ReviewsPresenter::Composer made;
    // A review without a draft gets an empty composer. compose() normally stores one before it
    // opens the composer.
    made.draft = draft == drafts.end() ? std::string() : draft->second;
    const int64_t n = ReviewLimits::length(made.draft);
    const int64_t limit = ReviewLimits::replyLength(store);
    made.placeholder = Texts::placeholder();
    made.publicOn = Texts::publicOn(store);
    made.counter = Texts::counter(n, limit);
    made.over = n > limit;
    made.cancel = Texts::cancel();
    made.send = Texts::send();
    made.sending = Texts::sending();
    made.busy = reviews.sending.get().contains(review.id);
    // Not simply the opposite of `over`: an empty draft is not over the limit but cannot be sent
    // either. With a limit of 100, lengths 1 to 100 can be sent, 0 cannot, and 101 is both over
    // and blocked.
    made.canSend = n >= 1 && n <= limit;
    made.help = Texts::sendMessage(store);
    made.question = Texts::sendQuestion();
    made.message = made.help;
    return made;
}

// Shows a published reply with its buttons. It sets them by the store's rules and a running delete
// only; rowWith() then disables them if no account is connected.
ReviewsPresenter::Reply reply(const StoreReview& review, const ReviewReply& answer,
                              const ReviewsModel& reviews, SharedTexts& texts) {
    const Store store = texts.store();
    const bool deleting = reviews.deleting.get().contains(review.id);
    ReviewsPresenter::Reply made;
    made.label = texts.yourReply;
    if (answer.date)
        made.date = texts.replyDate(*answer.date);
    if (answer.pending)
        made.pending = texts.waiting;
    made.edit = texts.edit;
    // A reply that is being deleted must not be opened for editing at the same time.
    made.editEnabled = !deleting;
    // Where the store does not let a reply be deleted, the button stays absent, so later code has
    // to test for it before use.
    if (ReviewLimits::canDelete(store)) {
        made.delete_ = texts.remove;
        made.delete_->busy = deleting;
    }
    made.body = answer.body;
    return made;
}

// Declared ahead because view() and row() call it before its body. The unnamed namespace further
// down is the same one, so that definition belongs to this declaration.
ReviewsPresenter::Row rowWith(const StoreReview& review, const ReviewsModel& reviews, SharedTexts& texts);

}  // namespace

// Gives no view unless the reviews page is shown, the product has an app in the shown store, and
// the model has loaded that app's holder.
std::optional<ReviewsPresenter::View> ReviewsPresenter::present(const AppModel& model) {
    if (ShownPage::get(model) != Page::reviews())
        return std::nullopt;
    const std::optional<Product> product = currentProductOf(model);
    if (!product)
        return std::nullopt;
    const std::optional<TrackedApp>& app = product->app(ShownPage::store(model));
    if (!app)
        return std::nullopt;
    // The reviews may be kept under another tracked app than the one on screen, so from here on
    // the holder's id, store and name count, not those of `app`.
    const TrackedApp holder = appleHolder(*app, allAppsOf(model));
    if (!holder.id)
        return std::nullopt;
    const ReviewsModel& reviews = reviewsOf(model);
    const std::optional<TrackedApp>& loaded = reviews.app.get();
    // While a switch is under way the model may still hold the previous app or none at all.
    // Comparing ids keeps one app's reviews from appearing under another's heading.
    if (!loaded || !loaded->id || *loaded->id != *holder.id)
        return std::nullopt;
    return view(reviews, holder, now(), Calendar::current());
}

// Fills the view in page order. An early return leaves the later optional parts unset, so a
// heading with an empty state is a complete view as well.
ReviewsPresenter::View ReviewsPresenter::view(const ReviewsModel& reviews, const TrackedApp& holder,
                                              Instant now, const Calendar& calendar) {
    const Store store = holder.store;
    View made;
    // Zero stands for a holder without an id; present() does not let one through.
    made.appID = holder.id.value_or(0);
    made.eyebrow = std::string(isApple(store) ? "App Store" : "Google Play") + " · " + holder.displayName();
    made.title = Texts::title();
    made.lead = Texts::lead();

    if (!holder.isMine) {
        made.empty = Empty{Ph::chatCircleText, Texts::yourAppsOnly(), std::nullopt};
        return made;
    }
    const bool isConnected = connected(reviews, store);
    const std::vector<StoreReview>& stored = reviews.reviews.get();
    // Stored reviews are still shown after an account is disconnected. Only a page with neither an
    // account nor reviews stops here; with reviews it goes on and gets a note instead.
    if (!isConnected && stored.empty()) {
        made.empty = Empty{Ph::plugsConnected, Texts::notConnected(store), Texts::openSettings()};
        return made;
    }

    const std::optional<ReviewsCheck>& check = reviews.check.get();
    // Without an account there is nothing to read with, so the button is absent rather than
    // disabled. While a read runs it stays enabled but busy, and ReviewsModel::refresh() ignores a
    // second call.
    if (isConnected)
        made.refresh = Refresh{Texts::refresh(),     Texts::reading(),
                               reviews.refreshing(), true,
                               Texts::refreshHelp(), lastRead(check, now, calendar)};

    // The order of the notes is fixed: a failed local read comes first, then the missing account
    // or the state of the last store read. The last two exclude each other.
    if (const std::optional<std::string>& problem = reviews.problem.get())
        made.notes.push_back({*problem, std::nullopt});
    if (!isConnected)
        made.notes.push_back({Texts::notConnected(store), Texts::openSettings()});
    else if (check) {
        if (std::optional<std::string> text = Texts::state(check->status, store)) {
            const ReviewsStatus::Case which = check->status.which();
            // A failed read offers no way to the settings; any other status that has a text does.
            const bool settings = which != ReviewsStatus::Case::failed;
            made.notes.push_back(
                {std::move(*text), settings ? std::optional(Texts::openSettings()) : std::nullopt});
        }
    }
    if (store == Store::googlePlay)
        made.playWeek = Texts::playWeek();

    if (stored.empty()) {
        // No check means the store was not read yet, while a finished read means there really are
        // no reviews. With any other status no empty state is set, and the page relies on the note
        // made from that status above.
        if (!check)
            made.empty = Empty{Ph::hourglassMedium, Texts::notReadYet(), std::nullopt};
        else if (check->status.which() == ReviewsStatus::Case::read)
            made.empty = Empty{Ph::chatCircle, Texts::noReviews(store), std::nullopt};
        // Returns before the controls, so a page without reviews has no filter.
        return made;
    }

    // As ReviewsModel::counted() and shown() give them, without copying thousands of reviews.
    const ReviewFilter& filter = reviews.filter.get();
    // The unanswered choice is switched off for the counts but kept for the list below, which is
    // why the stored reviews are selected twice.
    made.controls = controls(reviews, ReviewFilter{filter.place, filter.stars, false}.select(stored), store);
    // These are pointers into the model's own vector, so the reviews must not be replaced while
    // the rows are being built.
    const std::vector<const StoreReview*> shown = filter.select(stored);
    const auto count = static_cast<int64_t>(shown.size());
    List list;
    list.title = Strings::Count::reviews(count);
    list.showAll = Strings::Lists::showAll(count);
    list.showLess = Strings::Lists::showLess();
    // The list carries every matching row, and this text only tells how many lie past the first
    // ones: 53 reviews give 33 more, while exactly 20 give no button.
    if (count > firstRows)
        list.showMore = Strings::Steps::showMore(count - firstRows);
    // Stored reviews exist at this point, so an empty list can only come from the filter.
    if (shown.empty())
        list.noneInFilter = Texts::noneInFilter();
    list.rows.reserve(shown.size());
    // Made once outside the loop; one per row would lose the shared dates, places and labels.
    SharedTexts texts(store, now, calendar);
    for (const StoreReview* review : shown)
        list.rows.push_back(rowWith(*review, reviews, texts));
    made.list = std::move(list);
    return made;
}

std::string ReviewsPresenter::placeName(const std::string& place, Store store) {
    // On Google Play a place is a language, which has no flag; elsewhere it is a country code.
    if (store == Store::googlePlay)
        return Texts::language(place);
    return Strings::flag(place) + " " + Strings::countryName(place);
}

// Builds one row on its own, with caches that serve only this call. A whole list should go through
// view(), which shares them.
ReviewsPresenter::Row ReviewsPresenter::row(const StoreReview& review, const ReviewsModel& reviews,
                                            Store store, Instant now, const Calendar& calendar) {
    SharedTexts texts(store, now, calendar);
    return rowWith(review, reviews, texts);
}

namespace {

// Makes one row with exactly one of three endings: the open composer, the existing reply, or the
// button to answer. Whichever it is, the row also carries the last reply failure of this review.
ReviewsPresenter::Row rowWith(const StoreReview& review, const ReviewsModel& reviews, SharedTexts& texts) {
    using Row = ReviewsPresenter::Row;
    using Button = ReviewsPresenter::Button;
    const Store store = texts.store();
    Row made;
    made.id = review.id;
    made.rating = review.rating;
    made.outOf = texts.outOf(review.rating);
    if (!review.title.empty())
        made.title = review.title;
    const std::optional<std::string> place = placeText(review, texts);
    // Points into the cached day, so it has to be used before the next call to texts.date().
    // Making the reply below does not disturb it, because replies have a window of their own.
    const std::string& date = texts.date(review.date);
    // Without a place the line is the date alone, with no separator in front.
    made.meta = place ? *place + " · " + date : date;
    if (!review.body.empty())
        made.body = review.body;
    made.author = review.author.empty() ? texts.anonymous : review.author;
    const std::map<std::string, std::string>& errors = reviews.errors.get();
    if (const auto error = errors.find(review.id); error != errors.end())
        made.error = error->second;

    // Without the store's key nothing can be sent: the controls say so before anything is written.
    const bool canSend = connected(reviews, store);
    // The composer comes first, so editing an existing reply hides that reply while the composer
    // is open.
    if (reviews.composing.get() == review.id)
        made.composer = composer(review, reviews, store);
    else if (review.reply) {
        made.reply = reply(review, *review.reply, reviews, texts);
        if (!canSend) {
            // The reply stays readable without an account; only its buttons are switched off, and
            // the help text gives the reason.
            made.reply->editEnabled = false;
            made.reply->help = texts.notConnected;
            if (made.reply->delete_)
                made.reply->delete_->enabled = false;
        }
    } else
        made.answer = canSend ? Button{texts.answer, true, texts.publicOn}
                              : Button{texts.answer, false, texts.notConnected};
    return made;
}

}  // namespace

namespace {

// One writer per record, for the value tree (to_json) and for the answer's text alike.
template <typename Out, typename T>
void putList(Out& out, std::string_view name, const std::vector<T>& items);

// The number given to beginObject() counts the fields a record can have, with the optional ones
// included, here five plus "read". Change it whenever a field is added or removed. A put() must
// also stand above the ones that call it, since name lookup by argument type does not search the
// unnamed namespace.
template <typename Out>
void put(Out& out, const ReviewsPresenter::Refresh& refresh) {
    out.beginObject(6);
    out.field("title", refresh.title).field("working", refresh.working).field("busy", refresh.busy);
    out.field("enabled", refresh.enabled).field("help", refresh.help).optional("read", refresh.read);
    out.endObject();
}

template <typename Out>
void put(Out& out, const ReviewsPresenter::Empty& empty) {
    out.beginObject(3);
    out.field("glyph", rawValue(empty.glyph)).field("text", empty.text).optional("action", empty.action);
    out.endObject();
}

template <typename Out>
void put(Out& out, const ReviewsPresenter::Note& note) {
    out.beginObject(2);
    out.field("text", note.text).optional("action", note.action);
    out.endObject();
}

template <typename Out>
void put(Out& out, const ReviewsPresenter::Item& item) {
    out.beginObject(2);
    out.field("value", item.value).field("label", item.label);
    out.endObject();
}

// putList() is declared before these templates for this call: its body comes after the last put(),
// so that it can see all of them, yet the menu needs it here.
template <typename Out>
void put(Out& out, const ReviewsPresenter::Menu& menu) {
    out.beginObject(5);
    out.field("glyph", rawValue(menu.glyph)).field("title", menu.title).field("all", menu.all);
    putList(out, "items", menu.items);
    out.optional("chosen", menu.chosen);
    out.endObject();
}

// "places" is left out entirely when there is no such menu, while "stars" is written every time.
template <typename Out>
void put(Out& out, const ReviewsPresenter::Controls& controls) {
    out.beginObject(5);
    out.field("all", controls.all).field("unanswered", controls.unanswered);
    out.field("unansweredOnly", controls.unansweredOnly);
    if (controls.places) {
        out.key("places");
        put(out, *controls.places);
    }
    out.key("stars");
    put(out, controls.stars);
    out.endObject();
}

// The busy state and the send permission are separate fields, so a page can tell a reply on its
// way from one that may not be sent.
template <typename Out>
void put(Out& out, const ReviewsPresenter::Composer& composer) {
    out.beginObject(13);
    out.field("draft", composer.draft).field("placeholder", composer.placeholder);
    out.field("publicOn", composer.publicOn).field("counter", composer.counter).field("over", composer.over);
    out.field("cancel", composer.cancel).field("send", composer.send).field("sending", composer.sending);
    out.field("busy", composer.busy).field("canSend", composer.canSend).field("help", composer.help);
    out.field("question", composer.question).field("message", composer.message);
    out.endObject();
}

template <typename Out>
void put(Out& out, const ReviewsPresenter::Delete& remove) {
    out.beginObject(7);
    out.field("title", remove.title).field("working", remove.working).field("busy", remove.busy);
    out.field("enabled", remove.enabled).field("question", remove.question).field("message", remove.message);
    out.field("cancel", remove.cancel);
    out.endObject();
}

template <typename Out>
void put(Out& out, const ReviewsPresenter::Reply& reply) {
    out.beginObject(8);
    out.field("label", reply.label).optional("date", reply.date).optional("pending", reply.pending);
    out.field("edit", reply.edit).field("editEnabled", reply.editEnabled);
    if (reply.delete_) {
        // The key is plain "delete"; the member carries an underscore because the word is reserved
        // in C++.
        out.key("delete");
        put(out, *reply.delete_);
    }
    out.field("help", reply.help).field("body", reply.body);
    out.endObject();
}

template <typename Out>
void put(Out& out, const ReviewsPresenter::Button& button) {
    out.beginObject(3);
    out.field("title", button.title).field("enabled", button.enabled).field("help", button.help);
    out.endObject();
}

// rowWith() sets exactly one of composer, reply and answer, so one of the three keys appears and
// tells the page how the row ends. The count of 11 still covers all three.
template <typename Out>
void put(Out& out, const ReviewsPresenter::Row& row) {
    out.beginObject(11);
    out.field("id", row.id)
        .field("rating", row.rating)
        .field("outOf", row.outOf)
        .optional("title", row.title);
    out.field("meta", row.meta).optional("body", row.body).field("author", row.author);
    if (row.composer) {
        out.key("composer");
        put(out, *row.composer);
    }
    if (row.reply) {
        out.key("reply");
        put(out, *row.reply);
    }
    if (row.answer) {
        out.key("answer");
        put(out, *row.answer);
    }
    out.optional("error", row.error);
    out.endObject();
}

// "rows" is written even when the filter matches nothing; "noneInFilter" carries the text for that
// case.
template <typename Out>
void put(Out& out, const ReviewsPresenter::List& list) {
    out.beginObject(6);
    out.field("title", list.title).field("showAll", list.showAll).field("showLess", list.showLess);
    out.optional("showMore", list.showMore).optional("noneInFilter", list.noneInFilter);
    putList(out, "rows", list.rows);
    out.endObject();
}

// The names on the left are the JSON keys the page looks glyphs up by, so renaming a member does
// not require changing its key.
template <typename Out>
void put(Out& out, const ReviewsPresenter::Glyphs& glyphs) {
    putGlyphs(out, {{"arrowsClockwise", glyphs.arrowsClockwise},
                    {"warning", glyphs.warning},
                    {"info", glyphs.info},
                    {"star", glyphs.star},
                    {"caretDown", glyphs.caretDown},
                    {"funnel", glyphs.funnel},
                    {"arrowBendUpLeft", glyphs.arrowBendUpLeft},
                    {"globe", glyphs.globe},
                    {"hourglass", glyphs.hourglass},
                    {"paperPlaneTilt", glyphs.paperPlaneTilt},
                    {"warningCircle", glyphs.warningCircle}});
}

// "refresh", "empty", "controls" and "list" are absent when view() did not set them. "notes" and
// "glyphs" are there in every view, with "notes" as an empty array when there is nothing to say.
template <typename Out>
void put(Out& out, const ReviewsPresenter::View& view) {
    out.beginObject(11);
    out.field("appID", view.appID)
        .field("eyebrow", view.eyebrow)
        .field("title", view.title)
        .field("lead", view.lead);
    if (view.refresh) {
        out.key("refresh");
        put(out, *view.refresh);
    }
    if (view.empty) {
        out.key("empty");
        put(out, *view.empty);
    }
    putList(out, "notes", view.notes);
    out.optional("playWeek", view.playWeek);
    if (view.controls) {
        out.key("controls");
        put(out, *view.controls);
    }
    if (view.list) {
        out.key("list");
        put(out, *view.list);
    }
    out.key("glyphs");
    put(out, view.glyphs);
    out.endObject();
}

// An empty vector still writes its key with an empty array, so a reader of the JSON need not
// handle a missing list. The size has to be given before the items.
template <typename Out, typename T>
void putList(Out& out, std::string_view name, const std::vector<T>& items) {
    out.key(name);
    out.beginArray(items.size());
    for (const T& item : items)
        put(out, item);
    out.endArray();
}

// Runs the same put() into a JSON value, so the tree and the streamed text cannot drift apart in
// their fields.
template <typename T>
void toTree(JSON& json, const T& value) {
    JSONTree tree(json);
    put(tree, value);
}

}  // namespace

// These conversions stand outside the unnamed namespace, unlike put(), so other code can turn a
// single record into JSON. Each one only forwards to toTree(); field changes belong in the
// matching put().
void to_json(JSON& json, const ReviewsPresenter::Refresh& refresh) {
    toTree(json, refresh);
}
void to_json(JSON& json, const ReviewsPresenter::Empty& empty) {
    toTree(json, empty);
}
void to_json(JSON& json, const ReviewsPresenter::Note& note) {
    toTree(json, note);
}
void to_json(JSON& json, const ReviewsPresenter::Item& item) {
    toTree(json, item);
}
void to_json(JSON& json, const ReviewsPresenter::Menu& menu) {
    toTree(json, menu);
}
void to_json(JSON& json, const ReviewsPresenter::Controls& controls) {
    toTree(json, controls);
}
void to_json(JSON& json, const ReviewsPresenter::Composer& composer) {
    toTree(json, composer);
}
void to_json(JSON& json, const ReviewsPresenter::Delete& remove) {
    toTree(json, remove);
}
void to_json(JSON& json, const ReviewsPresenter::Reply& reply) {
    toTree(json, reply);
}
void to_json(JSON& json, const ReviewsPresenter::Button& button) {
    toTree(json, button);
}
void to_json(JSON& json, const ReviewsPresenter::Row& row) {
    toTree(json, row);
}
void to_json(JSON& json, const ReviewsPresenter::List& list) {
    toTree(json, list);
}
void to_json(JSON& json, const ReviewsPresenter::Glyphs& glyphs) {
    toTree(json, glyphs);
}
void to_json(JSON& json, const ReviewsPresenter::View& view) {
    toTree(json, view);
}

// Reserves the space up front, so a long list does not make the buffer grow again and again. With
// 20 rows that is 4096 + 20 * 1024 = 24576, and without a list 4096. It counts all rows of the
// list, not just the first ones shown. The figure is an estimate and does not limit the output.
void write(JSONStream& out, const ReviewsPresenter::View& view) {
    // A row's text takes about a kilobyte.
    out.reserve(4096 + (view.list ? view.list->rows.size() * 1024 : 0));
    put(out, view);
}

}  // namespace quorvel
