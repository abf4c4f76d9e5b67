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

}  // namespace

JSON of(const ServerMethods& methods) {
    std::vector<std::string> names = methods.names();
    std::sort(names.begin(), names.end());
    JSON requests = JSON::object();
    for (const std::string& name : names) {
        const ServerMethods::Entry* entry = methods.find(name);
        if (!entry->shape)
            throw std::logic_error("request method without a row: " + name);
        requests[name] = {{"params", paramsOf(entry->shape->params)},
                          {"answer", answerOf(name, *entry->shape)}};
    }
    JSON views = JSON::array();
    for (std::string_view view : ViewRequests::views)
        views.push_back(std::string(view));
    return {{"requests", std::move(requests)}, {"views", std::move(views)}};
}

}  // namespace RequestList

}  // namespace quorvel
