#include "QuorvelModels/Server/ServerRequest.h"

#include <cmath>
#include <limits>

#include "QuorvelCore/Base/JSON.h"

namespace quorvel {

namespace {

// -2^63 inclusive to 2^63 exclusive, as doubles (both are exact).
constexpr double lowest = -9223372036854775808.0;
constexpr double beyond = 9223372036854775808.0;

std::optional<int64_t> readID(const JSON& value) {
    switch (value.type()) {
        case JSON::value_t::number_integer:
            return value.get<int64_t>();
        case JSON::value_t::number_unsigned: {
            const auto id = value.get<uint64_t>();
            if (id > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
                return std::nullopt;
            return static_cast<int64_t>(id);
        }
        case JSON::value_t::number_float: {
            // "12.0" and "1e3" name an integer; "12.5" and "1e19" do not.
            const double id = value.get<double>();
            if (!std::isfinite(id) || std::trunc(id) != id || id < lowest || id >= beyond)
                return std::nullopt;
            return static_cast<int64_t>(id);
        }
        default:
            return std::nullopt;
    }
}

std::optional<ServerValue> readValue(const JSON& value) {
    if (value.is_null())
        return ServerValue{ServerValue::Null{}};
    if (value.is_boolean())
        return ServerValue{value.get<bool>()};
    if (value.is_number())
        return ServerValue{value.get<double>()};
    if (value.is_array()) {
        std::vector<std::string> texts;
        texts.reserve(value.size());
        for (const JSON& element : value) {
            if (!element.is_string())
                return std::nullopt;
            texts.push_back(element.get<std::string>());
        }
        return ServerValue{std::move(texts)};
    }
    if (value.is_string())
        return ServerValue{value.get<std::string>()};
    return std::nullopt;
}

}  // namespace

std::optional<ServerRequest> ServerRequest::decode(std::string_view line) {
    JSON json;
    try {
        json = parseJSON(line);
    } catch (const JSONError&) {
        return std::nullopt;
    }
    if (!json.is_object())
        return std::nullopt;
    auto id = json.find("id");
    auto method = json.find("method");
    if (id == json.end() || method == json.end() || !method->is_string())
        return std::nullopt;
    ServerRequest request;
    std::optional<int64_t> number = readID(*id);
    if (!number)
        return std::nullopt;
    request.id = *number;
    request.method = method->get<std::string>();
    auto params = json.find("params");
    if (params != json.end() && !params->is_null()) {
        if (!params->is_object())
            return std::nullopt;
        std::map<std::string, ServerValue> values;
        for (auto it = params->begin(); it != params->end(); ++it) {
            std::optional<ServerValue> value = readValue(it.value());
            if (!value)
                return std::nullopt;
            values.insert_or_assign(it.key(), std::move(*value));
        }
        request.params = std::move(values);
    }
    return request;
}

const ServerValue* ServerRequest::find(std::string_view name) const {
    if (!params)
        return nullptr;
    auto found = params->find(std::string(name));
    return found == params->end() ? nullptr : &found->second;
}

std::optional<std::string> ServerRequest::string(std::string_view name) const {
    const ServerValue* value = find(name);
    if (!value)
        return std::nullopt;
    if (const auto* text = std::get_if<std::string>(&value->value))
        return *text;
    return std::nullopt;
}

std::optional<double> ServerRequest::number(std::string_view name) const {
    const ServerValue* value = find(name);
    if (!value)
        return std::nullopt;
    if (const auto* number = std::get_if<double>(&value->value))
        return *number;
    return std::nullopt;
}

std::optional<int64_t> ServerRequest::integer(std::string_view name) const {
    std::optional<double> value = number(name);
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    const double truncated = std::trunc(*value);
    if (truncated < lowest || truncated >= beyond)
        return std::nullopt;
    return static_cast<int64_t>(truncated);
}

std::optional<bool> ServerRequest::flag(std::string_view name) const {
    const ServerValue* value = find(name);
    if (!value)
        return std::nullopt;
    if (const auto* flag = std::get_if<bool>(&value->value))
        return *flag;
    return std::nullopt;
}

std::optional<std::vector<std::string>> ServerRequest::texts(std::string_view name) const {
    const ServerValue* value = find(name);
    if (!value)
        return std::nullopt;
    if (const auto* texts = std::get_if<std::vector<std::string>>(&value->value))
        return *texts;
    return std::nullopt;
}

}  // namespace quorvel
