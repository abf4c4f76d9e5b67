// Feature tables of local words, the name watch, keyword research, alert delivery and competitors.
#include "QuorvelCore/Database/Schema.h"

namespace quorvel::Schema {

const std::string_view localWordsV1 = R"sql(
CREATE TABLE local_word (
    phrase_id INTEGER PRIMARY KEY REFERENCES phrase(id) ON DELETE CASCADE,
    asked_on TEXT,
    keep INTEGER NOT NULL DEFAULT 0,
    reason TEXT NOT NULL DEFAULT '',
    words TEXT NOT NULL DEFAULT '[]',
    used_phrase_id INTEGER REFERENCES phrase(id) ON DELETE SET NULL,
    used_on TEXT
);
CREATE INDEX local_word_used ON local_word(used_phrase_id);
)sql";

const std::string_view nameWatchV1 = R"sql(
CREATE TABLE name_watch (
    day TEXT NOT NULL,
    market TEXT NOT NULL,
    app_id INTEGER NOT NULL REFERENCES app(id) ON DELETE CASCADE,
    term TEXT NOT NULL,
    attempt INTEGER NOT NULL,
    rank INTEGER NOT NULL,
    store_id TEXT NOT NULL,
    name TEXT,
    is_self INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (day, market, app_id, term, rank)
);
CREATE INDEX name_watch_app ON name_watch(app_id, day);
)sql";

const std::string_view betterKeywordsV1 = R"sql(
CREATE TABLE keyword_opportunity (
    app_id INTEGER NOT NULL REFERENCES app(id) ON DELETE CASCADE,
    store TEXT NOT NULL,
    country TEXT NOT NULL,
    language TEXT NOT NULL,
    week TEXT NOT NULL,
    term_key TEXT NOT NULL,
    term TEXT NOT NULL,
    source TEXT NOT NULL,
    answered INTEGER NOT NULL DEFAULT 1,
    rank INTEGER,
    depth INTEGER NOT NULL,
    corrected TEXT,
    difficulty INTEGER,
    popularity INTEGER,
    estimated INTEGER,
    found_on TEXT NOT NULL,
    searched_at DATETIME NOT NULL,
    PRIMARY KEY (app_id, store, country, language, week, term_key)
);
CREATE INDEX keyword_opportunity_found ON keyword_opportunity(app_id, found_on);
)sql";

const std::string_view nicheV1 = R"sql(
CREATE TABLE niche_run (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    store TEXT NOT NULL,
    country TEXT NOT NULL,
    genre INTEGER NOT NULL,
    day TEXT NOT NULL,
    started_at DATETIME NOT NULL,
    ended_at DATETIME,
    ending TEXT,
    apps INTEGER,
    phrases INTEGER NOT NULL DEFAULT 0,
    searched INTEGER NOT NULL DEFAULT 0,
    scored INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX niche_run_niche ON niche_run(store, country, genre, day);
CREATE TABLE niche_phrase (
    run_id INTEGER NOT NULL REFERENCES niche_run(id) ON DELETE CASCADE,
    ordinal INTEGER NOT NULL,
    phrase TEXT NOT NULL,
    source TEXT NOT NULL,
    shared_by INTEGER NOT NULL,
    searched_at DATETIME,
    corrected TEXT,
    results INTEGER,
    reviews_known INTEGER,
    weak INTEGER,
    median_ratings INTEGER,
    difficulty INTEGER,
    average_rating REAL,
    top TEXT,
    popularity INTEGER,
    popularity_estimated INTEGER,
    score INTEGER,
    PRIMARY KEY (run_id, ordinal)
);
)sql";

const std::string_view alertDismissalV1 = R"sql(
CREATE TABLE alert_dismissal (
    kind TEXT NOT NULL,
    subject TEXT NOT NULL,
    through TEXT NOT NULL,
    dismissed_at DATETIME NOT NULL,
    PRIMARY KEY (kind, subject)
);
)sql";

const std::string_view appBriefV1 = R"sql(
CREATE TABLE app_brief (
    app_id INTEGER PRIMARY KEY REFERENCES app(id) ON DELETE CASCADE,
    text TEXT NOT NULL,
    updated_at DATETIME NOT NULL
);
ALTER TABLE proposal ADD COLUMN description TEXT;
)sql";

const std::string_view alertEmailV1 = R"sql(
CREATE TABLE alert_email (
    key TEXT PRIMARY KEY,
    kind TEXT NOT NULL,
    day TEXT NOT NULL,
    outcome TEXT NOT NULL,
    at DATETIME NOT NULL
);
CREATE INDEX alert_email_day ON alert_email(day);
)sql";

const std::string_view nicheIdeasV1 = R"sql(
CREATE TABLE niche_idea (
    run_id INTEGER NOT NULL REFERENCES niche_run(id) ON DELETE CASCADE,
    ordinal INTEGER NOT NULL,
    title TEXT NOT NULL,
    phrases TEXT NOT NULL,
    why TEXT NOT NULL,
    asked_at DATETIME NOT NULL,
    PRIMARY KEY (run_id, ordinal)
);
)sql";

const std::string_view competitorAppV1 = R"sql(
CREATE TABLE competitor_app (
    app_id INTEGER NOT NULL REFERENCES app(id) ON DELETE CASCADE,
    competitor_id INTEGER NOT NULL REFERENCES app(id) ON DELETE CASCADE,
    since TEXT NOT NULL,
    PRIMARY KEY (app_id, competitor_id)
);
CREATE INDEX competitor_app_competitor ON competitor_app(competitor_id);
)sql";

// Reads that must not scan every observation: an app's finals by day with their status (enough for
// the rank histories without reading the table itself), its best measured rank per phrase, the
// top-ten finals of a phrase, and a term's popularity by week.
const std::string_view observationFinalsV1 = R"sql(
CREATE INDEX observation_final ON observation(app_id, day, phrase_id, status_kind, rank, rank_min, rank_max, detail)
    WHERE sample = -1;
CREATE INDEX observation_best ON observation(app_id, phrase_id, rank, day)
    WHERE sample = -1 AND status_kind = 'measured';
CREATE INDEX observation_top_ten ON observation(phrase_id, day, app_id)
    WHERE sample = -1 AND status_kind = 'measured' AND rank <= 10;
CREATE INDEX popularity_term ON popularity(term, country, week);
)sql";

// The apps in the first ten places of a phrase's stored results over a span of days, read without
// the rest of each list (the competitors of an app are worked out from them on every refresh).
const std::string_view serpTopTenV1 = R"sql(
CREATE INDEX serp_top_ten ON serp(phrase_id, day, store_id) WHERE rank <= 10;
)sql";

// The same top-ten places keyed by the app first: an app's competitors are worked out from where
// each candidate stood, a few short walks instead of every tracked phrase's lists. The phrase-keyed
// indexes had no other reader.
const std::string_view competitorTopTenV1 = R"sql(
DROP INDEX observation_top_ten;
DROP INDEX serp_top_ten;
CREATE INDEX observation_app_top_ten ON observation(app_id, day, phrase_id)
    WHERE sample = -1 AND status_kind = 'measured' AND rank <= 10;
CREATE INDEX serp_app_top_ten ON serp(store_id, day, phrase_id) WHERE rank <= 10;
)sql";

// A day's result lists with the store id and name of every entry, read from the index alone: the
// overview page reads every phrase's list of the day on each refresh.
const std::string_view serpDayEntriesV1 = R"sql(
CREATE INDEX serp_day_entries ON serp(day, phrase_id, rank, store_id, name);
)sql";

// The same with each entry's subtitle, so that a day's whole lists are read from the index alone too:
// the measured competitors and the market page read every phrase's list of the day. It serves every
// reader of the narrower index, which goes.
const std::string_view serpDayPagesV1 = R"sql(
DROP INDEX serp_day_entries;
CREATE INDEX serp_day_pages ON serp(day, phrase_id, rank, store_id, name, subtitle);
)sql";

}  // namespace quorvel::Schema
