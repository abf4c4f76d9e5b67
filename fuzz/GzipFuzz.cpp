// gzip and zlib streams: damaged, truncated and hostile input, and the size cap.
#include <cstddef>
#include <cstdint>

#include "FuzzCheck.h"
#include "QuorvelCore/Base/Gzip.h"
#include "QuorvelCore/Search/RawArchive.h"

using namespace quorvel;

namespace {

// Small enough that a bomb stops quickly, large enough that the recorded answers pass it.
constexpr size_t cap = size_t{4} * 1024 * 1024;
// Compressing at level 9 under the sanitizers is slow; round trips on short inputs find the same faults.
constexpr size_t roundTripLimit = 64 * 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes = Fuzz::bytes(data, size);

    try {
        const std::string plain = Gzip::decompress(bytes, cap);
        Fuzz::check(plain.size() <= cap, "output past the size cap");
        // The archive's reader takes the same streams with the default cap.
        Fuzz::check(RawArchive::gunzip(bytes) == plain, "archive reader disagrees");
    } catch (const ArchiveError&) {
    }

    // A cap below the output stops the stream; it never answers more than the cap.
    try {
        const std::string small = Gzip::decompress(bytes, 100);
        Fuzz::check(small.size() <= 100, "output past a small cap");
    } catch (const ArchiveError&) {
    }

    if (size <= roundTripLimit) {
        const std::string packed = Gzip::compress(bytes);
        Fuzz::check(Gzip::decompress(packed, size) == bytes, "round trip changed the bytes");
    }
    return 0;
}
