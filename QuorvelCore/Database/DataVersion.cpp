/*
 * Answers whether the database moved by comparing the pool's opening and data version with the
 * pair kept from the last ask.
 */
#include "QuorvelCore/Database/DataVersion.h"

#include <utility>

#include "QuorvelCore/Database/QuorvelDatabase.h"

namespace quorvel {

DataVersion::DataVersion(std::shared_ptr<const QuorvelDatabase> db) : db_(std::move(db)) {}

std::optional<DataVersion::Seen> DataVersion::current() {
    const SQLitePool& pool = db_->writer();
    if (pool.isInMemory())
        return std::nullopt;
    (void)pool.followReplacement();
    if (!reader_)
        reader_ = pool.ownReader();
    std::optional<int64_t> version;
    reader_->read(
        [&](SQLiteConnection& connection) { version = connection.scalar<int64_t>("PRAGMA data_version"); });
    if (!version)
        return std::nullopt;
    return Seen{reader_->opening(), *version};
}

bool DataVersion::moved() {
    std::lock_guard guard(lock_);
    // Taking last_ out first leaves it empty if current() throws, so the next ask answers true.
    const std::optional<Seen> last = std::exchange(last_, std::nullopt);
    last_ = current();
    replaced_ = last && last_ && last->opening != last_->opening;
    // Version 5 of a new opening still differs from version 5 of the one before.
    return !last_ || last_ != last;
}

void DataVersion::mark() {
    std::lock_guard guard(lock_);
    last_ = std::nullopt;
    last_ = current();
}

}  // namespace quorvel
