/*
 * Builds a sample alert e-mail from an intruder, an app, a country and their ranks. Names are
 * folded to single spaces, shortened and put in quotation marks before they enter the texts, so
 * the subject and the first paragraph show them alike.
 */
#include "QuorvelCore/Alerts/AlertEmailPreview.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "QuorvelCore/Base/Graphemes.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Strings/AlertEmail.h"
#include "QuorvelCore/Vocabulary/MakerAddresses.h"

namespace quorvel {

namespace {

// White space runs become one space; none at the ends.
std::string singleSpaced(std::string_view text) {
    const icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(text);
    icu::UnicodeString joined;
    bool pendingSpace = false;
    // Steps by code point, one or two UTF-16 units, so a surrogate pair is not split. A space is
    // only noted and then written before the next visible character, which drops it at both ends:
    // "  a   b " becomes "a b".
    for (int32_t i = 0; i < unicode.length();) {
        const UChar32 c = unicode.char32At(i);
        i += U16_LENGTH(c);
        if (u_isUWhiteSpace(c)) {
            pendingSpace = !joined.isEmpty();
            continue;
        }
        if (pendingSpace)
            joined.append(UChar32(' '));
        pendingSpace = false;
        joined.append(c);
    }
    std::string out;
    joined.toUTF8String(out);
    return out;
}

std::string quoted(std::string_view name) {
    return "\u201C" + AlertEmailPreview::shortened(name) + "\u201D";
}

}  // namespace

std::string AlertEmailPreview::sender() {
    return "Keldra <" + std::string(MakerAddresses::alertSender) + ">";
}

// Length is counted in user-perceived characters after folding. A name of 51 keeps its first 49
// plus the ellipsis, 50 in all; a space left at the cut is trimmed, which gives 49.
std::string AlertEmailPreview::shortened(std::string_view name) {
    const std::string spaced = singleSpaced(name);
    if (Graphemes::count(spaced) <= 50)
        return spaced;
    const icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(spaced);
    int32_t cut = 0;
    int64_t characters = 0;
    Graphemes::forEach(unicode, [&](int32_t, int32_t end) {
        if (characters == 49)
            return false;
        ++characters;
        cut = end;
        return true;
    });
    std::string head;
    unicode.tempSubString(0, cut).toUTF8String(head);
    return trimmingWhitespace(head) + "\u2026";
}

AlertEmailPreview AlertEmailPreview::nameIntruder(std::string_view intruder, std::string_view app,
                                                  std::string_view country, int64_t intruderRank,
                                                  std::optional<int64_t> appRank) {
    namespace Texts = Strings::AlertEmail::Sample;
    const std::string code = uppercased(country);
    // This sentence is joined directly to the intruder's, so any space between the two has to come
    // from the texts.
    const std::string rank = appRank ? Texts::appRank(*appRank) : Texts::appNotListed();
    return AlertEmailPreview{sender(),
                             Texts::subject(quoted(intruder), quoted(app), code),
                             {Texts::shownFor(quoted(intruder), quoted(app), code),
                              Texts::intruderRank(intruderRank) + rank, Texts::openKeldra()},
                             Texts::footer(),
                             Texts::stop()};
}

}  // namespace quorvel
