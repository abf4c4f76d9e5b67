/*
 * Puts a count before its noun in the current language; keywords() and countries() write plain
 * digits, so 1200 gives "1200 keywords", while reviews() groups them or takes a ready figure.
 */
#include "QuorvelCore/Strings/Count.h"

#include <fmt/format.h>

#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Count {

std::string keywords(int64_t n) {
    if (n == 1)
        return pick("1 keyword", "1 mot");
    std::string digits = fmt::format("{}", n);
    return pick(digits + " keywords", digits + " mots");
}

std::string countries(int64_t n) {
    if (n == 1)
        return pick("1 country", "1 pays");
    std::string digits = fmt::format("{}", n);
    return pick(digits + " countries", digits + " pays");
}

std::string reviews(int64_t n, const std::optional<std::string>& shown) {
    std::string figure = shown ? *shown : grouped(n);
    // "avis" is the same in singular and plural, so `n` picks the noun's form in English alone.
    if (french())
        return figure + " avis";
    return figure + (n == 1 ? " review" : " reviews");
}

}  // namespace quorvel::Strings::Count
