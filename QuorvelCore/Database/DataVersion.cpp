#include "QuorvelCore/Database/DataVersion.h"

#include <utility>

#include "QuorvelCore/Database/QuorvelDatabase.h"

namespace quorvel {

DataVersion::DataVersion(std::shared_ptr<const QuorvelDatabase> db) : db_(std::move(db)) {}

bool DataVersion::moved() {
    std::lock_guard guard(lock_);
    if (db_->writer().isInMemory())
        return true;
    if (!reader_)
        reader_ = db_->writer().ownReader();
    std::optional<int64_t> version;
    const std::optional<int64_t> last = std::exchange(last_, std::nullopt);
    reader_->read(
        [&](SQLiteConnection& connection) { version = connection.scalar<int64_t>("PRAGMA data_version"); });
    last_ = version;
    return !version || version != last;
}

}  // namespace quorvel
