// The reviews page of an app with 5,000 reviews and the traffic page of a Google Play app with a
// year of daily figures: each presenter with the JSON encoding of its view, against its own reads
// of the models (the filtered and counted reviews; a copy of the store history model, as the page
// read hands it out). The page asks for both on every change event: each should stay under 16 ms.
#include <cstdio>
#include <string>
#include <vector>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/JSONStream.h"
#include "QuorvelModels/Reviews/ReviewsModel.h"
#include "QuorvelModels/Reviews/ReviewsPresenter.h"
#include "QuorvelModels/StoreHistory/StoreHistoryPresenter.h"
#include "Ratios.h"

namespace {

using namespace quorvel;

constexpr int reviewCount = 5000;
constexpr int dayCount = 365;

const std::vector<std::string> countries = {"us", "gb", "fr", "de", "ca", "au", "it", "es"};

// Builds every field from the index alone, so each run measures the same data. The cycles of 5, 7,
// 8 and 11 share no factor, so ratings, missing titles, countries and missing authors fall in
// varied combinations.
void fillReviews(ReviewsModel& reviews, const TrackedApp& app) {
    const Instant start = Calendar::utc().instant(CivilTime{2024, 1, 1, 8, 0, 0, 0});
    std::vector<StoreReview> stored;
    stored.reserve(reviewCount);
    for (int i = 0; i < reviewCount; ++i) {
        StoreReview review;
        review.id = std::to_string(900000 + i);
        review.rating = 1 + i % 5;
        review.title = i % 7 ? "Great for budgets " + std::to_string(i) : "";
        review.body =
            "I have used this app for months to keep track of my spending. It is simple, the charts "
            "are clear and the reminders help. Review number " +
            std::to_string(i) + ".";
        review.author = i % 11 ? "Reader" + std::to_string(i) : "";
        // Two hours apart, 5,000 reviews span 9,998 hours, so the newest is dated 20 February
        // 2025.
        review.date = start + std::chrono::hours(2 * i);
        review.country = countries[static_cast<size_t>(i) % countries.size()];
        // Every third review has a reply, dated 30 hours after it; the last field is true for
        // every third reply (i = 0, 9, 18).
        if (i % 3 == 0)
            review.reply = ReviewReply{std::nullopt, "Thank you for your kind words, we read every review.",
                                       review.date + std::chrono::hours(30), i % 9 == 0};
        stored.push_back(std::move(review));
    }
    // The loop dates the reviews oldest first; this puts the newest at the front before the model
    // takes the list.
    ReviewFilter::sortNewestFirst(stored);
    reviews.app = app;
    reviews.reviews = std::move(stored);
    reviews.accounts = {Store::appStore};
    reviews.check = ReviewsCheck{ReviewsStatus::read(start), start};
    // This is the id of the review made at i = 10, which has no reply, so the open composer and
    // its draft belong to a review in the list. With ten reviews or fewer the id would match none.
    reviews.composing = "900010";
    reviews.drafts = {{"900010", "Thanks!"}};
}

// 365 days from 1 March 2024 end on 28 February 2025, the date given to HistoryStatus::ready
// below. A change to dayCount or to the first day has to move that date too.
StoreHistoryModel yearOfTraffic() {
    std::vector<PlayListingTotal> days;
    Day day{2024, 3, 1};
    for (int i = 0; i < dayCount; ++i, day = day.adding(1))
        days.push_back({day, 400 + (i * 37) % 900, 20 + (i * 13) % 60});
    std::vector<PlaySearchTerm> terms;
    // The 200 here and the 60 changes below are repeated as plain text in the line main() prints;
    // change them together.
    for (int i = 0; i < 200; ++i)
        terms.push_back({"budget term " + std::to_string(i), 5000 - i * 20, 300 - i});
    StoreHistoryModel model;
    model.app = TrackedApp{8, Store::googlePlay, "com.pocket.ledger", "Pocket Ledger", true, {}};
    model.traffic = StoreTraffic::googlePlay(HistoryStatus::ready("2025-02-28"), StoreHistory::months(days),
                                             std::move(days), std::move(terms));
    model.archive.captures = 120;
    model.archive.examined = 120;
    model.archive.total = 160;
    model.archive.first = Day{2016, 5, 4};
    for (int i = 0; i < 60; ++i)
        model.archive.changes.push_back({"2019" + std::to_string(1000 + i) + "101010",
                                         ListingField::shortDescription, "Old words " + std::to_string(i),
                                         "New words " + std::to_string(i)});
    return model;
}

}  // namespace

int main() {
    const TrackedApp app{7, Store::appStore, "1500000001", "Pocket Ledger", true, {}};
    ReviewsModel reviews{std::nullopt};
    fillReviews(reviews, app);
    // A fixed instant, later than every review and reply above, keeps the view the same from run
    // to run.
    const Instant at = Calendar::utc().instant(CivilTime{2025, 3, 14, 12, 0, 0, 0});
    const Calendar calendar = Calendar::utc();
    // The timed lambdas leave their results in these two, which gives the work a visible use.
    // Later measurements overwrite them, so each section prints its byte count before the next one
    // starts.
    size_t bytes = 0;
    size_t read = 0;
    const benchratios::Ratio reviewsRatio = benchratios::interleaved(
        [&] {
            // A new stream each round, so the size is that of one view and not a running total.
            JSONStream out;
            write(out, ReviewsPresenter::view(reviews, app, at, calendar));
            bytes = out.text().size();
        },
        [&] { read = reviews.shown().size() + reviews.counted().size() + reviews.places().size(); }, 30);
    // Built once outside the timing, so that the second lambda below measures the encoding alone.
    const ReviewsPresenter::View built = ReviewsPresenter::view(reviews, app, at, calendar);
    // Here the two slots hold the two halves of the same work, not a reader and its baseline, so
    // only the times are printed and the ratio is left out.
    const benchratios::Ratio parts = benchratios::interleaved(
        [&] { read = ReviewsPresenter::view(reviews, app, at, calendar).list->rows.size(); },
        [&] {
            JSONStream out;
            write(out, built);
            bytes = out.text().size();
        },
        10);
    std::printf("reviews: the presenter alone %.2f ms, the text of its view alone %.2f ms\n",
                parts.oursMicros / 1000, parts.baselineMicros / 1000);
    double millis = reviewsRatio.oursMicros / 1000;
    std::printf(
        "reviews, %d reviews: presenter + its text %.2f ms (%s 16 ms) | its reads of the model %.2f ms | "
        "ratio %.1fx | %zu bytes\n",
        reviewCount, millis, millis < 16 ? "under" : "OVER", reviewsRatio.baselineMicros / 1000,
        reviewsRatio.ratio, bytes);

    const StoreHistoryModel history = yearOfTraffic();
    const std::set<Store> accounts = {Store::googlePlay};
    const benchratios::Ratio historyRatio = benchratios::interleaved(
        [&] {
            bytes =
                writeJSON(JSON(StoreHistoryPresenter::view(history, accounts, std::nullopt, std::nullopt)))
                    .size();
        },
        [&] {
            // A real copy, not a reference: the time covers duplicating every day, term and
            // change, and destroying them when the lambda ends.
            const StoreHistoryModel copy = history;
            read = copy.archive.changes.size();
        },
        60);
    millis = historyRatio.oursMicros / 1000;
    std::printf(
        "storeHistory, %d days, 200 terms, 60 changes: presenter + JSON %.2f ms (%s 16 ms) | its read of the "
        "model %.2f ms | ratio %.1fx | %zu bytes\n",
        dayCount, millis, millis < 16 ? "under" : "OVER", historyRatio.baselineMicros / 1000,
        historyRatio.ratio, bytes);
    // The last write to `read` is the copied model's 60 changes, so a normal run returns 0. A time
    // over 16 ms only prints OVER and does not change the exit code.
    return read == 0 ? 1 : 0;
}
