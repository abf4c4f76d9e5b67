// The small readers every tool shares: whole numbers, texts, countries, languages, the app a call is
// about and the market a new keyword is measured in.
#include <cmath>

#include "QuorvelCore/Base/Graphemes.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Base/VisibleText.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/MCP/MCPServer.h"
#include "QuorvelCore/Strings/MCP.h"
#include "QuorvelCore/Vocabulary/OnboardingCountries.h"

namespace quorvel {

namespace {

// Below 2^53 (about 9.007e15), so a double under this limit holds its whole number exactly and the
// conversion to int64_t cannot overflow.
constexpr double wholeLimit = 9e15;

bool lowerASCII(char c) {
    return c >= 'a' && c <= 'z';
}

bool letterASCII(char c) {
    return lowerASCII(c) || (c >= 'A' && c <= 'Z');
}

// ^[a-z]{2,3}(-[A-Za-z]{2,4})?$
bool languageCode(std::string_view code) {
    // Without a hyphen find gives npos, and substr(0, npos) is the whole code.
    const size_t hyphen = code.find('-');
    const std::string_view first = code.substr(0, hyphen);
    if (first.size() < 2 || first.size() > 3)
        return false;
    for (char c : first)
        if (!lowerASCII(c))
            return false;
    if (hyphen == std::string_view::npos)
        return true;
    const std::string_view second = code.substr(hyphen + 1);
    // Measures everything after the first hyphen: "zh-Hans" passes with 4 letters, "en-" fails
    // with 0, and "zh-Hans-CN" fails because "Hans-CN" has 7.
    if (second.size() < 2 || second.size() > 4)
        return false;
    for (char c : second)
        if (!letterASCII(c))
            return false;
    return true;
}

// The text of a string value trimmed of white space and line ends; nothing when absent, no string
// or blank.
std::optional<std::string> trimmedText(const JSON* value) {
    if (!value || !value->is_string())
        return std::nullopt;
    std::string text = trimmingWhitespace(value->get_ref<const std::string&>());
    if (text.empty())
        return std::nullopt;
    return text;
}

}  // namespace

// The pointer leads into the object itself, so it is valid only while that object lives unchanged.
// A null pointer means absent; a member whose value is JSON null still gives a pointer.
const JSON* MCPServer::member(const JSON& object, std::string_view name) {
    if (!object.is_object())
        return nullptr;
    const auto found = object.find(name);
    return found == object.end() ? nullptr : &*found;
}

// Accepts a whole number however it was written: 5 and 5.0 both give 5, while 5.5 and the string
// "5" give nothing.
std::optional<int64_t> MCPServer::integer(const JSON* value) {
    if (!value || !value->is_number())
        return std::nullopt;
    // Tested first because is_number_integer is also true for unsigned values, and one above the
    // int64_t range would come out wrong if read as signed.
    if (value->is_number_unsigned()) {
        const uint64_t number = value->get<uint64_t>();
        if (double(number) >= wholeLimit)
            return std::nullopt;
        return int64_t(number);
    }
    if (value->is_number_integer()) {
        const int64_t number = value->get<int64_t>();
        if (std::fabs(double(number)) >= wholeLimit)
            return std::nullopt;
        return number;
    }
    const double number = value->get<double>();
    // The range has to be checked before the conversion: casting a double that int64_t cannot hold
    // is undefined behaviour.
    if (!std::isfinite(number) || std::trunc(number) != number || std::fabs(number) >= wholeLimit)
        return std::nullopt;
    return int64_t(number);
}

// Separates absent from wrong: a missing, blank or non-string value gives nothing and the caller
// decides, while a text that is too long or not one line throws. Trimming comes first, so
// surrounding white space does not count towards the limit.
std::optional<std::string> MCPServer::words(const JSON& arguments, std::string_view name, int64_t limit) {
    std::optional<std::string> text = trimmedText(member(arguments, name));
    if (text && Graphemes::count(*text) > limit)
        throw ToolError(Strings::MCP::longerThan(name, limit));
    // Every free text a tool takes is one line of what is drawn, stored or searched as it was given.
    if (text && !VisibleText::isLine(*text))
        throw ToolError(Strings::MCP::notOneLine(name));
    return text;
}

// Nothing means no country was given, which track refuses and follow replaces by "us". A given one
// must be a market of this store: " US " becomes "us", while "usa" throws.
std::optional<std::string> MCPServer::country(const JSON* value, Store store) {
    const std::optional<std::string> text = trimmedText(value);
    if (!text)
        return std::nullopt;
    const std::string code = lowercased(*text);
    if (code.size() == 2 && lowerASCII(code[0]) && lowerASCII(code[1]) &&
        OnboardingCountries::market(code, store))
        return code;
    throw ToolError(Strings::MCP::notACountry(*text, isApple(store) ? "App Store" : "Google Play"));
}

// Letter case is not folded as it is for countries, so "EN" is refused where "en" passes.
std::optional<std::string> MCPServer::language(const JSON* value) {
    std::optional<std::string> code = trimmedText(value);
    if (code && !languageCode(*code))
        throw ToolError(Strings::MCP::badLanguage());
    return code;
}

// An app_id decides alone, and a store given with it must agree or the call is refused. Without an
// id the store decides, the App Store when none was named.
TrackedApp MCPServer::pick(const JSON& arguments) const {
    // Checked against the schema's stores already: a stored name, or empty when none was given.
    const JSON* named = member(arguments, "store");
    const std::string_view given = named && named->is_string()
                                       ? std::string_view(named->get_ref<const std::string&>())
                                       : std::string_view();
    const std::optional<int64_t> id = integer(member(arguments, "app_id"));
    const std::vector<TrackedApp> apps = db->apps();
    if (id) {
        for (const TrackedApp& app : apps) {
            // Both sides are optionals, and id is set here, so an app without an id never matches.
            if (app.id != id)
                continue;
            if (!given.empty() && storedValue(app.store) != given)
                throw ToolError(Strings::MCP::appOnOtherStore(*id, storedValue(app.store), given));
            return app;
        }
        throw ToolError(Strings::MCP::noApp(*id));
    }
    const Store store = parseStore(given).value_or(Store::appStore);
    // Two passes, so that the user's own app wins even when a competitor on the same store comes
    // earlier in the list.
    for (const TrackedApp& app : apps)
        if (app.isMine && app.store == store)
            return app;
    for (const TrackedApp& app : apps)
        if (app.store == store)
            return app;
    throw ToolError(Strings::MCP::noAppOn(storedValue(store)));
}

// A given language makes the market directly. Otherwise the first stored phrase for this store and
// country lends its whole market, so a new keyword joins the one already measured there. With no
// such phrase the country code also serves as the language argument: "us" gives Market::on(store,
// "us", "us").
Market MCPServer::market(Store store, std::string_view country,
                         const std::optional<std::string>& language) const {
    std::optional<Market> chosen;
    if (language) {
        chosen = Market::on(store, country, *language);
    } else {
        for (const Phrase& phrase : db->phrases())
            if (phrase.market.store == store && phrase.market.country == country) {
                chosen = phrase.market;
                break;
            }
        if (!chosen)
            chosen = Market::on(store, country, country);
    }
    // Applies to a borrowed market as well as to a new one, so callers never receive an Apple
    // market without a storefront.
    if (isApple(chosen->store) && !chosen->storefrontID)
        throw ToolError(Strings::MCP::noStorefront(country));
    return *chosen;
}

}  // namespace quorvel
