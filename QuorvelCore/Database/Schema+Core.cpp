// The core tables. Every identifier column is AUTOINCREMENT so that an id is never handed out again
// after its row is deleted; days and instants are text in sortable forms.
#include "QuorvelCore/Database/Schema.h"

namespace quorvel::Schema {

// An observation is keyed by day, app, phrase and sample, so one day can hold several samples of
// the same pair; the partial indexes added later treat sample -1 as the day's final. Deleting an
// app takes its observations, snapshots and change events with it, while deleting a run only
// clears run_id. SQLite applies these rules only on connections with foreign keys switched on. A
// text belongs to one concept per market: 'budget' in market 3 cannot sit under concepts 1 and 2
// at once. An alert's subject is NOT NULL because SQLite counts nulls as distinct, which would let
// duplicates past the UNIQUE rule.
const std::string_view v1 = R"sql(
CREATE TABLE app (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    store TEXT NOT NULL,
    store_id TEXT NOT NULL,
    name TEXT NOT NULL,
    label TEXT,
    is_mine INTEGER NOT NULL DEFAULT 0,
    UNIQUE (store, store_id)
);
CREATE TABLE market (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    store TEXT NOT NULL,
    country TEXT NOT NULL,
    language TEXT NOT NULL,
    storefront_id TEXT,
    enabled INTEGER NOT NULL DEFAULT 1,
    UNIQUE (store, country, language)
);
CREATE TABLE concept (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    label TEXT NOT NULL UNIQUE
);
CREATE TABLE phrase (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    concept_id INTEGER NOT NULL REFERENCES concept(id) ON DELETE CASCADE,
    market_id INTEGER NOT NULL REFERENCES market(id) ON DELETE CASCADE,
    text TEXT NOT NULL,
    UNIQUE (market_id, text)
);
CREATE TABLE tracking (
    app_id INTEGER NOT NULL REFERENCES app(id) ON DELETE CASCADE,
    phrase_id INTEGER NOT NULL REFERENCES phrase(id) ON DELETE CASCADE,
    since TEXT NOT NULL,
    PRIMARY KEY (app_id, phrase_id)
);
CREATE TABLE run (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    day TEXT NOT NULL,
    trigger TEXT NOT NULL,
    started_at DATETIME NOT NULL,
    ended_at DATETIME,
    report TEXT
);
CREATE INDEX run_day ON run(day);
CREATE TABLE observation (
    day TEXT NOT NULL,
    app_id INTEGER NOT NULL REFERENCES app(id) ON DELETE CASCADE,
    phrase_id INTEGER NOT NULL REFERENCES phrase(id) ON DELETE CASCADE,
    sample INTEGER NOT NULL,
    status_kind TEXT NOT NULL,
    rank INTEGER,
    rank_min INTEGER,
    rank_max INTEGER,
    detail TEXT,
    samples INTEGER,
    total_count INTEGER,
    measured_at DATETIME NOT NULL,
    source TEXT NOT NULL,
    raw_ref TEXT,
    run_id INTEGER REFERENCES run(id) ON DELETE SET NULL,
    PRIMARY KEY (day, app_id, phrase_id, sample)
);
CREATE INDEX observation_series ON observation(app_id, phrase_id, day);
CREATE TABLE serp (
    day TEXT NOT NULL,
    phrase_id INTEGER NOT NULL REFERENCES phrase(id) ON DELETE CASCADE,
    rank INTEGER NOT NULL,
    store_id TEXT NOT NULL,
    name TEXT NOT NULL,
    subtitle TEXT,
    PRIMARY KEY (day, phrase_id, rank)
);
CREATE TABLE snapshot (
    day TEXT NOT NULL,
    app_id INTEGER NOT NULL REFERENCES app(id) ON DELETE CASCADE,
    country TEXT NOT NULL,
    fields TEXT NOT NULL,
    taken_at DATETIME NOT NULL,
    PRIMARY KEY (day, app_id, country)
);
CREATE TABLE change_event (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    app_id INTEGER NOT NULL REFERENCES app(id) ON DELETE CASCADE,
    country TEXT NOT NULL,
    field TEXT NOT NULL,
    before TEXT,
    after TEXT,
    day TEXT NOT NULL
);
CREATE INDEX change_event_app ON change_event(app_id, country, day);
CREATE TABLE experiment (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    change_id INTEGER NOT NULL REFERENCES change_event(id) ON DELETE CASCADE,
    app_id INTEGER NOT NULL REFERENCES app(id) ON DELETE CASCADE,
    country TEXT NOT NULL,
    opened_on TEXT NOT NULL,
    verdict_on TEXT NOT NULL,
    verdict TEXT
);
CREATE TABLE popularity (
    week TEXT NOT NULL,
    country TEXT NOT NULL,
    term TEXT NOT NULL,
    popularity INTEGER NOT NULL,
    in_genre INTEGER,
    rank_in_genre INTEGER,
    fetched_at DATETIME NOT NULL,
    PRIMARY KEY (week, country, term)
);
CREATE TABLE alert (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    day TEXT NOT NULL,
    kind TEXT NOT NULL,
    subject TEXT NOT NULL DEFAULT '',
    message TEXT NOT NULL,
    created_at DATETIME NOT NULL,
    notified INTEGER NOT NULL DEFAULT 0,
    UNIQUE (day, kind, subject)
);
CREATE TABLE setting (
    key TEXT PRIMARY KEY,
    value TEXT NOT NULL
);
CREATE TABLE canary (
    day TEXT NOT NULL,
    market TEXT NOT NULL,
    kind TEXT NOT NULL,
    passed INTEGER,
    detail TEXT NOT NULL DEFAULT '',
    checked_at DATETIME NOT NULL,
    PRIMARY KEY (day, market, kind)
);
CREATE TABLE host_day (
    day TEXT NOT NULL,
    host TEXT NOT NULL,
    state TEXT NOT NULL,
    PRIMARY KEY (day, host)
);
)sql";

// The key holds no day, so an app has one row per country and a new sighting has to update or
// replace it; a plain insert would fail. There is no reference to app: entries can exist for apps
// without a row there, and they outlive the deletion of one that has.
const std::string_view v2 = R"sql(
CREATE TABLE store_app (
    store TEXT NOT NULL,
    store_id TEXT NOT NULL,
    country TEXT NOT NULL,
    name TEXT NOT NULL,
    icon_url TEXT,
    rating REAL,
    rating_count INTEGER,
    seen_at DATETIME NOT NULL,
    PRIMARY KEY (store, store_id, country)
);
)sql";

// An app can have many proposals for one locale, told apart only by id; the index keeps them in
// order of creation, so the newest is found without a sort. The token counts have no default and
// must be given on insert, while prepared_at and prepared_detail may stay null. The table grows in
// later steps (v4 adds removed, appBriefV1 adds description), so both have to run after this one.
const std::string_view v3 = R"sql(
CREATE TABLE proposal (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    app_id INTEGER NOT NULL REFERENCES app(id) ON DELETE CASCADE,
    store TEXT NOT NULL,
    country TEXT NOT NULL,
    locale TEXT NOT NULL,
    created_at DATETIME NOT NULL,
    model TEXT NOT NULL,
    facts_hash TEXT NOT NULL,
    facts TEXT NOT NULL,
    fields TEXT NOT NULL,
    targets TEXT NOT NULL,
    dropped TEXT NOT NULL,
    why TEXT NOT NULL,
    findings TEXT NOT NULL,
    repaired INTEGER NOT NULL DEFAULT 0,
    input_tokens INTEGER NOT NULL,
    output_tokens INTEGER NOT NULL,
    cache_write_tokens INTEGER NOT NULL,
    cache_read_tokens INTEGER NOT NULL,
    served_by_fallback INTEGER NOT NULL DEFAULT 0,
    prepared_at DATETIME,
    prepared_detail TEXT
);
CREATE INDEX proposal_app ON proposal(app_id, locale, created_at);
)sql";

// SQLite accepts a new NOT NULL column only with a default that is not null. The default gives
// proposals stored earlier an empty JSON array, so readers find a list in every row. A second run
// would fail on the duplicate column.
const std::string_view v4 = "ALTER TABLE proposal ADD COLUMN removed TEXT NOT NULL DEFAULT '[]'";

// All terms for a prefix share one text, so a day's answer is stored or replaced as a whole. The
// market is plain text, as in canary and unlike phrase.market_id, so deleting a market row leaves
// its suggestions in place.
const std::string_view v5 = R"sql(
CREATE TABLE suggestion (
    day TEXT NOT NULL,
    market TEXT NOT NULL,
    prefix TEXT NOT NULL,
    terms TEXT NOT NULL,
    fetched_at DATETIME NOT NULL,
    PRIMARY KEY (day, market, prefix)
);
)sql";

}  // namespace quorvel::Schema
