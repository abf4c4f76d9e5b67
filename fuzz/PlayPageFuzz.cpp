// The helpers every Google Play reader shares, on any page bytes: the text repair, the data blocks,
// the server-error page, package links and title matching.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "FuzzCheck.h"
#include "QuorvelCore/Base/AnswerJSON.h"
#include "QuorvelCore/Base/ParseError.h"
#include "QuorvelCore/GooglePlay/PlayPage.h"

using namespace quorvel;
using Fuzz::check;

namespace {

bool isASCII(std::string_view text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

void readBlock(std::string_view key, std::string_view page) {
    try {
        const AnswerJSON::Value block = PlayPage::dataBlock(key, page);
        if (std::optional<std::string> package = PlayPage::firstDetailsPackage(&block))
            check(PlayPage::isPackage(*package), "a linked package that is no package");
    } catch (const ParseError& error) {
        // The block's server error is the one the page's error text names.
        if (const auto* server = error.get<ParseError::ServerError>())
            check(PlayPage::serverError(page) == server->code, "a server error the page does not name");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view body = Fuzz::bytes(data, size);

    const std::string page = PlayPage::text(body);
    check(PlayPage::text(page) == page, "repaired text is not valid UTF-8");
    if (isASCII(body))
        check(page == body, "ASCII text changed by the repair");

    if (const std::optional<int64_t> status = PlayPage::serverError(page))
        check(*status >= 500 && *status <= 599, "a server error outside 5xx");

    readBlock("ds:4", page);
    readBlock("ds:5", page);
    check(PlayPage::firstDetailsPackage(nullptr) == std::nullopt, "a package linked by an absent value");

    (void)PlayPage::isPackage(body);
    if (const std::optional<std::string> term = PlayPage::searchedTerm(page))
        check(PlayPage::titleMatches(*term, *term), "a term that does not match itself as a title");
    // The first line as a title and the rest as the term, so the fuzzer varies both.
    const size_t line = body.find('\n');
    if (line != std::string_view::npos)
        (void)PlayPage::titleMatches(body.substr(0, line), body.substr(line + 1));
    return 0;
}
