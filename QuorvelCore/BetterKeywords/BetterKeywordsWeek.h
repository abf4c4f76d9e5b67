#pragma once
// How far one app's weekly search for better keywords has got, with the lines the to-do page shows
// for it.
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/Store.h"

namespace quorvel::BetterKeywords {

struct Week {
    // What one week's searches of a store found for the app.
    struct Searches {
        Day week{};
        int64_t phrases = 0;                   // distinct market and term key
        std::vector<std::string> countries{};  // each once, in display order
        Day first{};
        Day last{};

        bool operator==(const Searches&) const = default;
    };

    Day week{};  // the scan week's Sunday
    Store store = Store::appStore;
    bool done = false;
    std::optional<Day> next{};  // only when done
    std::optional<Searches> latest{};
    std::vector<std::string> fewToCompare{};  // countries with too few figures to compare with
    bool storeBusy = false;

    Week() = default;
    Week(Day week, Store store, bool done, std::optional<Day> next, std::optional<Searches> latest,
         std::vector<std::string> fewToCompare, bool storeBusy)
        : week(week),
          store(store),
          done(done),
          next(next),
          latest(std::move(latest)),
          fewToCompare(std::move(fewToCompare)),
          storeBusy(storeBusy) {}

    // The to-do page's lines, in the interface language.
    std::string summary() const;
    std::string emptyTitle() const;
    std::vector<std::string> emptyLines() const;

    bool operator==(const Week&) const = default;
};

}  // namespace quorvel::BetterKeywords
