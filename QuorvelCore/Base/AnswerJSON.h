#pragma once
// Reading the JSON answers of outside services: one parse and the small lookups every reader makes.
//
// Answers are read into the map-based nlohmann::json, not quorvel::JSON: the latter keeps insertion
// order, so each key it inserts is a linear search, and one answer with a 50,000-key object takes
// seconds instead of milliseconds to read. Readers only look keys up, so the order is never missed.
// Every lookup takes a possibly null value and answers null or nothing when the shape is not the
// expected one, so a reader can walk a path without checking each step.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::AnswerJSON {

using Value = nlohmann::json;

// The whole text as one value (a bare top-level value too), or nothing when it is not JSON: syntax
// errors, bad UTF-8, trailing bytes, and numbers beyond a double ("1e999"). Nothing of the text is
// kept on failure, so an answer holding a secret can never leak through an error message.
std::optional<Value> parse(std::string_view text);

// The member of an object, else null.
const Value* member(const Value* value, std::string_view key);

// The value when it is an object, else null.
const Value* object(const Value* value);

// The text of a string value, else null.
const std::string* text(const Value* value);

// A copy of the text of a string value, else nothing.
std::optional<std::string> optionalText(const Value* value);

// Any number as a double, else nothing.
std::optional<double> number(const Value* value);

// An integer number that fits int64_t, else nothing; "12.0" is not an integer.
std::optional<int64_t> integer(const Value* value);

// The decimal text of an integer number of either sign ("-5", "18446744073709551615"), else nothing.
std::optional<std::string> integerText(const Value* value);

// The elements when the value is an array whose every element is an object; else none at all.
std::vector<const Value*> objects(const Value* value);

// The texts when the value is an array whose every element is a string; else none at all.
std::vector<std::string> texts(const Value* value);

}  // namespace quorvel::AnswerJSON
