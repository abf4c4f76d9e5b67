#include "QuorvelCore/Base/AnswerJSON.h"

#include <limits>

namespace quorvel::AnswerJSON {

std::optional<Value> parse(std::string_view text) {
    // Without exceptions the parser answers a discarded value for every failure, including the
    // out-of-range number it would otherwise throw as a different exception type.
    Value value = Value::parse(text.begin(), text.end(), nullptr, false);
    if (value.is_discarded())
        return std::nullopt;
    return value;
}

const Value* member(const Value* value, std::string_view key) {
    if (value == nullptr || !value->is_object())
        return nullptr;
    auto found = value->find(key);
    return found == value->end() ? nullptr : &*found;
}

const Value* object(const Value* value) {
    return value != nullptr && value->is_object() ? value : nullptr;
}

const std::string* text(const Value* value) {
    return value != nullptr && value->is_string() ? &value->get_ref<const std::string&>() : nullptr;
}

std::optional<std::string> optionalText(const Value* value) {
    const std::string* found = text(value);
    return found ? std::optional<std::string>(*found) : std::nullopt;
}

std::optional<double> number(const Value* value) {
    if (value == nullptr || !value->is_number())
        return std::nullopt;
    return value->get<double>();
}

std::optional<int64_t> integer(const Value* value) {
    if (value == nullptr || !value->is_number_integer())
        return std::nullopt;
    if (value->is_number_unsigned()) {
        const uint64_t big = value->get<uint64_t>();
        if (big > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            return std::nullopt;
        return static_cast<int64_t>(big);
    }
    return value->get<int64_t>();
}

std::optional<std::string> integerText(const Value* value) {
    if (value == nullptr)
        return std::nullopt;
    if (value->is_number_unsigned())
        return std::to_string(value->get<uint64_t>());
    if (value->is_number_integer())
        return std::to_string(value->get<int64_t>());
    return std::nullopt;
}

std::vector<const Value*> objects(const Value* value) {
    std::vector<const Value*> found;
    if (value == nullptr || !value->is_array())
        return found;
    found.reserve(value->size());
    for (const Value& element : *value) {
        if (!element.is_object())
            return {};
        found.push_back(&element);
    }
    return found;
}

std::vector<std::string> texts(const Value* value) {
    std::vector<std::string> found;
    if (value == nullptr || !value->is_array())
        return found;
    found.reserve(value->size());
    for (const Value& element : *value) {
        if (!element.is_string())
            return {};
        found.push_back(element.get<std::string>());
    }
    return found;
}

}  // namespace quorvel::AnswerJSON
