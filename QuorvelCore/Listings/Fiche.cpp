#include "QuorvelCore/Listings/Fiche.h"

#include <algorithm>

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "QuorvelCore/Base/Graphemes.h"
#include "QuorvelCore/Base/ICUText.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Strings/Listing.h"

namespace quorvel {

namespace {

bool spaceless(UChar32 c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF66 && c <= 0xFF9F);
}

}  // namespace

bool Fiche::inSpacelessScript(std::string_view word) {
    const icu::UnicodeString u = unicode(word);
    for (int32_t i = 0; i < u.length(); i = u.moveIndex32(i, 1))
        if (spaceless(u.char32At(i)))
            return true;
    return false;
}

int64_t FicheLine::count() const {
    const icu::UnicodeString u = unicode(text);
    const Graphemes::Lent iterator;
    iterator->setText(u);
    int64_t n = 0;
    for (int32_t end = iterator->next(); end != icu::BreakIterator::DONE; end = iterator->next())
        ++n;
    return n;
}

namespace Fiche {

std::vector<std::string> words(std::string_view text) {
    const icu::UnicodeString u = unicode(lowercased(text));
    const Graphemes::Lent iterator;
    iterator->setText(u);
    std::vector<std::string> pieces;
    int32_t pieceStart = -1;
    int32_t start = iterator->first();
    for (int32_t end = iterator->next(); end != icu::BreakIterator::DONE;
         start = end, end = iterator->next()) {
        const UChar32 c = u.char32At(start);
        const bool wordCharacter = u_isalpha(c) || u_hasBinaryProperty(c, UCHAR_ALPHABETIC) ||
                                   u_getNumericValue(c) != U_NO_NUMERIC_VALUE;
        if (wordCharacter) {
            if (pieceStart < 0)
                pieceStart = start;
        } else if (pieceStart >= 0) {
            pieces.push_back(composed(utf8(u.tempSubStringBetween(pieceStart, start))));
            pieceStart = -1;
        }
    }
    if (pieceStart >= 0)
        pieces.push_back(composed(utf8(u.tempSubStringBetween(pieceStart, u.length()))));
    return pieces;
}

bool contains(std::string_view text, std::string_view word) {
    const std::string wanted = composed(word);
    if (inSpacelessScript(word))
        return composed(lowercased(text)).find(wanted) != std::string::npos;
    for (const std::string& piece : words(text))
        if (piece == wanted)
            return true;
    return false;
}

// A line as contains() reads it, split once for all the words looked for in it.
struct Placer::Line {
    std::vector<std::string> words;
    std::string folded;  // lower-cased and composed, for a word of a script without spaces

    explicit Line(std::string_view text) : words(Fiche::words(text)), folded(composed(lowercased(text))) {}

    bool contains(std::string_view word) const {
        const std::string wanted = composed(word);
        if (Fiche::inSpacelessScript(word))
            return folded.find(wanted) != std::string::npos;
        return std::find(words.begin(), words.end(), wanted) != words.end();
    }
};

Placer::Placer(const std::vector<FicheLine>& lines) {
    for (size_t i = 0; i < lines.size() && i < 2; ++i)
        lines_.emplace_back(lines[i].text);
}

Placer::~Placer() = default;
Placer::Placer(Placer&&) noexcept = default;
Placer& Placer::operator=(Placer&&) noexcept = default;

FichePlace Placer::place(std::string_view keyword) const {
    const std::vector<std::string> all = words(keyword);
    if (all.empty() || lines_.empty())
        return FichePlace::of(FichePlace::Kind::absent);
    const Line& first = lines_[0];
    const Line* second = lines_.size() >= 2 ? &lines_[1] : nullptr;
    auto carriedBy = [&](const Line& line) {
        return std::all_of(all.begin(), all.end(),
                           [&](const std::string& word) { return line.contains(word); });
    };
    if (carriedBy(first))
        return FichePlace::of(FichePlace::Kind::name);
    if (second && carriedBy(*second))
        return FichePlace::of(FichePlace::Kind::second);
    std::vector<bool> found(all.size(), false);
    size_t foundCount = 0;
    for (size_t i = 0; i < all.size(); ++i)
        if (first.contains(all[i]) || (second && second->contains(all[i]))) {
            found[i] = true;
            ++foundCount;
        }
    if (foundCount == all.size())
        return FichePlace::of(FichePlace::Kind::both);
    if (foundCount == 0)
        return FichePlace::of(FichePlace::Kind::absent);
    std::vector<std::string> missing;
    for (size_t i = 0; i < all.size(); ++i)
        if (!found[i])
            missing.push_back(all[i]);
    return FichePlace::partly(std::move(missing));
}

FichePlace place(std::string_view keyword, const std::vector<FicheLine>& lines) {
    if (lines.empty())
        return FichePlace::of(FichePlace::Kind::absent);
    return Placer(lines).place(keyword);
}

std::vector<FicheLine> lines(const ListingSnapshot& snapshot, Store store) {
    std::vector<FicheLine> result;
    if (auto name = snapshot.fields.find(ListingField::name); name != snapshot.fields.end())
        result.push_back(FicheLine{Strings::Listing::name(), name->second, 30});
    if (store == Store::googlePlay) {
        if (auto second = snapshot.fields.find(ListingField::shortDescription);
            second != snapshot.fields.end())
            result.push_back(FicheLine{Strings::Listing::shortDescription(), second->second, 80});
    } else if (auto second = snapshot.fields.find(ListingField::subtitle); second != snapshot.fields.end()) {
        result.push_back(FicheLine{Strings::Listing::subtitle(), second->second, 30});
    }
    return result;
}

}  // namespace Fiche

}  // namespace quorvel
