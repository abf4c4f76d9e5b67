#pragma once
// The tokens the AI service counted for one answer, or, summed, for several.
#include <cstdint>

#include "QuorvelCore/Base/JSONFwd.h"

namespace quorvel {

struct AIUsage {
    int64_t input = 0;
    int64_t output = 0;
    int64_t cacheWrite = 0;
    int64_t cacheRead = 0;

    AIUsage operator+(const AIUsage& other) const {
        return {input + other.input, output + other.output, cacheWrite + other.cacheWrite,
                cacheRead + other.cacheRead};
    }

    bool operator==(const AIUsage&) const = default;
};

// {"input", "output", "cacheWrite", "cacheRead"}, all four required when reading.
void to_json(JSON& json, const AIUsage& usage);
void from_json(const JSON& json, AIUsage& usage);

}  // namespace quorvel
