/*
 * Fills a test database with rows and hands the step rules a context made from them. Construction
 * saves the app under test, the helpers then add rows around it, and context() comes last because
 * it reads the apps and trackings as they stand at that call. Days are given as text such as
 * "2025-03-01".
 */
#pragma once
// A small database for the step-rule tests: one own App Store app, its keywords with daily ranks,
// stored results, listing snapshots and competitors, written through the database's own queries.
#include <cstdint>
#include <string>
#include <vector>

#include "QuorvelCore/Database/ListingStore.h"
#include "QuorvelCore/NextSteps/NextStepsContext.h"
#include "support/ReadModelRig.h"

namespace quorvel::testing {

// The base is initialised before `mine`, so its database is ready when app() saves the row.
struct NextStepsRig : ReadModelRig {
    explicit NextStepsRig(Store store = Store::appStore, const std::string& name = "Panda")
        : mine(app(store, "1", name, true)) {}

    TrackedApp mine;

    // The same status on each day from `first` through `last`.
    void daily(const TrackedApp& who, const Phrase& phrase, const std::string& first, const std::string& last,
               const ObservationStatus& status) const {
        for (const Day& on : testvalues::day(first).through(testvalues::day(last)))
            observe(who, phrase, on.string(), status);
    }
    // Measured ranks on consecutive days from `first`.
    void ranks(const TrackedApp& who, const Phrase& phrase, const std::string& first,
               const std::vector<int64_t>& ranks) const {
        // Ranks {5, 4, 3} from "2025-02-27" land on 27 February, 28 February and 1 March. No day
        // can be skipped in the list; a day with another status goes through daily().
        Day on = testvalues::day(first);
        for (int64_t rank : ranks) {
            observe(who, phrase, on.string(), ObservationStatus::measured(rank));
            on = on.adding(1);
        }
    }
    void listing(const std::string& country, const std::string& day, const std::string& name,
                 const std::string& second) const {
        // The second text goes where the app's store shows one: the short description on Google
        // Play, otherwise the subtitle.
        const ListingField secondField =
            mine.store == Store::googlePlay ? ListingField::shortDescription : ListingField::subtitle;
        ListingStore::saveSnapshot(*db, testvalues::day(day), *mine.id, country,
                                   ListingSnapshot{{{ListingField::name, name}, {secondField, second}}},
                                   testvalues::at(day + " 06:00:00.000"));
    }
    // The rival is saved in the same store as `mine` and linked from 2025-01-01, so tests should
    // work with days after that.
    TrackedApp competitor(const std::string& storeID, const std::string& name) const {
        const TrackedApp rival = app(mine.store, storeID, name);
        sql("INSERT INTO competitor_app (app_id, competitor_id, since) VALUES (" + std::to_string(*mine.id) +
            ", " + std::to_string(*rival.id) + ", '2025-01-01')");
        return rival;
    }
    // Each row falls in the week of 2025-03-02, so choose `today` with that in mind. The row names
    // no app: the value belongs to the term in that country.
    void popularity(const std::string& term, const std::string& country, int64_t value) const {
        sql("INSERT INTO popularity (week, country, term, popularity, fetched_at, source) VALUES "
            "('2025-03-02', '" +
            country + "', '" + term + "', " + std::to_string(value) +
            ", '2025-03-02 00:00:00.000', 'appleads')");
    }
    NextStepsContext context(const std::string& today) const {
        return NextStepsContext(db, mine, db->apps(), db->trackings(), testvalues::day(today));
    }
};

}  // namespace quorvel::testing
