// An App Store product page: any bytes read or refused with ParseError. A reading holds UTF-8 texts
// only, its version is a dotted number, and its snapshot keeps the name and subtitle. The version
// finder, on any bytes, answers a piece of its text.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "FuzzCheck.h"
#include "QuorvelCore/AppStore/AppStoreListing.h"
#include "QuorvelCore/AppStore/AppStoreProductPage.h"
#include "QuorvelCore/Base/ParseError.h"
#include "QuorvelCore/GooglePlay/PlayPage.h"

using namespace quorvel;
using Fuzz::check;

namespace {

bool isUTF8(const std::string& text) {
    return PlayPage::text(text) == text;
}

void checkVersion(std::string_view text, const std::optional<std::string>& version) {
    if (!version)
        return;
    check(text.find(*version) != std::string_view::npos, "a version that is not part of its text");
    check(version->find('.') != std::string::npos, "a version without a dot");
    check(version->front() != '.' && version->back() != '.', "a version that begins or ends with a dot");
    check(AppStoreProductPage::versionNumber(*version) == version, "a version that does not read as itself");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view body = Fuzz::bytes(data, size);
    checkVersion(body, AppStoreProductPage::versionNumber(body));

    std::optional<ProductPageReading> reading;
    try {
        reading = AppStoreProductPage::parse(body);
    } catch (const ParseError&) {
        return 0;
    }
    check(isUTF8(reading->name) && isUTF8(reading->subtitle), "a name or subtitle that is not UTF-8");
    check(!reading->text || isUTF8(*reading->text), "a shelf text that is not UTF-8");
    for (const std::string& shot : reading->screenshots)
        check(isUTF8(shot), "a screenshot template that is not UTF-8");
    if (reading->version)
        checkVersion(*reading->version, reading->version);

    const std::optional<ListingSnapshot> snapshot = AppStoreListing::snapshot(reading, std::nullopt);
    check(snapshot.has_value(), "a page reading without a snapshot");
    check(snapshot->fields.at(ListingField::name) == reading->name, "a snapshot without the page's name");
    check(snapshot->fields.at(ListingField::subtitle) == reading->subtitle,
          "a snapshot without the subtitle");
    check(!snapshot->fields.contains(ListingField::descriptionHash), "a description hash without a lookup");
    return 0;
}
