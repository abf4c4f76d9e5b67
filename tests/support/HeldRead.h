#pragma once
// A read of the database held open on its snapshot by a thread of its own, as another program's reader
// holds one while this one writes: begun and past its first statement when built, ended by release()
// or by the object's end.
#include <cstdint>
#include <future>
#include <string>
#include <thread>
#include <utility>

#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SQLite.h"

namespace quorvel::testing {

class HeldRead {
  public:
    // `count` is a statement answering one number, read first inside the held read.
    HeldRead(const QuorvelDatabase& db, std::string count) {
        std::promise<void> holding;
        std::future<void> held = holding.get_future();
        std::shared_future<void> released = released_.get_future().share();
        reader_ =
            std::thread([&db, count = std::move(count), holding = std::move(holding), released]() mutable {
                db.read([&](SQLiteConnection& connection) {
                    (void)connection.scalar<int64_t>(count);
                    holding.set_value();
                    released.wait();
                });
            });
        held.wait();
    }
    HeldRead(const HeldRead&) = delete;
    HeldRead& operator=(const HeldRead&) = delete;
    ~HeldRead() { release(); }

    // Ends the read and waits for its thread.
    void release() {
        if (!reader_.joinable())
            return;
        released_.set_value();
        reader_.join();
    }

  private:
    std::promise<void> released_;
    std::thread reader_;
};

}  // namespace quorvel::testing
