// Feature tables of the store history, keyword notes, charts, discovery, ratings and reviews.
#include "QuorvelCore/Database/Schema.h"

namespace quorvel::Schema {

// In search_traffic the processing date stays outside the key: a day has one value per territory
// and metric, whichever report wrote it, and SearchTrafficStore compares the dates before it
// replaces a day. The key of history_file leaves out the app, so a file is recorded once per
// source; a file noted for app 1 cannot be noted for app 2 as well. Deleting the app also drops
// these records, after which its files count as unread.
const std::string_view historyV1 = R"sql(
CREATE TABLE search_traffic (
    app_id INTEGER NOT NULL REFERENCES app(id) ON DELETE CASCADE,
    day TEXT NOT NULL,
    territory TEXT NOT NULL,
    metric TEXT NOT NULL,
    value INTEGER NOT NULL,
    processing_date TEXT NOT NULL,
    PRIMARY KEY (app_id, day, territory, metric)
);
CREATE TABLE play_listing_traffic (
    app_id INTEGER NOT NULL REFERENCES app(id) ON DELETE CASCADE,
    day TEXT NOT NULL,
    traffic_source TEXT NOT NULL,
    search_term TEXT NOT NULL,
    visitors INTEGER NOT NULL,
    acquisitions INTEGER NOT NULL,
    PRIMARY KEY (app_id, day, traffic_source, search_term)
);
CREATE TABLE archived_listing (
    app_id INTEGER NOT NULL REFERENCES app(id) ON DELETE CASCADE,
    captured_at TEXT NOT NULL,
    address TEXT NOT NULL,
    fields TEXT NOT NULL,
    PRIMARY KEY (app_id, captured_at)
);
CREATE TABLE history_status (
    app_id INTEGER NOT NULL REFERENCES app(id) ON DELETE CASCADE,
    source TEXT NOT NULL,
    status TEXT NOT NULL,
    checked_at DATETIME NOT NULL,
    PRIMARY KEY (app_id, source)
);
CREATE TABLE history_file (
    source TEXT NOT NULL,
    file_id TEXT NOT NULL,
    app_id INTEGER NOT NULL REFERENCES app(id) ON DELETE CASCADE,
    read_at DATETIME NOT NULL,
    PRIMARY KEY (source, file_id)
);
)sql";

// Rows that existed before the column came from the one source there was then.
const std::string_view popularitySource =
    "ALTER TABLE popularity ADD COLUMN source TEXT NOT NULL DEFAULT 'appleads'";

// With concept_id as the whole key, a concept has at most one note, while it can carry many tags,
// each once. The key of concept_tag starts with the concept and cannot serve a search by tag
// alone, hence the extra index.
const std::string_view notesV1 = R"sql(
CREATE TABLE concept_note (
    concept_id INTEGER PRIMARY KEY REFERENCES concept(id) ON DELETE CASCADE,
    note TEXT NOT NULL,
    updated_at DATETIME NOT NULL
);
CREATE TABLE concept_tag (
    concept_id INTEGER NOT NULL REFERENCES concept(id) ON DELETE CASCADE,
    tag TEXT NOT NULL,
    PRIMARY KEY (concept_id, tag)
);
CREATE INDEX concept_tag_tag ON concept_tag(tag);
)sql";

// The genre is not part of the key, so a second reading of the same chart, country and day
// collides even if the app has changed genre in between. The rank may be null, which lets a
// reading be kept when there is no place to record. The key starts with the day; the index serves
// one app's history.
const std::string_view chartsV1 = R"sql(
CREATE TABLE chart_rank (
    day TEXT NOT NULL,
    app_id INTEGER NOT NULL REFERENCES app(id) ON DELETE CASCADE,
    country TEXT NOT NULL,
    chart TEXT NOT NULL,
    genre INTEGER NOT NULL,
    genre_name TEXT,
    rank INTEGER,
    listed INTEGER NOT NULL,
    read_at DATETIME NOT NULL,
    PRIMARY KEY (day, app_id, country, chart)
);
CREATE INDEX chart_rank_app ON chart_rank(app_id, day);
)sql";

// Estimates are kept per day and store, unlike the popularity table, which is per week and has no
// store column. The key puts a term's estimates side by side in day order, so its latest one is
// found by a single seek. No app is referenced, so deleting an app leaves them.
const std::string_view discoverV1 = R"sql(
CREATE TABLE popularity_estimate (
    store TEXT NOT NULL,
    country TEXT NOT NULL,
    term TEXT NOT NULL,
    day TEXT NOT NULL,
    value INTEGER NOT NULL,
    letters INTEGER,
    place INTEGER,
    typed TEXT,
    estimated_at DATETIME NOT NULL,
    PRIMARY KEY (store, country, term, day)
);
)sql";

// The run's four key columns are also the first four of each of its keywords, which is how the two
// tables are joined. No foreign key ties them: deleting a run leaves its keywords behind, and only
// deleting the app removes both. finished_at may be null, so a run can be stored before it ends.
const std::string_view discoverV2 = R"sql(
CREATE TABLE their_keyword_run (
    app_id INTEGER NOT NULL REFERENCES app(id) ON DELETE CASCADE,
    competitor TEXT NOT NULL,
    country TEXT NOT NULL,
    day TEXT NOT NULL,
    started_at DATETIME NOT NULL,
    finished_at DATETIME,
    PRIMARY KEY (app_id, competitor, country, day)
);
CREATE TABLE their_keyword (
    app_id INTEGER NOT NULL REFERENCES app(id) ON DELETE CASCADE,
    competitor TEXT NOT NULL,
    country TEXT NOT NULL,
    day TEXT NOT NULL,
    term TEXT NOT NULL,
    source TEXT NOT NULL,
    their_rank INTEGER,
    your_rank INTEGER,
    median_reviews INTEGER,
    reviews_known INTEGER,
    searched_at DATETIME NOT NULL,
    PRIMARY KEY (app_id, competitor, country, day, term)
);
)sql";

// One print is kept per store and identity, without history. Comparing a new print with the
// previous one means reading the row before it is overwritten.
const std::string_view rivalChangesV1 = R"sql(
CREATE TABLE icon_print (
    store TEXT NOT NULL,
    identity TEXT NOT NULL,
    print TEXT NOT NULL,
    read_at DATETIME NOT NULL,
    PRIMARY KEY (store, identity)
);
)sql";

// The rating history starts with the days read before the table existed: snapshots keep rating and
// count as texts, hence the casts; exact = 0 marks the rows as taken from snapshots.
const std::string_view reviewsRatingsV1 = R"sql(
CREATE TABLE rating_day (
    app_id INTEGER NOT NULL REFERENCES app(id) ON DELETE CASCADE,
    country TEXT NOT NULL,
    day TEXT NOT NULL,
    rating REAL NOT NULL,
    rating_count INTEGER,
    exact INTEGER NOT NULL DEFAULT 1,
    PRIMARY KEY (app_id, country, day)
);
INSERT OR IGNORE INTO rating_day (app_id, country, day, rating, rating_count, exact)
SELECT app_id, country, day, rating, rating_count, 0 FROM (
    SELECT app_id, country, day,
           CAST(CASE WHEN json_valid(fields) THEN json_extract(fields, '$.fields.rating') END AS REAL) AS rating,
           CAST(CASE WHEN json_valid(fields) THEN json_extract(fields, '$.fields.ratingCount') END AS INTEGER) AS rating_count
    FROM snapshot
)
WHERE rating > 0 AND (rating_count IS NULL OR rating_count > 0))sql";

// A review id needs to be unique only within its app. The reply lives in the review's own row, so
// there is at most one per review. When a review is read again, INSERT OR REPLACE would put every
// column it does not name back to its default, reply_pending to 0 included; an upsert keeps them.
// The index serves an app's reviews in order of writing.
const std::string_view reviewsV1 = R"sql(
CREATE TABLE review (
    app_id INTEGER NOT NULL REFERENCES app(id) ON DELETE CASCADE,
    review_id TEXT NOT NULL,
    rating INTEGER NOT NULL,
    title TEXT NOT NULL,
    body TEXT NOT NULL,
    author TEXT NOT NULL,
    written_at DATETIME NOT NULL,
    country TEXT,
    language TEXT,
    reply_id TEXT,
    reply_body TEXT,
    reply_at DATETIME,
    reply_pending INTEGER NOT NULL DEFAULT 0,
    read_at DATETIME NOT NULL,
    PRIMARY KEY (app_id, review_id)
);
CREATE INDEX review_written ON review(app_id, written_at);
CREATE TABLE review_status (
    app_id INTEGER PRIMARY KEY REFERENCES app(id) ON DELETE CASCADE,
    status TEXT NOT NULL,
    checked_at DATETIME NOT NULL
);
)sql";

}  // namespace quorvel::Schema
