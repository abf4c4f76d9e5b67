#include "QuorvelCore/Base/ListingHash.h"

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

// The White_Space characters of ASCII: tab, line feed, line tabulation, form feed, carriage return, space.
bool isASCIIWhiteSpace(unsigned char byte) {
    return byte == ' ' || (byte >= '\t' && byte <= '\r');
}

// Appends the pieces of `text` to `joined` (UTF-8), each after one U+0020 once a piece is written.
// `characters` is the splitter, made on first use and kept for the next stretch of the same text.
void appendPieces(std::string_view text, std::string& joined, bool& written,
                  std::unique_ptr<icu::BreakIterator>& characters) {
    icu::UnicodeString source = composed(text);
    if (!characters)
        characters = Graphemes::splitter();
    characters->setText(source);

    // A grapheme whose first scalar is white space separates pieces, whatever marks follow it.
    icu::UnicodeString pieces;
    bool pieceOpen = false;  // the last grapheme appended belongs to a piece that is still open
    bool pieceWritten = written;
    for (int32_t start = characters->first(), end = characters->next(); end != icu::BreakIterator::DONE;
         start = end, end = characters->next()) {
        if (u_isUWhiteSpace(source.char32At(start))) {
            pieceOpen = false;
            continue;
        }
        if (!pieceOpen && pieceWritten)
            pieces.append(u' ');
        pieces.append(source, start, end - start);
        pieceOpen = true;
        pieceWritten = true;
    }
    pieces.toUTF8String(joined);
    written = pieceWritten;
}

}  // namespace

std::string sha256(std::string_view text) {
    return SHA256::hex(text);
}

std::string textByCharacters(std::string_view description) {
    std::string joined;
    bool written = false;
    std::unique_ptr<icu::BreakIterator> characters;
    appendPieces(description, joined, written, characters);
    return sha256(joined);
}

std::string text(std::string_view description) {
    // Plain ASCII needs neither composing nor splitting into characters: it is NFC already and each of
    // its bytes is one character (CR LF is one too, but white space either way). So the text is cut at
    // each ASCII white space byte whose neighbours are ASCII, where no character can straddle the cut
    // (none of them extends, prefixes or composes with another), and only the stretches holding other
    // bytes take the walk over characters.
    std::string joined;
    joined.reserve(description.size());
    bool written = false;
    std::unique_ptr<icu::BreakIterator> characters;
    const char* const bytes = description.data();
    const size_t size = description.size();
    size_t start = 0;   // of the stretch since the last cut
    bool plain = true;  // that stretch is all ASCII
    auto finish = [&](size_t end) {
        if (end == start)
            return;
        if (!plain) {
            appendPieces(description.substr(start, end - start), joined, written, characters);
            return;
        }
        // An all-ASCII stretch holds no white space: its every white space byte would have been a cut.
        if (written)
            joined += ' ';
        joined.append(bytes + start, end - start);
        written = true;
    };
    for (size_t i = 0; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte >= 0x80) {
            plain = false;
            continue;
        }
        if (!isASCIIWhiteSpace(byte))
            continue;
        const bool asciiBefore = i == 0 || static_cast<unsigned char>(bytes[i - 1]) < 0x80;
        const bool asciiAfter = i + 1 == size || static_cast<unsigned char>(bytes[i + 1]) < 0x80;
        if (!asciiBefore || !asciiAfter)
            continue;
        finish(i);
        start = i + 1;
        plain = true;
    }
    finish(size);
    return sha256(joined);
}

std::string screenshots(const std::vector<std::string>& addresses) {
    std::string joined;
    for (size_t i = 0; i < addresses.size(); ++i) {
        if (i > 0)
            joined += '\n';
        joined += identity(addresses[i]);
    }
    return sha256(joined);
}

std::string identity(std::string_view address) {
    if (size_t marker = address.find(thumbMarker); marker != std::string_view::npos) {
        std::string_view rest = address.substr(marker + thumbMarker.size());
        size_t lastSlash = rest.rfind('/');
        return std::string(lastSlash == std::string_view::npos ? rest : rest.substr(0, lastSlash));
    }
    size_t first = address.find_first_not_of('=');
    if (first == std::string_view::npos)
        return std::string(address);
    size_t end = address.find('=', first);
    return std::string(
        address.substr(first, end == std::string_view::npos ? std::string_view::npos : end - first));
}

}  // namespace quorvel::ListingHash
