#pragma once
// gzip streams (RFC 1952) through zlib: the stored form of the raw archive, and the reader of
// compressed report files.
//
// Both directions hold the whole input and output in memory; output grows in 64 KiB steps.
// Decompression stops at a size cap, so a small hostile file cannot exhaust memory.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "QuorvelCore/Base/Error.h"

namespace quorvel {

// Compression or decompression failed, with the zlib status code of the failing step: Z_DATA_ERROR
// (-3) for damaged input, Z_BUF_ERROR (-5) for truncated input, Z_MEM_ERROR (-4) also when the
// output would pass the caller's size cap.
class ArchiveError : public Error {
  public:
    enum class Kind { compression };

    static ArchiveError compression(int32_t code);

    Kind kind() const { return Kind::compression; }
    int32_t code() const { return code_; }

  private:
    explicit ArchiveError(int32_t code);
    int32_t code_;
};

namespace Gzip {

// Large enough for any store answer or report, small enough that a bomb cannot take the machine.
inline constexpr size_t defaultMaxBytes = size_t{256} * 1024 * 1024;

// One gzip stream: zlib level 9, window of 15 bits, memory level 8, default strategy.
std::string compress(std::string_view bytes);

// The bytes of a gzip or a zlib stream (told apart by their header). Bytes after the end of the
// first stream are ignored. Throws ArchiveError.
std::string decompress(std::string_view compressed, size_t maxBytes = defaultMaxBytes);

// Every stream of the input, one after the other, as gzip itself reads a file of several members.
// Bytes after a stream's end that are not a whole stream fail it. Throws ArchiveError.
std::string decompressEveryMember(std::string_view compressed, size_t maxBytes = defaultMaxBytes);

}  // namespace Gzip

}  // namespace quorvel
