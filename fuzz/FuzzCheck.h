#pragma once
// What a harness checks beyond "does not crash": a property every input must keep. A broken one
// aborts, so libFuzzer keeps the input as a crash like any sanitizer report.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "QuorvelCore/Base/ParseError.h"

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

// Whether the text is a store id of 1 to 12 decimal digits.
inline bool isDecimalID(std::string_view id) {
    if (id.empty() || id.size() > 12)
        return false;
    for (char c : id) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// What a search reader makes of an answer for whatever term the answer names: read(term) with
// `firstTerm`, and once more with the term a TermMismatch names; nothing when it cannot be read.
template <typename Read>
auto forAnyTerm(std::string firstTerm, Read&& read) -> std::optional<decltype(read(firstTerm))> {
    std::string term = std::move(firstTerm);
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            return read(term);
        } catch (const ParseError& error) {
            const auto* mismatch = error.get<ParseError::TermMismatch>();
            if (mismatch == nullptr)
                return std::nullopt;
            term = mismatch->got;
        }
    }
    return std::nullopt;
}

}  // namespace quorvel::Fuzz
