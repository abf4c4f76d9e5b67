/*
 * Turns listing content into SHA-256 hex digests that ignore some differences of form. `text`
 * reduces a description to composed pieces with one space between them, and `screenshots` reduces
 * each address through `identity` and joins the results; both then hash the reduced string.
 * Changing a reduction step changes the digests, so those made before and after it no longer
 * compare.
 */
#include "QuorvelCore/Listings/ListingHash.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <memory>

#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Base/Graphemes.h"
#include "QuorvelCore/Base/ICUError.h"
#include "QuorvelCore/Base/SHA256.h"

namespace quorvel::ListingHash {

namespace {

constexpr std::string_view thumbMarker = "/image/thumb/";

icu::UnicodeString composed(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    ICUError::check(status, ICUError::Kind::unavailable, "NFC normaliser");
    icu::UnicodeString result = nfc->normalize(
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size()))),
        status);
    ICUError::check(status, ICUError::Kind::failed, "NFC normalisation");
    return result;
}

}  // namespace

std::string sha256(std::string_view text) {
    return SHA256::hex(text);
}

std::string text(std::string_view description) {
    icu::UnicodeString source = composed(description);

    // A grapheme whose first scalar is white space separates pieces, whatever marks follow it.
    icu::UnicodeString joined;
    bool pieceOpen = false;  // the last grapheme appended belongs to a piece that is still open
    bool pieceWritten = false;
    Graphemes::forEach(source, [&](int32_t start, int32_t end) {
        if (u_isUWhiteSpace(source.char32At(start))) {
            pieceOpen = false;
            return;
        }
        // The space is written only once another piece starts, so white space at either end leaves
        // nothing: " a  b " becomes "a b".
        if (!pieceOpen && pieceWritten)
            joined.append(u' ');
        joined.append(source, start, end - start);
        pieceOpen = true;
        pieceWritten = true;
    });

    std::string utf8;
    joined.toUTF8String(utf8);
    return sha256(utf8);
}

std::string screenshots(const std::vector<std::string>& addresses) {
    std::string joined;
    for (size_t i = 0; i < addresses.size(); ++i) {
        // The separator keeps "ab", "c" apart from "a", "bc". The order of the addresses counts
        // too.
        if (i > 0)
            joined += '\n';
        joined += identity(addresses[i]);
    }
    return sha256(joined);
}

std::string identity(std::string_view address) {
    if (size_t marker = address.find(thumbMarker); marker != std::string_view::npos) {
        std::string_view rest = address.substr(marker + thumbMarker.size());
        // Only the last segment goes: "x/image/thumb/a/b.png/300x600.jpg" gives "a/b.png", so two
        // sizes of one image agree.
        size_t lastSlash = rest.rfind('/');
        return std::string(lastSlash == std::string_view::npos ? rest : rest.substr(0, lastSlash));
    }
    // Leading equals signs are skipped before the cut: "abc=w240" and "=abc=w240" both give "abc".
    size_t first = address.find_first_not_of('=');
    if (first == std::string_view::npos)
        return std::string(address);
    size_t end = address.find('=', first);
    return std::string(
        address.substr(first, end == std::string_view::npos ? std::string_view::npos : end - first));
}

}  // namespace quorvel::ListingHash
