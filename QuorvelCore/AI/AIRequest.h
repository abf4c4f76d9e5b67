#pragma once
// One request to the AI text service: the standing instructions, the task with its data, the JSON
// schema the answer must follow (UTF-8 JSON text whose top level is an object) and the answer budget.
#include <cstdint>
#include <string>
#include <string_view>

namespace quorvel {

struct AIRequest {
    std::string system;
    std::string user;
    std::string schema;
    int64_t maxTokens = 0;

    bool operator==(const AIRequest&) const = default;
};

// Unicode scalar values of UTF-8 text, as the service counts the prompts against its limits.
int64_t scalarCount(std::string_view text);

}  // namespace quorvel
