#include "QuorvelModels/Server/RequestList.h"

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelModels/Server/RequestShape.h"
#include "QuorvelModels/Server/ServerAnswer.h"
#include "QuorvelModels/Server/ServerMethods.h"
#include "QuorvelModels/Server/ViewRequests.h"

namespace quorvel {

const char* paramKindName(ParamKind kind) {
    switch (kind) {
        case ParamKind::text:
            return "text";
        case ParamKind::integer:
            return "integer";
        case ParamKind::number:
            return "number";
        case ParamKind::flag:
            return "flag";
        case ParamKind::texts:
            return "texts";
    }
    return "text";
}

namespace RequestList {

namespace {

// A parameter read by several readers (or as several kinds) is listed once: with every kind it is
// read as, and required when any reader requires it.
JSON paramsOf(const std::vector<ParamField>& fields) {
    struct Listed {
        std::set<ParamKind> kinds;
        bool required = false;
    };
    std::map<std::string, Listed> listed;
    for (const ParamField& field : fields) {
        Listed& one = listed[field.name];
        one.kinds.insert(field.kind);
        one.required = one.required || field.required;
    }
    JSON params = JSON::object();
    for (const auto& [name, one] : listed) {
        std::string kinds;
        for (ParamKind kind : one.kinds)
            kinds += (kinds.empty() ? "" : "|") + std::string(paramKindName(kind));
        params[name] = one.required ? kinds : kinds + "?";
    }
    return params;
}

// A view row names a view of ViewRequests; a value row that names nothing has no answer to list.
std::string answerOf(const std::string& method, const RequestShape& shape) {
    if (shape.reply == ReplyKind::done)
        return "done";
    if (shape.answer.empty())
        throw std::logic_error("request method that names no answer: " + method);
    if (shape.answer.starts_with("view ") &&
        std::ranges::find(ViewRequests::views, std::string_view(shape.answer).substr(5)) ==
            ViewRequests::views.end())
        throw std::logic_error("request method answering no view of ViewRequests: " + method);
    return shape.answer;
}

// A record's sample as its shape: each value blanked to its type's empty one ("", 0, false), so that
// the list says what the fields are, not what a default record happens to hold (a version, a glyph).
JSON shapeOf(const JSON& sample) {
    if (sample.is_object()) {
        JSON shape = JSON::object();
        for (const auto& [key, value] : sample.items())
            shape[key] = shapeOf(value);
        return shape;
    }
    if (sample.is_array()) {
        JSON shape = JSON::array();
        for (const JSON& value : sample)
            shape.push_back(shapeOf(value));
        return shape;
    }
    if (sample.is_string())
        return "";
    if (sample.is_boolean())
        return false;
    if (sample.is_number())
        return 0;
    return sample;
}

// The record an answer names, without "?" and "[]".
std::string recordOf(std::string answer) {
    while (answer.ends_with("?") || answer.ends_with("[]"))
        answer.erase(answer.size() - (answer.ends_with("?") ? 1 : 2));
    return answer;
}

}  // namespace

JSON of(const ServerMethods& methods) {
    std::vector<std::string> names = methods.names();
    std::sort(names.begin(), names.end());
    JSON requests = JSON::object();
    std::map<std::string, std::string> samples;
    for (const std::string& name : names) {
        const ServerMethods::Entry* entry = methods.find(name);
        if (!entry->shape)
            throw std::logic_error("request method without a row: " + name);
        const std::string answer = answerOf(name, *entry->shape);
        requests[name] = {{"params", paramsOf(entry->shape->params)}, {"answer", answer}};
        if (!entry->shape->sample.empty())
            samples[recordOf(answer)] = entry->shape->sample;
    }
    JSON records = JSON::object();
    for (const auto& [record, sample] : samples)
        records[record] = shapeOf(JSON::parse(sample));
    JSON views = JSON::array();
    for (std::string_view view : ViewRequests::views)
        views.push_back(std::string(view));
    return {{"requests", std::move(requests)},
            {"records", std::move(records)},
            {"views", std::move(views)},
            {"same", JSON(ServerSame{})}};
}

}  // namespace RequestList

}  // namespace quorvel
