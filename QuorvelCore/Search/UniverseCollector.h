#pragma once
// The daily collection of a keyword universe: the store search result list of every entry is read
// once a day and kept in the universe's own file (UniverseStore). The App Store family (App Store,
// iPad; Mac entries only fail) and the Google Play family run side by side, each searching its
// entries one after another; a family stops early when the network is gone, when its deadline has
// come, or after a given number of failed searches in a row. Entries already stored for the day are
// skipped, so a stopped collection resumes where it left off when run again.
//
// Searches go straight to the stores through the fetcher given, with the patient `measure` patience;
// nothing is kept in the raw archive and nothing is told to the circuit breaker beyond what the
// fetcher does itself.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Records/Search/SearchPage.h"
#include "QuorvelCore/Search/UniverseEntry.h"

namespace quorvel {

class Fetcher;
class UniverseStore;

class UniverseCollector {
  public:
    struct Report {
        int64_t saved = 0;    // lists stored
        int64_t failed = 0;   // searches that gave no list, and lists that could not be stored
        int64_t skipped = 0;  // entries already stored that day
        // Why a family stopped early, under the family's store (appStore or googlePlay).
        std::map<Store, std::string> stopped{};

        bool operator==(const Report&) const = default;
    };

    // What one search answers.
    class Outcome {
      public:
        struct Page {
            SearchPage page{};
            bool operator==(const Page&) const = default;
        };
        // No list; the short text says why.
        struct Failed {
            std::string text{};
            bool operator==(const Failed&) const = default;
        };
        struct Offline {
            bool operator==(const Offline&) const = default;
        };
        using Case = std::variant<Page, Failed, Offline>;

        static Outcome page(SearchPage page) { return Outcome(std::in_place_type<Page>, std::move(page)); }
        static Outcome failed(std::string text) {
            return Outcome(std::in_place_type<Failed>, std::move(text));
        }
        static Outcome offline() { return Outcome(std::in_place_type<Offline>); }

        const Case& value() const { return case_; }
        template <typename C>
        const C* get() const {
            return std::get_if<C>(&case_);
        }

        bool operator==(const Outcome&) const = default;

      private:
        // Built in place: moving a whole Case through a temporary makes g++ 12 warn falsely
        // (-Wmaybe-uninitialized) about the temporary's string.
        template <typename C, typename... Values>
        explicit Outcome(std::in_place_type_t<C> type, Values&&... values)
            : case_(type, C{std::forward<Values>(values)...}) {}
        Case case_;
    };

    // Takes one line of text; called from either family's thread, so it must be safe from several
    // threads at once. Must not throw.
    using Log = std::function<void(const std::string&)>;

    UniverseCollector(std::shared_ptr<Fetcher> fetcher, std::shared_ptr<UniverseStore> store,
                      int64_t failuresInARow, std::function<Instant()> now = quorvel::now)
        : fetcher(std::move(fetcher)),
          store(std::move(store)),
          failuresInARow(failuresInARow),
          now(std::move(now)) {}

    std::shared_ptr<Fetcher> fetcher;      // sends every request
    std::shared_ptr<UniverseStore> store;  // where the lists go
    int64_t failuresInARow = 0;    // failed searches in a row that stop a family; 1 or less: the first
    std::function<Instant()> now;  // every time stamp and deadline test

    // Collects the entries not yet stored for `day`, the two families at once in one task group, and
    // answers their counts added together. When the day's stored keys cannot be read, nothing is
    // skipped. No search starts once now() is at or past `until`. Blocks the calling thread until
    // both families end; never throws.
    Report run(const std::vector<UniverseEntry>& entries, Day day, std::optional<Instant> until,
               const Log& log) const;

    // One family's entries in order, its stops recorded under `family`. Logs each failure with the
    // entry's key, and progress every 100 entries. A failed save is counted and logged but neither
    // stops the family nor counts toward the failures in a row. A cancelled task stops the family
    // with "cancelled" before its next search. Never throws.
    Report collect(const std::vector<UniverseEntry>& entries, Store family, Day day,
                   std::optional<Instant> until, const Log& log) const;

    // The entry's search: the native search for App Store and iPad, the Play search page for Google
    // Play, in the entry's market. failed(case name of the fetch's reason), failed("unreadable (" +
    // the error's text + ")") for an answer that does not read, failed("the Mac App Store isn't
    // collected") for a Mac entry (nothing is sent). Never throws.
    Outcome search(const UniverseEntry& entry) const;
};

// saved, failed, skipped and the stops, for test messages.
std::ostream& operator<<(std::ostream& out, const UniverseCollector::Report& report);

}  // namespace quorvel
