#pragma once
// Answer trees for tests: built from nlohmann values written as literals, compared and printed as them.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <ostream>
#include <string_view>

#include "QuorvelCore/Base/AnswerJSON.h"

namespace quorvel::testvalues {

// The answer tree of a literal value, or of JSON text.
inline AnswerJSON::Value answer(const nlohmann::json& value) {
    std::optional<AnswerJSON::Value> parsed = AnswerJSON::parse(value.dump());
    EXPECT_TRUE(parsed) << value.dump();
    return parsed.value_or(AnswerJSON::Value());
}

inline AnswerJSON::Value answerText(std::string_view text) {
    std::optional<AnswerJSON::Value> parsed = AnswerJSON::parse(text);
    EXPECT_TRUE(parsed) << text;
    return parsed.value_or(AnswerJSON::Value());
}

}  // namespace quorvel::testvalues

namespace quorvel::AnswerTree {

inline bool operator==(const Value& a, const Value& b) {
    return AnswerJSON::toNlohmann(a) == AnswerJSON::toNlohmann(b);
}

inline void PrintTo(const Value& value, std::ostream* out) {
    *out << AnswerJSON::toNlohmann(value).dump();
}

inline std::ostream& operator<<(std::ostream& out, const Value& value) {
    return out << AnswerJSON::toNlohmann(value).dump();
}

}  // namespace quorvel::AnswerTree
