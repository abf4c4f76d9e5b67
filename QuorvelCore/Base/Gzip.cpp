#include "QuorvelCore/Base/Gzip.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <string>

namespace quorvel {

ArchiveError::ArchiveError(int32_t code)
    : Error("compression failed with zlib status " + std::to_string(code)), code_(code) {}

ArchiveError ArchiveError::compression(int32_t code) {
    return ArchiveError(code);
}

namespace Gzip {
namespace {

constexpr size_t window = 65536;

// Ends the stream on every path out of compress or decompress.
struct StreamEnd {
    z_stream* stream;
    int (*end)(z_streamp);
    ~StreamEnd() { end(stream); }
};

// The loop shared by both directions: feed the input, collect output window by window while the
// step answers Z_OK, succeed on Z_STREAM_END and fail on any other answer. The input goes in slices
// zlib's 32-bit counters can hold; the final flush is asked for only with the last slice.
// With `everyMember`, a stream end followed by more input resets the stream and goes on with the
// next member; each member consumes at least its header, so the loop ends.
std::string pump(z_stream& stream, int (*step)(z_streamp, int), std::string_view input, int flush,
                 size_t maxBytes, bool everyMember = false) {
    std::string result;
    size_t fed = 0;
    for (;;) {
        if (stream.avail_in == 0 && fed < input.size()) {
            size_t slice = std::min<size_t>(input.size() - fed, UINT_MAX);
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data() + fed));
            stream.avail_in = static_cast<uInt>(slice);
            fed += slice;
        }
        const int stepFlush = fed == input.size() ? flush : Z_NO_FLUSH;
        const size_t start = result.size();
        result.resize(start + window);
        stream.next_out = reinterpret_cast<Bytef*>(result.data() + start);
        stream.avail_out = static_cast<uInt>(window);
        const int status = step(&stream, stepFlush);
        result.resize(start + window - stream.avail_out);
        if (result.size() > maxBytes) {
            throw ArchiveError::compression(Z_MEM_ERROR);
        }
        if (status == Z_OK) {
            continue;
        }
        if (status == Z_STREAM_END) {
            if (!everyMember || (stream.avail_in == 0 && fed == input.size()))
                return result;
            const int reset = inflateReset(&stream);
            if (reset != Z_OK)
                throw ArchiveError::compression(reset);
            continue;
        }
        throw ArchiveError::compression(status);
    }
}

}  // namespace

std::string compress(std::string_view bytes) {
    z_stream stream{};
    const int status = deflateInit2(&stream, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    if (status != Z_OK) {
        throw ArchiveError::compression(status);
    }
    StreamEnd end{&stream, deflateEnd};
    return pump(stream, deflate, bytes, Z_FINISH, SIZE_MAX);
}

namespace {

std::string inflated(std::string_view compressed, size_t maxBytes, bool everyMember) {
    z_stream stream{};
    // 15 + 32: accept a zlib or a gzip header (again after every reset).
    const int status = inflateInit2(&stream, 15 + 32);
    if (status != Z_OK) {
        throw ArchiveError::compression(status);
    }
    StreamEnd end{&stream, inflateEnd};
    return pump(stream, inflate, compressed, Z_NO_FLUSH, maxBytes, everyMember);
}

}  // namespace

std::string decompress(std::string_view compressed, size_t maxBytes) {
    return inflated(compressed, maxBytes, false);
}

std::string decompressEveryMember(std::string_view compressed, size_t maxBytes) {
    return inflated(compressed, maxBytes, true);
}

}  // namespace Gzip

}  // namespace quorvel
