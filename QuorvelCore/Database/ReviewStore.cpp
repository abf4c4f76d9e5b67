// The customer reviews of the user's own apps and the outcome of the last read (tables review and
// review_status).
#include "QuorvelCore/Database/ReviewStore.h"

#include "QuorvelCore/Base/Decoded.h"
#include "QuorvelCore/Base/DecodingError.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/StorageError.h"

namespace quorvel {

namespace {

std::optional<std::string> stamp(const std::optional<Instant>& instant) {
    if (!instant)
        return std::nullopt;
    return databaseStamp(*instant);
}

Instant instantOf(const std::string& text) {
    std::optional<Instant> instant = parseDatabaseStamp(text);
    if (!instant)
        throw StorageError::corrupt("review date");
    return *instant;
}

}  // namespace

void ReviewStore::saveReviews(const QuorvelDatabase& db, const std::vector<StoreReview>& reviews,
                              int64_t appID, Instant readAt) {
    if (reviews.empty())
        return;
    const std::string readStamp = databaseStamp(readAt);
    db.write([&](SQLiteConnection& connection) {
        SQLiteStatement insert = connection.prepare(
            "INSERT OR REPLACE INTO review (app_id, review_id, rating, title, body, author, written_at, "
            "country, "
            "language, reply_id, reply_body, reply_at, reply_pending, read_at) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        for (const StoreReview& review : reviews) {
            const std::optional<ReviewReply>& reply = review.reply;
            insert.reset();
            insert.bindAll(appID, review.id, review.rating, review.title, review.body, review.author,
                           databaseStamp(review.date), review.country, review.language,
                           reply ? reply->id : std::nullopt,
                           reply ? std::optional<std::string>(reply->body) : std::nullopt,
                           reply ? stamp(reply->date) : std::nullopt,
                           int64_t{reply && reply->pending ? 1 : 0}, readStamp);
            insert.run();
        }
    });
}

std::vector<StoreReview> ReviewStore::reviews(const QuorvelDatabase& db, int64_t appID) {
    return db.read([&](SQLiteConnection& connection) {
        std::vector<StoreReview> out;
        connection
            .query(
                "SELECT review_id, rating, title, body, author, written_at, country, language, reply_id, "
                "reply_body, reply_at, reply_pending FROM review WHERE app_id = ? "
                "ORDER BY written_at DESC, review_id DESC",
                appID)
            .forEach([&](const SQLiteRow& row) {
                StoreReview review{row.text(0),         row.int64(1),       row.text(2),
                                   row.text(3),         row.text(4),        instantOf(row.text(5)),
                                   row.optionalText(6), row.optionalText(7)};
                if (std::optional<std::string> body = row.optionalText(9)) {
                    std::optional<Instant> date;
                    if (std::optional<std::string> at = row.optionalText(10))
                        date = instantOf(*at);
                    review.reply =
                        ReviewReply{row.optionalText(8), std::move(*body), date, row.int64(11) != 0};
                }
                out.push_back(std::move(review));
            });
        return out;
    });
}

std::set<std::string> ReviewStore::reviewIDs(const QuorvelDatabase& db, int64_t appID) {
    return db.read([&](SQLiteConnection& connection) {
        std::set<std::string> ids;
        connection.query("SELECT review_id FROM review WHERE app_id = ?", appID)
            .forEach([&](const SQLiteRow& row) { ids.insert(row.text(0)); });
        return ids;
    });
}

void ReviewStore::setReply(const QuorvelDatabase& db, const std::optional<ReviewReply>& reply,
                           std::string_view reviewID, int64_t appID) {
    db.write([&](SQLiteConnection& connection) {
        connection.execute(
            "UPDATE review SET reply_id = ?, reply_body = ?, reply_at = ?, reply_pending = ? "
            "WHERE app_id = ? AND review_id = ?",
            reply ? reply->id : std::nullopt, reply ? std::optional<std::string>(reply->body) : std::nullopt,
            reply ? stamp(reply->date) : std::nullopt, int64_t{reply && reply->pending ? 1 : 0}, appID,
            reviewID);
    });
}

void ReviewStore::setReviewsStatus(const QuorvelDatabase& db, const ReviewsStatus& status, int64_t appID,
                                   Instant at) {
    const std::string text = writeJSON(JSON(status));
    db.write([&](SQLiteConnection& connection) {
        connection.execute(
            "INSERT OR REPLACE INTO review_status (app_id, status, checked_at) VALUES (?, ?, ?)", appID, text,
            databaseStamp(at));
    });
}

std::optional<ReviewsCheck> ReviewStore::reviewsStatus(const QuorvelDatabase& db, int64_t appID) {
    return db.read([&](SQLiteConnection& connection) -> std::optional<ReviewsCheck> {
        SQLiteStatement statement =
            connection.query("SELECT status, checked_at FROM review_status WHERE app_id = ?", appID);
        if (!statement.step())
            return std::nullopt;
        const SQLiteRow row = statement.row();
        std::optional<Instant> at = parseDatabaseStamp(row.text(1));
        if (!at)
            return std::nullopt;
        const std::optional<ReviewsStatus> status =
            decoded<ReviewsStatus>(row.text(0), "A stored reviews status");
        if (!status)
            return std::nullopt;
        return ReviewsCheck{*status, *at};
    });
}

}  // namespace quorvel
