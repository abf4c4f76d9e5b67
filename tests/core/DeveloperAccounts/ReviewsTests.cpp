// Review records, their storage, the filter and the export table.
#include <gtest/gtest.h>

#include "QuorvelCore/Base/DecodingError.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/ReviewStore.h"
#include "QuorvelCore/DeveloperAccounts/DataTables+Accounts.h"
#include "QuorvelCore/DeveloperAccounts/ReviewFilter.h"
#include "QuorvelCore/DeveloperAccounts/ReviewLimits.h"
#include "QuorvelCore/Records/DeveloperAccounts/ReviewsStatus.h"
#include "QuorvelCore/Strings/Export.h"
#include "QuorvelCore/Strings/Reviews.h"
#include "QuorvelCore/Strings/Strings.h"
#include "support/Values.h"

namespace quorvel {
namespace ReviewsTests {

using testvalues::at;

// Builds a record whose text fields are derived from the id, so a test can call it again with the
// same arguments to get the value it expects back. The rating is fixed at 4 and no reply is set;
// tests that need another rating or a reply assign it afterwards.
StoreReview review(const std::string& id, const std::string& stamp, std::optional<std::string> country = {},
                   std::optional<std::string> language = {}) {
    StoreReview r;
    r.id = id;
    r.rating = 4;
    r.title = "Title " + id;
    r.body = "Body " + id;
    r.author = "Author " + id;
    r.date = at(stamp);
    r.country = std::move(country);
    r.language = std::move(language);
    return r;
}

// A country wins over the language and keeps its case, so "US" stays "US". A language is cut at
// "-" and "_", empty pieces are passed over and the first real one is lowercased: "PT_br" gives
// "pt", and so does "-pt". Text with no piece left, such as "-_-", gives no place instead of an
// empty one.
TEST(ReviewRecords, APlaceIsTheCountryElseTheFirstPieceOfTheLanguage) {
    const struct {
        std::optional<std::string> country;
        std::optional<std::string> language;
        std::optional<std::string> place;
    } cases[] = {
        {"de", "pt-BR", "de"},
        {"US", std::nullopt, "US"},
        {std::nullopt, "pt-BR", "pt"},
        {std::nullopt, "PT_br", "pt"},
        {std::nullopt, "-pt", "pt"},
        {std::nullopt, "", std::nullopt},
        {std::nullopt, "-_-", std::nullopt},
        {std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(review("1", "2025-01-01 00:00:00.000", c.country, c.language).place(), c.place)
            << c.language.value_or("none");
}

TEST(ReviewRecords, LimitsCountCharactersAsTheUserSeesThem) {
    EXPECT_EQ(ReviewLimits::replyLength(Store::googlePlay), 350);
    EXPECT_FALSE(ReviewLimits::canDelete(Store::googlePlay));
    // The three Apple stores share one limit and one answer on deletion, so a change for one of
    // them shows up here.
    for (Store store : {Store::appStore, Store::iPad, Store::mac}) {
        EXPECT_EQ(ReviewLimits::replyLength(store), 5970);
        EXPECT_TRUE(ReviewLimits::canDelete(store));
    }
    // Length is taken after trimming white space at both ends, so a text of nothing but blanks and
    // line breaks counts as 0.
    EXPECT_EQ(ReviewLimits::length(" \t\n\r\n "), 0);
    // The letter e followed by a combining accent is two code points and three UTF-8 bytes, yet
    // one visible character. Counting bytes or code points would give 3 or 2.
    EXPECT_EQ(ReviewLimits::length("e\u0301"), 1);
    EXPECT_EQ(ReviewLimits::length("  word \n"), 4);
}

TEST(ReviewRecords, StatusesKeepTheirJSONForm) {
    const Instant instant = at("2024-03-05 10:11:12.345");
    // The failed case needs the longer raw string delimiter because its text contains a
    // parenthesis directly followed by a quote, which would end a plain raw string early.
    const struct {
        ReviewsStatus status;
        std::string json;
    } cases[] = {
        {ReviewsStatus::notConnected(), R"({"notConnected":{}})"},
        {ReviewsStatus::roleMissing(), R"({"roleMissing":{}})"},
        {ReviewsStatus::permissionMissing(), R"({"permissionMissing":{}})"},
        {ReviewsStatus::failed("server(503)"), R"j({"failed":{"_0":"server(503)"}})j"},
    };
    // Both directions are checked against the same text, so a renamed key fails even if writing
    // and reading were changed together.
    for (const auto& c : cases) {
        EXPECT_EQ(writeJSON(JSON(c.status)), c.json);
        EXPECT_EQ(parseJSON(c.json).get<ReviewsStatus>(), c.status);
    }
    const JSON read = JSON(ReviewsStatus::read(instant));
    // The instant is written as seconds since 2001-01-01 00:00 UTC, with the milliseconds as a
    // fraction: 8464 days are 731289600 seconds, and 10:11:12 adds 36672.
    EXPECT_DOUBLE_EQ(read["read"]["_0"].get<double>(), 731326272.345);
    EXPECT_EQ(read.get<ReviewsStatus>(), ReviewsStatus::read(instant));
    // Equality sees a difference of one millisecond, and the failure text is compared with its
    // case.
    EXPECT_NE(ReviewsStatus::read(instant), ReviewsStatus::read(instant + std::chrono::milliseconds(1)));
    EXPECT_NE(ReviewsStatus::failed("Offline"), ReviewsStatus::failed("offline"));

    // An unknown key beside a known one is ignored. Two known keys, a payload of the wrong type,
    // an object without a known key and a payload that is not an object are refused with
    // DecodingError.
    EXPECT_EQ(parseJSON(R"({"notConnected":{},"other":1})").get<ReviewsStatus>(),
              ReviewsStatus::notConnected());
    for (const std::string bad : {R"({"read":{"_0":1},"failed":{"_0":"x"}})", R"({"read":{"_0":"x"}})",
                                  R"({})", R"({"roleMissing":3})"})
        EXPECT_THROW(parseJSON(bad).get<ReviewsStatus>(), DecodingError) << bad;
}

// GoogleTest builds a new fixture for each test, so the tests share no rows. The app's id comes
// from the database, which is why db has to be declared, and so initialized, before app.
struct Storage : ::testing::Test {
    std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::inMemory();
    int64_t app = *db->upsert(TrackedApp{std::nullopt, Store::appStore, "123", "Notes", true}).id;
};

TEST_F(Storage, ReviewsComeBackNewestFirstWithTheirReplies) {
    StoreReview answered = review("10", "2025-01-02 00:00:00.000", "fr");
    answered.reply = ReviewReply{"r1", "", at("2025-01-03 00:00:00.000"), true};
    ReviewStore::saveReviews(*db,
                             {review("9", "2025-01-02 00:00:00.000", std::nullopt, "pt-BR"), answered,
                              review("1", "2025-01-05 00:00:00.000")},
                             app, at("2025-01-06 00:00:00.000"));

    const std::vector<StoreReview> read = ReviewStore::reviews(*db, app);
    // Stops the test here if the count is wrong, since the lines below index into the vector.
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0].id, "1");
    // Reviews 9 and 10 carry the same date, and 9 is expected first. Comparing whole records also
    // proves that a missing country stays missing and is not filled from the language.
    EXPECT_EQ(read[1], review("9", "2025-01-02 00:00:00.000", std::nullopt, "pt-BR"));
    EXPECT_EQ(read[2], answered);  // an empty reply body is still a reply
    // The ids come back as a set of strings, so they sort as text and "10" stands before "9".
    EXPECT_EQ(ReviewStore::reviewIDs(*db, app), (std::set<std::string>{"1", "10", "9"}));
}

TEST_F(Storage, AReviewReadAgainIsReplacedWholeReplyIncluded) {
    StoreReview pending = review("1", "2025-01-02 00:00:00.000");
    pending.reply = ReviewReply{std::nullopt, "Thanks", std::nullopt, true};
    ReviewStore::saveReviews(*db, {pending}, app, at("2025-01-06 00:00:00.000"));
    // The same id saved again without a reply clears the stored one. A save that merged fields
    // would leave "Thanks" behind.
    ReviewStore::saveReviews(*db, {review("1", "2025-01-02 00:00:00.000")}, app,
                             at("2025-01-07 00:00:00.000"));
    EXPECT_EQ(ReviewStore::reviews(*db, app)[0].reply, std::nullopt);

    // An empty list is not read as "no reviews left": review 1 is still there to receive the reply
    // set next.
    ReviewStore::saveReviews(*db, {}, app, at("2025-01-08 00:00:00.000"));
    ReviewStore::setReply(*db, ReviewReply{"r2", "Hello", at("2025-01-09 00:00:00.000"), false}, "1", app);
    EXPECT_EQ(ReviewStore::reviews(*db, app)[0].reply,
              (ReviewReply{"r2", "Hello", at("2025-01-09 00:00:00.000"), false}));
    ReviewStore::setReply(*db, std::nullopt, "1", app);
    // A reply for an id that is not stored is dropped without an error and creates no review,
    // hence the size of 1 below.
    ReviewStore::setReply(*db, ReviewReply{}, "unknown", app);
    EXPECT_EQ(ReviewStore::reviews(*db, app)[0].reply, std::nullopt);
    EXPECT_EQ(ReviewStore::reviews(*db, app).size(), 1u);
}

TEST_F(Storage, TheLastStatusIsKeptAndADamagedOneReadsAsNone) {
    EXPECT_EQ(ReviewStore::reviewsStatus(*db, app), std::nullopt);
    ReviewStore::setReviewsStatus(*db, ReviewsStatus::failed("offline"), app, at("2025-01-01 00:00:00.000"));
    // The second status replaces the first, and the check returned carries both the status and the
    // time passed with it.
    ReviewStore::setReviewsStatus(*db, ReviewsStatus::read(at("2025-01-02 03:04:05.678")), app,
                                  at("2025-01-02 03:04:05.678"));
    EXPECT_EQ(
        ReviewStore::reviewsStatus(*db, app),
        (ReviewsCheck{ReviewsStatus::read(at("2025-01-02 03:04:05.678")), at("2025-01-02 03:04:05.678")}));
    // The setter takes a typed status, so the damaged texts are put in by SQL. Text that is not
    // JSON and valid JSON with an unknown key both read as no status, without throwing.
    for (const std::string damaged : {"not json", R"({"nothing":{}})"}) {
        db->write([&](SQLiteConnection& connection) {
            connection.execute("UPDATE review_status SET status = ? WHERE app_id = ?", damaged, app);
        });
        EXPECT_EQ(ReviewStore::reviewsStatus(*db, app), std::nullopt) << damaged;
    }
}

TEST(ReviewFilters, TheFilterKeepsAPlaceStarsAndUnansweredNewestFirst) {
    StoreReview pending = review("3", "2025-01-03 00:00:00.000", "us");
    // This reply has neither id nor date, but it still counts as an answer, so the unanswered
    // filter below leaves out review 3.
    pending.reply = ReviewReply{std::nullopt, "x", std::nullopt, true};
    // With no country set, the place comes from the language: "us-x" gives "us", so this review
    // passes the filter for "us".
    StoreReview oneStar = review("4", "2025-01-01 00:00:00.000", std::nullopt, "us-x");
    oneStar.rating = 1;
    const std::vector<StoreReview> all = {review("9", "2025-01-02 00:00:00.000", "de"), pending,
                                          review("10", "2025-01-02 00:00:00.000", "us"), oneStar,
                                          review("5", "2025-01-04 00:00:00.000")};
    auto ids = [](const std::vector<StoreReview>& reviews) {
        std::vector<std::string> out;
        for (const auto& r : reviews)
            out.push_back(r.id);
        return out;
    };
    // An empty filter lets everything through, review 5 without a place included, and still sorts
    // by date. Reviews 9 and 10 share a date and keep their order.
    EXPECT_EQ(ids(ReviewFilter{}.apply(all)), (std::vector<std::string>{"5", "3", "9", "10", "4"}));
    EXPECT_EQ(ids(ReviewFilter{"us"}.apply(all)), (std::vector<std::string>{"3", "10", "4"}));
    EXPECT_EQ(ids(ReviewFilter{"us", std::nullopt, true}.apply(all)), (std::vector<std::string>{"10", "4"}));
    EXPECT_EQ(ids(ReviewFilter{std::nullopt, 1}.apply(all)), (std::vector<std::string>{"4"}));
    // Stars are matched exactly, not as a minimum: asking for 2 finds nothing although four
    // reviews have 4 stars.
    EXPECT_TRUE((ReviewFilter{std::nullopt, 2}.apply(all).empty()));
    EXPECT_TRUE(ReviewFilter{}.apply({}).empty());
}

TEST(ReviewFilters, PlacesComeByCountThenInTheCountryOrder) {
    std::vector<StoreReview> reviews;
    int id = 0;
    // The id counter is captured by reference and runs on across calls, so no two reviews share an
    // id.
    auto add = [&](const std::string& place, int count) {
        for (int i = 0; i < count; ++i)
            reviews.push_back(review(std::to_string(++id), "2025-01-01 00:00:00.000", place));
    };
    add("dk", 3);
    add("us", 3);
    add("se", 5);
    add("de", 3);
    add("US", 1);
    // The most frequent place leads, here "se" with 5. The three places with 3 reviews follow a
    // country order that is neither alphabetical nor the order of adding. "US" is counted apart
    // from "us" and comes last with 1.
    EXPECT_EQ(ReviewFilter::places(reviews), (std::vector<std::string>{"se", "us", "de", "dk", "US"}));
    EXPECT_TRUE(ReviewFilter::places({}).empty());
}

TEST(ReviewTables, TheExportTableNamesItsAppAndDatesInTheCalendar) {
    TrackedApp app{1, Store::iPad, "123", "Notes Pro: Quick Notes", true};
    StoreReview late = review("10", "2025-01-01 23:30:00.000", "gb");
    late.reply = ReviewReply{std::nullopt, "Pending reply", std::nullopt, true};
    // 23:30 UTC on 1 January is 01:30 on 2 January in Athens, so the date column depends on the
    // calendar passed in.
    const DataTable table =
        DataTables::reviews(app, {review("9", "2025-01-01 23:30:00.000"), late}, Calendar{"Europe/Athens"});
    // The app's name is cut at the colon, and the store and device are part of the table's name.
    EXPECT_EQ(table.name, "Notes Pro \u00b7 App Store \u00b7 iPad \u00b7 " + Strings::Reviews::title());
    ASSERT_EQ(table.rows.size(), 2u);
    EXPECT_EQ(table.rows[0],
              (std::vector<std::string>{"2025-01-02", "4", "Title 9", "Body 9", "", "Author 9", ""}));
    EXPECT_EQ(table.rows[1][4], Strings::countryName("gb"));
    EXPECT_EQ(table.rows[1][6], "Pending reply");
    EXPECT_EQ(table.columns[4], Strings::Export::country());

    // The last field is a name of the user's own, which takes the place of the app's name in the
    // title.
    TrackedApp play{2, Store::googlePlay, "com.x", "X", true, "Mine"};
    const DataTable playTable =
        DataTables::reviews(play,
                            {review("1", "2025-01-01 10:00:00.000", std::nullopt, "pt-BR"),
                             review("0", "2025-01-01 09:00:00.000")},
                            Calendar::utc());
    EXPECT_EQ(playTable.name, "Mine \u00b7 Google Play \u00b7 " + Strings::Reviews::title());
    // For Google Play the fifth column holds the language instead of the country: "pt-BR" is shown
    // as the language "pt", and a review without a language leaves the cell empty.
    EXPECT_EQ(playTable.columns[4], Strings::Reviews::languageColumn());
    EXPECT_EQ(playTable.rows[0][4], Strings::Reviews::language("pt"));
    EXPECT_EQ(playTable.rows[1][4], "");
    EXPECT_TRUE(DataTables::reviews(app, {}, Calendar::utc()).rows.empty());
}

}  // namespace ReviewsTests
}  // namespace quorvel
