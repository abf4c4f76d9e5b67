#pragma once
// The results of this process's own sample searches that wait to be contributed to the backup
// service's shared network. Memory only: what is not sent when the process ends is lost.
//
// Shared by the per-store lines of a run (add) and the agent job's chores (drain, putBack); every
// operation holds the queue's lock for its whole length and for nothing else.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "QuorvelCore/Backups/BackupWire.h"
#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Records/Common/Market.h"

namespace quorvel {

struct SearchPage;

class Contributions {
  public:
    // The queue never holds more; the oldest results go first.
    static constexpr size_t limit = 5000;

    // Queues the page as a result of an App Store or Google Play search (the first 250 or 30 ids)
    // when its search is shareable; pages of the iPad and Mac stores are dropped.
    void add(const Market& market, const std::string& term, int64_t sample, const SearchPage& page,
             Instant at);
    // Every waiting result, oldest first; the queue is left empty.
    std::vector<BackupResult> drain();
    // Takes back drained results that were not sent: they go before whatever was added meanwhile.
    void putBack(const std::vector<BackupResult>& results);
    // The waiting results, oldest first, without taking them.
    std::vector<BackupResult> waiting() const;

  private:
    void trim();

    mutable std::mutex mutex_;
    std::vector<BackupResult> results_;
};

}  // namespace quorvel
