#include "QuorvelModels/Reviews/ReviewsPresenter.h"

#include <map>
#include <tuple>

#include <fmt/format.h>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Catalogue/AppReference.h"
#include "QuorvelCore/DeveloperAccounts/ReviewLimits.h"
#include "QuorvelCore/Records/Day.h"
#include "QuorvelCore/Strings/Count.h"
#include "QuorvelCore/Strings/Lists.h"
#include "QuorvelCore/Strings/Reviews.h"
#include "QuorvelCore/Strings/Steps.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelModels/AppModel/AppModel.h"

namespace quorvel {

namespace {

namespace Texts = Strings::Reviews;

// Rows beyond this many are revealed by the page's show-more button.
constexpr int64_t firstRows = 20;

// The texts many rows share, each made once per view: making a date or a country name asks ICU for
// its formatter every time, which over thousands of reviews is most of the view's cost.
class SharedTexts {
  public:
    SharedTexts(Store store, Instant now, const Calendar& calendar) : store_(store), now_(now), calendar_(calendar) {}
    SharedTexts(const SharedTexts&) = delete;
    SharedTexts& operator=(const SharedTexts&) = delete;

    // The rows come newest first, so most dates fall on the day of the one before: only a date
    // outside that day asks the calendar which day it is.
    const std::string& date(Instant date) {
        if (!day_ || date < day_->start || date >= day_->end) {
            const CivilTime local = calendar_.civil(date);
            const Instant start = calendar_.instant(CivilTime{local.year, local.month, local.day, 0, 0, 0, 0});
            const Instant end = calendar_.instant(CivilTime{local.year, local.month, local.day + 1, 0, 0, 0, 0});
            day_ = Window{start, end, Texts::date(date, now_, calendar_)};
        }
        return day_->text;
    }
    // The texts that are the same for every row of the store.
    const std::string& outOf(int64_t rating) {
        auto found = outOf_.find(rating);
        if (found == outOf_.end())
            found = outOf_.emplace(rating, Texts::outOfFive(rating)).first;
        return found->second;
    }
    const std::string anonymous = Texts::anonymous();
    const std::string answer = Texts::reply();
    const std::string publicOn = Texts::publicOn(store_);
    const std::string yourReply = Texts::yourReply();
    const std::string waiting = Texts::waitingForApple();
    const std::string edit = Texts::editReply();
    const ReviewsPresenter::Delete remove{Texts::deleteReply(),    Texts::deleting(),      false, true,
                                          Texts::deleteQuestion(), Texts::deleteMessage(), Texts::cancel()};
    const std::string& place(const std::string& code) {
        auto found = places_.find(code);
        if (found == places_.end())
            found = places_.emplace(code, ReviewsPresenter::placeName(code, store_)).first;
        return found->second;
    }
    Store store() const { return store_; }
    Instant now() const { return now_; }
    const Calendar& calendar() const { return calendar_; }

  private:
    struct Window {
        Instant start;
        Instant end;
        std::string text;
    };
    Store store_;
    Instant now_;
    const Calendar& calendar_;
    std::optional<Window> day_;
    std::map<int64_t, std::string> outOf_;
    std::map<std::string, std::string> places_;
};

// The account that serves a store: one App Store Connect key serves the three Apple stores.
bool connected(const ReviewsModel& reviews, Store store) {
    return reviews.accounts.get().contains(isApple(store) ? Store::appStore : store);
}

std::optional<std::string> lastRead(const std::optional<ReviewsCheck>& check, Instant now, const Calendar& calendar) {
    if (!check || check->status.which() != ReviewsStatus::Case::read)
        return std::nullopt;
    const Instant at = check->status.readAt();
    const Day day = Day::of(at, calendar);
    if (day == Day::of(now, calendar)) {
        const CivilTime local = calendar.civil(at);
        return Texts::readToday(fmt::format("{:02}:{:02}", local.hour, local.minute));
    }
    return Texts::readOn(Strings::shortDay(day));
}

// The review's language on Google Play, its country on the Apple stores.
std::optional<std::string> placeText(const StoreReview& review, SharedTexts& texts) {
    const std::optional<std::string> place = texts.store() == Store::googlePlay ? review.place() : review.country;
    return place ? std::optional(texts.place(*place)) : std::nullopt;
}

ReviewsPresenter::Controls controls(const ReviewsModel& reviews, const std::vector<StoreReview>& counted,
                                    Store store) {
    const ReviewFilter& filter = reviews.filter.get();
    ReviewsPresenter::Controls made;
    int64_t unanswered = 0;
    for (const StoreReview& review : counted)
        unanswered += review.reply ? 0 : 1;
    made.all = Texts::all(static_cast<int64_t>(counted.size()));
    made.unanswered = Texts::unanswered(unanswered);
    made.unansweredOnly = filter.unansweredOnly;

    const std::vector<std::string> places = reviews.places();
    if (places.size() >= 2) {
        const bool play = store == Store::googlePlay;
        ReviewsPresenter::Menu menu;
        menu.glyph = play ? Ph::translate : Ph::globeHemisphereWest;
        menu.all = play ? Texts::allLanguages() : Texts::allCountries();
        menu.title = filter.place ? ReviewsPresenter::placeName(*filter.place, store) : menu.all;
        for (const std::string& place : places)
            menu.items.push_back({place, ReviewsPresenter::placeName(place, store)});
        menu.chosen = filter.place;
        made.places = std::move(menu);
    }

    made.stars.glyph = Ph::star;
    made.stars.all = Texts::allStars();
    made.stars.title = filter.stars ? Texts::stars(*filter.stars) : made.stars.all;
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
    made.canSend = n >= 1 && n <= limit;
    made.help = Texts::sendMessage(store);
    made.question = Texts::sendQuestion();
    made.message = made.help;
    return made;
}

ReviewsPresenter::Reply reply(const StoreReview& review, const ReviewReply& answer, const ReviewsModel& reviews,
                              SharedTexts& texts) {
    const Store store = texts.store();
    const bool deleting = reviews.deleting.get().contains(review.id);
    ReviewsPresenter::Reply made;
    made.label = texts.yourReply;
    if (answer.date)
        made.date = Texts::date(*answer.date, texts.now(), texts.calendar());
    if (answer.pending)
        made.pending = texts.waiting;
    made.edit = texts.edit;
    made.editEnabled = !deleting;
    if (ReviewLimits::canDelete(store)) {
        made.delete_ = texts.remove;
        made.delete_->busy = deleting;
    }
    made.body = answer.body;
    return made;
}

ReviewsPresenter::Row rowWith(const StoreReview& review, const ReviewsModel& reviews, SharedTexts& texts);

}  // namespace

std::optional<ReviewsPresenter::View> ReviewsPresenter::present(const AppModel& model) {
    if (model.page.get() != Page::reviews())
        return std::nullopt;
    const std::optional<Product> product = model.currentProduct();
    if (!product)
        return std::nullopt;
    const std::optional<TrackedApp>& app = product->app(model.store.get());
    if (!app)
        return std::nullopt;
    const TrackedApp holder = appleHolder(*app, model.allApps());
    if (!holder.id)
        return std::nullopt;
    const ReviewsModel& reviews = model.reviews();
    const std::optional<TrackedApp>& loaded = reviews.app.get();
    if (!loaded || !loaded->id || *loaded->id != *holder.id)
        return std::nullopt;
    return view(reviews, holder, now(), Calendar::current());
}

ReviewsPresenter::View ReviewsPresenter::view(const ReviewsModel& reviews, const TrackedApp& holder, Instant now,
                                              const Calendar& calendar) {
    const Store store = holder.store;
    View made;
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
    if (!isConnected && stored.empty()) {
        made.empty = Empty{Ph::plugsConnected, Texts::notConnected(store), Texts::openSettings()};
        return made;
    }

    const std::optional<ReviewsCheck>& check = reviews.check.get();
    if (isConnected)
        made.refresh = Refresh{Texts::refresh(), Texts::reading(),         reviews.refreshing(),
                               true,             Texts::refreshHelp(), lastRead(check, now, calendar)};

    if (const std::optional<std::string>& problem = reviews.problem.get())
        made.notes.push_back({*problem, std::nullopt});
    if (!isConnected)
        made.notes.push_back({Texts::notConnected(store), Texts::openSettings()});
    else if (check) {
        if (std::optional<std::string> text = Texts::state(check->status, store)) {
            const ReviewsStatus::Case which = check->status.which();
            const bool settings = which != ReviewsStatus::Case::failed;
            made.notes.push_back({std::move(*text), settings ? std::optional(Texts::openSettings()) : std::nullopt});
        }
    }
    if (store == Store::googlePlay)
        made.playWeek = Texts::playWeek();

    if (stored.empty()) {
        if (!check)
            made.empty = Empty{Ph::hourglassMedium, Texts::notReadYet(), std::nullopt};
        else if (check->status.which() == ReviewsStatus::Case::read)
            made.empty = Empty{Ph::chatCircle, Texts::noReviews(store), std::nullopt};
        return made;
    }

    made.controls = controls(reviews, reviews.counted(), store);
    const std::vector<StoreReview> shown = reviews.shown();
    const auto count = static_cast<int64_t>(shown.size());
    List list;
    list.title = Strings::Count::reviews(count);
    list.showAll = Strings::Lists::showAll(count);
    list.showLess = Strings::Lists::showLess();
    if (count > firstRows)
        list.showMore = Strings::Steps::showMore(count - firstRows);
    if (shown.empty())
        list.noneInFilter = Texts::noneInFilter();
    list.rows.reserve(shown.size());
    SharedTexts texts(store, now, calendar);
    for (const StoreReview& review : shown)
        list.rows.push_back(rowWith(review, reviews, texts));
    made.list = std::move(list);
    return made;
}

std::string ReviewsPresenter::placeName(const std::string& place, Store store) {
    if (store == Store::googlePlay)
        return Texts::language(place);
    return Strings::flag(place) + " " + Strings::countryName(place);
}

ReviewsPresenter::Row ReviewsPresenter::row(const StoreReview& review, const ReviewsModel& reviews, Store store,
                                            Instant now, const Calendar& calendar) {
    SharedTexts texts(store, now, calendar);
    return rowWith(review, reviews, texts);
}

namespace {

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
    const std::string& date = texts.date(review.date);
    made.meta = place ? *place + " · " + date : date;
    if (!review.body.empty())
        made.body = review.body;
    made.author = review.author.empty() ? texts.anonymous : review.author;
    const std::map<std::string, std::string>& errors = reviews.errors.get();
    if (const auto error = errors.find(review.id); error != errors.end())
        made.error = error->second;

    if (reviews.composing.get() == review.id)
        made.composer = composer(review, reviews, store);
    else if (review.reply)
        made.reply = reply(review, *review.reply, reviews, texts);
    else
        made.answer = Button{texts.answer, true, texts.publicOn};
    return made;
}

}  // namespace

void to_json(JSON& json, const ReviewsPresenter::Refresh& refresh) {
    json = JSON::object();
    json["title"] = refresh.title;
    json["working"] = refresh.working;
    json["busy"] = refresh.busy;
    json["enabled"] = refresh.enabled;
    json["help"] = refresh.help;
    putOptional(json, "read", refresh.read);
}

void to_json(JSON& json, const ReviewsPresenter::Empty& empty) {
    json = JSON::object();
    json["glyph"] = rawValue(empty.glyph);
    json["text"] = empty.text;
    putOptional(json, "action", empty.action);
}

void to_json(JSON& json, const ReviewsPresenter::Note& note) {
    json = JSON::object();
    json["text"] = note.text;
    putOptional(json, "action", note.action);
}

void to_json(JSON& json, const ReviewsPresenter::Item& item) {
    json = JSON::object();
    json["value"] = item.value;
    json["label"] = item.label;
}

void to_json(JSON& json, const ReviewsPresenter::Menu& menu) {
    json = JSON::object();
    json["glyph"] = rawValue(menu.glyph);
    json["title"] = menu.title;
    json["all"] = menu.all;
    json["items"] = menu.items;
    putOptional(json, "chosen", menu.chosen);
}

void to_json(JSON& json, const ReviewsPresenter::Controls& controls) {
    json = JSON::object();
    json["all"] = controls.all;
    json["unanswered"] = controls.unanswered;
    json["unansweredOnly"] = controls.unansweredOnly;
    putOptional(json, "places", controls.places);
    json["stars"] = controls.stars;
}

void to_json(JSON& json, const ReviewsPresenter::Composer& composer) {
    json = JSON::object();
    json["draft"] = composer.draft;
    json["placeholder"] = composer.placeholder;
    json["publicOn"] = composer.publicOn;
    json["counter"] = composer.counter;
    json["over"] = composer.over;
    json["cancel"] = composer.cancel;
    json["send"] = composer.send;
    json["sending"] = composer.sending;
    json["busy"] = composer.busy;
    json["canSend"] = composer.canSend;
    json["help"] = composer.help;
    json["question"] = composer.question;
    json["message"] = composer.message;
}

void to_json(JSON& json, const ReviewsPresenter::Delete& remove) {
    json = JSON::object();
    json["title"] = remove.title;
    json["working"] = remove.working;
    json["busy"] = remove.busy;
    json["enabled"] = remove.enabled;
    json["question"] = remove.question;
    json["message"] = remove.message;
    json["cancel"] = remove.cancel;
}

void to_json(JSON& json, const ReviewsPresenter::Reply& reply) {
    json = JSON::object();
    json["label"] = reply.label;
    putOptional(json, "date", reply.date);
    putOptional(json, "pending", reply.pending);
    json["edit"] = reply.edit;
    json["editEnabled"] = reply.editEnabled;
    putOptional(json, "delete", reply.delete_);
    json["help"] = reply.help;
    json["body"] = reply.body;
}

void to_json(JSON& json, const ReviewsPresenter::Button& button) {
    json = JSON::object();
    json["title"] = button.title;
    json["enabled"] = button.enabled;
    json["help"] = button.help;
}

void to_json(JSON& json, const ReviewsPresenter::Row& row) {
    json = JSON::object();
    json["id"] = row.id;
    json["rating"] = row.rating;
    json["outOf"] = row.outOf;
    putOptional(json, "title", row.title);
    json["meta"] = row.meta;
    putOptional(json, "body", row.body);
    json["author"] = row.author;
    putOptional(json, "composer", row.composer);
    putOptional(json, "reply", row.reply);
    putOptional(json, "answer", row.answer);
    putOptional(json, "error", row.error);
}

void to_json(JSON& json, const ReviewsPresenter::List& list) {
    json = JSON::object();
    json["title"] = list.title;
    json["showAll"] = list.showAll;
    json["showLess"] = list.showLess;
    putOptional(json, "showMore", list.showMore);
    putOptional(json, "noneInFilter", list.noneInFilter);
    json["rows"] = list.rows;
}

void to_json(JSON& json, const ReviewsPresenter::Glyphs& glyphs) {
    json = JSON::object();
    json["arrowsClockwise"] = rawValue(glyphs.arrowsClockwise);
    json["warning"] = rawValue(glyphs.warning);
    json["info"] = rawValue(glyphs.info);
    json["star"] = rawValue(glyphs.star);
    json["caretDown"] = rawValue(glyphs.caretDown);
    json["funnel"] = rawValue(glyphs.funnel);
    json["arrowBendUpLeft"] = rawValue(glyphs.arrowBendUpLeft);
    json["globe"] = rawValue(glyphs.globe);
    json["hourglass"] = rawValue(glyphs.hourglass);
    json["paperPlaneTilt"] = rawValue(glyphs.paperPlaneTilt);
    json["warningCircle"] = rawValue(glyphs.warningCircle);
}

void to_json(JSON& json, const ReviewsPresenter::View& view) {
    json = JSON::object();
    json["appID"] = view.appID;
    json["eyebrow"] = view.eyebrow;
    json["title"] = view.title;
    json["lead"] = view.lead;
    putOptional(json, "refresh", view.refresh);
    putOptional(json, "empty", view.empty);
    json["notes"] = view.notes;
    putOptional(json, "playWeek", view.playWeek);
    putOptional(json, "controls", view.controls);
    putOptional(json, "list", view.list);
    json["glyphs"] = view.glyphs;
}

}  // namespace quorvel
