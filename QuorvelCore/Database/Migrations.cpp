/*
 * Builds a migrator holding the full ordered list of schema steps, pairing each identifier with
 * its SQL text from Schema.
 */
#include "QuorvelCore/Database/Migrations.h"

#include "QuorvelCore/Database/Schema.h"

namespace quorvel::Migrations {

Migrator migrator() {
    Migrator migrator;
    // Copies the SQL into a string the migrator owns. An identifier used twice makes
    // registerMigration throw, so no migrator is returned.
    auto add = [&](const char* identifier, std::string_view sql) {
        migrator.registerMigration(identifier, std::string(sql));
    };
    // Each step runs against the tables left by the ones before it, so the order matters. A
    // database file records identifiers and not SQL, so renaming one would make its step run again
    // on a file that already has it.
    add("v1", Schema::v1);
    add("v2", Schema::v2);
    add("v3", Schema::v3);
    add("v4", Schema::v4);
    add("v5", Schema::v5);
    add("history-v1", Schema::historyV1);
    add("popularity-source", Schema::popularitySource);
    add("notes-v1", Schema::notesV1);
    add("charts-v1", Schema::chartsV1);
    add("discover-v1", Schema::discoverV1);
    add("discover-v2", Schema::discoverV2);
    add("rival-changes-v1", Schema::rivalChangesV1);
    add("reviews-ratings-v1", Schema::reviewsRatingsV1);
    add("reviews-v1", Schema::reviewsV1);
    add("local-words-v1", Schema::localWordsV1);
    add("name-watch-v1", Schema::nameWatchV1);
    add("better-keywords-v1", Schema::betterKeywordsV1);
    add("niche-v1", Schema::nicheV1);
    add("alert-dismissal-v1", Schema::alertDismissalV1);
    add("app-brief-v1", Schema::appBriefV1);
    add("alert-email-v1", Schema::alertEmailV1);
    add("niche-ideas-v1", Schema::nicheIdeasV1);
    add("competitor-app-v1", Schema::competitorAppV1);
    add("observation-finals-v1", Schema::observationFinalsV1);
    add("serp-top-ten-v1", Schema::serpTopTenV1);
    add("competitor-top-ten-v1", Schema::competitorTopTenV1);
    add("serp-day-entries-v1", Schema::serpDayEntriesV1);
    add("serp-day-pages-v1", Schema::serpDayPagesV1);
    return migrator;
}

}  // namespace quorvel::Migrations
