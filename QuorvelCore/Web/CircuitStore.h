#pragma once
// Where the circuit breaker keeps its day records: in the shared database, so that a key stopped by
// one program is stopped for the others on the same day, or in memory for a breaker of its own.
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Web/CircuitState.h"

namespace quorvel {

class QuorvelDatabase;

class CircuitStore {
  public:
    virtual ~CircuitStore() = default;

    // The stored record of the key and day, or absent. May throw.
    virtual std::optional<HostDayState> load(std::string_view key, const Day& day) = 0;
    // Stores the record, replacing any earlier one. May throw.
    virtual void save(std::string_view key, const Day& day, const HostDayState& state) = 0;
};

// Records in a map under their memory key; nothing is ever removed. Safe from any thread.
class MemoryCircuitStore final : public CircuitStore {
  public:
    std::optional<HostDayState> load(std::string_view key, const Day& day) override;
    void save(std::string_view key, const Day& day, const HostDayState& state) override;

  private:
    std::mutex mutex_;
    std::map<std::string, HostDayState> states_;
};

// Records in table host_day, one row per key and day, its state column the record's JSON. Each
// operation is one statement. A row whose state does not read throws (JSONError or DecodingError).
class DatabaseCircuitStore final : public CircuitStore {
  public:
    explicit DatabaseCircuitStore(std::shared_ptr<QuorvelDatabase> db);

    std::optional<HostDayState> load(std::string_view key, const Day& day) override;
    void save(std::string_view key, const Day& day, const HostDayState& state) override;

    // The keys stopped on the day, in ascending order. One row that does not read fails the whole call;
    // database errors pass on unchanged.
    std::vector<std::string> stopped(const Day& day) const;

  private:
    std::shared_ptr<QuorvelDatabase> db_;
};

}  // namespace quorvel
