#include "QuorvelCore/AppStore/AppStorePageData.h"

#include <optional>
#include <utility>

#include "QuorvelCore/Base/ParseError.h"
#include "QuorvelCore/GooglePlay/PlayPage.h"

namespace quorvel::AppStorePageData {

namespace {

constexpr std::string_view dataMarker = R"(<script type="application/json" id="serialized-server-data">)";
constexpr std::string_view scriptEnd = "</script>";

}  // namespace

AnswerJSON::Value pageObject(std::string_view body) {
    const size_t marker = body.find(dataMarker);
    if (marker == std::string_view::npos)
        throw ParseError::missing("serialized-server-data");
    const size_t start = marker + dataMarker.size();
    const size_t end = body.find(scriptEnd, start);
    if (end == std::string_view::npos)
        throw ParseError::missing("serialized-server-data");

    // The marker and the script end are ASCII, so repairing only the script's bytes is the same as
    // repairing the whole body first.
    std::optional<AnswerJSON::Value> document =
        AnswerJSON::parse(PlayPage::text(body.substr(start, end - start)));
    if (!document)
        throw ParseError::malformed("not JSON");
    if (!document->is_object())
        throw ParseError::missing("serialized-server-data");
    const AnswerJSON::Value* data = document->find("data");
    if (data == nullptr || !data->is_array())
        throw ParseError::missing("data");
    if (data->empty() || !data->front().is_object())
        throw ParseError::missing("data[0]");
    const AnswerJSON::Value* page = data->front().find("data");
    if (page == nullptr || !page->is_object())
        throw ParseError::missing("data[0].data");
    return *page;  // the copy keeps the whole parsed page alive
}

}  // namespace quorvel::AppStorePageData
