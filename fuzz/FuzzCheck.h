#pragma once
// What a harness checks beyond "does not crash": a property every input must keep. A broken one
// aborts, so libFuzzer keeps the input as a crash like any sanitizer report.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace quorvel::Fuzz {

inline void check(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "fuzz check failed: %s\n", what);
        std::abort();
    }
}

// The fuzzer's bytes as the text a reader takes.
inline std::string_view bytes(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace quorvel::Fuzz
