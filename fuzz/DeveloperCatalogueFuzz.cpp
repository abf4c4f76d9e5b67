// The developer catalogue's readers on any bytes: the App Store developer lookup (JSON), the Google
// Play reporting account's app list (JSON) and the Google Play details and developer pages (HTML).
// The JSON readers answer or throw ParseError; the page readers never throw.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "FuzzCheck.h"
#include "QuorvelCore/Base/ParseError.h"
#include "QuorvelCore/Catalogue/DeveloperCatalogue.h"
#include "QuorvelCore/GooglePlay/PlayPage.h"

using namespace quorvel;
using Fuzz::check;

namespace {

bool isDecimal(std::string_view text) {
    if (text.empty())
        return false;
    for (size_t i = text.front() == '-' ? 1 : 0; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes = Fuzz::bytes(data, size);

    try {
        for (const CatalogueApp& app : DeveloperCatalogue::parseApple(bytes).apps)
            check(isDecimal(app.storeID), "an App Store app whose id is not decimal");
    } catch (const ParseError&) {
    }
    if (auto developer = DeveloperCatalogue::parseAppleDeveloper(bytes, "284417353"))
        check(isDecimal(developer->id), "a developer id that is not decimal");

    try {
        for (const CatalogueApp& app : DeveloperCatalogue::parsePlayAccount(bytes).apps)
            check(PlayPage::isPackage(app.storeID), "an account app that is no package");
    } catch (const ParseError&) {
    }

    if (auto developer = DeveloperCatalogue::playDeveloper(bytes))
        check(developer->list || developer->showcase, "a developer without any page");

    std::set<std::string> packages;
    for (const CatalogueApp& app : DeveloperCatalogue::parsePlayDeveloper(bytes)) {
        check(PlayPage::isPackage(app.storeID), "a developer page app that is no package");
        check(packages.insert(app.storeID).second, "a package listed twice");
        check(!app.name.empty(), "a developer page app without a name");
    }
    return 0;
}
