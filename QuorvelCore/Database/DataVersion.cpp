#include "QuorvelCore/Database/DataVersion.h"

#include <utility>

#include "QuorvelCore/Database/QuorvelDatabase.h"

namespace quorvel {

DataVersion::DataVersion(std::shared_ptr<const QuorvelDatabase> db) : db_(std::move(db)) {}

std::optional<int64_t> DataVersion::current() {
    if (db_->writer().isInMemory())
        return std::nullopt;
    if (!reader_)
        reader_ = db_->writer().ownReader();
    std::optional<int64_t> version;
    reader_->read(
        [&](SQLiteConnection& connection) { version = connection.scalar<int64_t>("PRAGMA data_version"); });
    return version;
}

bool DataVersion::moved() {
    std::lock_guard guard(lock_);
    const std::optional<int64_t> last = std::exchange(last_, std::nullopt);
    last_ = current();
    return !last_ || last_ != last;
}

void DataVersion::mark() {
    std::lock_guard guard(lock_);
    last_ = std::nullopt;
    last_ = current();
}

}  // namespace quorvel
