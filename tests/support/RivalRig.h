#pragma once
// A small database of tracked apps, phrases and listing events for the competitor-monitoring tests,
// written through the database's own queries.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "QuorvelCore/Database/ListingStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "support/Values.h"

namespace quorvel::testing {

class RivalRig {
  public:
    // On a fresh in-memory database, or on one opened elsewhere (a data folder's).
    RivalRig() = default;
    explicit RivalRig(std::shared_ptr<QuorvelDatabase> on) : db(std::move(on)) {}

    std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::inMemory();

    TrackedApp app(Store store, const std::string& storeID, const std::string& name, bool isMine = false,
                   std::optional<std::string> label = std::nullopt) const {
        return db->upsert(TrackedApp{std::nullopt, store, storeID, name, isMine, std::move(label)});
    }

    // The phrase of that text in the market, with a concept of the same label.
    Phrase phrase(const Market& market, const std::string& text) const {
        Concept idea = db->addConcept(text);
        return db->addPhrase(*idea.id, market, text);
    }

    void track(const TrackedApp& app, const Phrase& phrase, const std::string& since) const {
        db->track(*app.id, *phrase.id, testvalues::day(since));
    }

    // A new phrase of the market, with the app tracked on it since the day.
    Phrase trackedOn(const TrackedApp& app, const Market& market, const std::string& text,
                     const std::string& since) const {
        Phrase made = phrase(market, text);
        track(app, made, since);
        return made;
    }

    ChangeEvent event(const TrackedApp& app, const std::string& country, ListingField field,
                      std::optional<std::string> before, std::optional<std::string> after,
                      const std::string& day) const {
        return ListingStore::save(*db, ChangeEvent{std::nullopt, *app.id, country, field, std::move(before),
                                                   std::move(after), testvalues::day(day)});
    }

    void snapshot(const TrackedApp& app, const std::string& country, const std::string& day) const {
        ListingStore::saveSnapshot(*db, testvalues::day(day), *app.id, country, ListingSnapshot{},
                                   testvalues::at("2025-03-01 06:00:00.000"));
    }

    void sql(const std::string& text) const {
        db->write([&](SQLiteConnection& connection) { connection.executeScript(text); });
    }
};

}  // namespace quorvel::testing
