/*
 * Asks statvfs for the free blocks and their size and gives the product in bytes, capped at the
 * largest int64_t.
 */
#include "QuorvelCore/Base/DiskSpace.h"

#include <sys/statvfs.h>

#include <limits>

namespace quorvel::DiskSpace {

std::optional<int64_t> freeBytes(const std::filesystem::path& path) {
    struct statvfs info {};
    if (statvfs(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    const unsigned long long blocks = info.f_bavail;
    const unsigned long long blockSize = info.f_frsize != 0 ? info.f_frsize : info.f_bsize;
    constexpr auto largest = static_cast<unsigned long long>(std::numeric_limits<int64_t>::max());
    // Dividing first finds an overflow before the multiplication could wrap; the zero test keeps
    // the division defined.
    if (blockSize != 0 && blocks > largest / blockSize) {
        return std::numeric_limits<int64_t>::max();
    }
    return static_cast<int64_t>(blocks * blockSize);
}

}  // namespace quorvel::DiskSpace
