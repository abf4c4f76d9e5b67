/*
 * Works out the two lines of a store search row and whether each one was cut. row() picks the
 * listing's slots, faces and column width by store, fit() measures each text and shortens it if
 * needed, and Row::note() turns the two cut flags into a sentence. Cutting works on whole
 * graphemes, with each candidate measured together with its ellipsis.
 */
#include "QuorvelModels/Proposer/SearchPreview.h"

#include <vector>

#include "QuorvelCore/Base/Graphemes.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Strings/Plan.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelModels/Shared/InterWidth.h"

namespace quorvel::SearchPreview {

namespace {

double widthOf(const std::string& text, Face face) {
    return (face.bold ? InterWidth::boldFace : InterWidth::regularFace).width(text, face.size);
}

// Splits by grapheme, not by byte or code point, so an accented letter or a joined emoji is kept
// or dropped whole.
std::vector<std::string> characters(const std::string& text) {
    std::vector<std::string> out;
    const icu::UnicodeString unicodeText = icu::UnicodeString::fromUTF8(text);
    Graphemes::forEach(unicodeText, [&](int32_t start, int32_t end) {
        std::string piece;
        unicodeText.tempSubStringBetween(start, end).toUTF8String(piece);
        out.push_back(std::move(piece));
    });
    return out;
}

// Trims before adding the ellipsis, so a cut after "Photo " gives "Photo…" and not "Photo …".
std::string prefix(const std::vector<std::string>& all, size_t count) {
    std::string out;
    for (size_t i = 0; i < count; ++i)
        out += all[i];
    return std::string(trimmed(out, " \t")) + "\u2026";
}

}  // namespace

double textWidth(Store store) {
    return store == Store::googlePlay ? 282 : 198;
}

Fit fit(const std::string& text, Face face, double width) {
    const std::string whole(trimmed(text));
    if (widthOf(whole, face) <= width)
        return {whole, false};
    const std::vector<std::string> all = characters(whole);
    size_t low = 0;
    size_t high = all.size();
    // Binary search for the largest count that fits. Rounding mid up matters: with low 3 and high
    // 4 it tries 4, while rounding down would try 3 again and might never end. If no count fits,
    // low stays 0 and the result is the ellipsis alone, even where that is wider than the column.
    while (low < high) {
        const size_t mid = (low + high + 1) / 2;
        if (widthOf(prefix(all, mid), face) <= width)
            low = mid;
        else
            high = mid - 1;
    }
    return {prefix(all, low), true};
}

Row row(const ListingText& text) {
    const bool play = text.store == Store::googlePlay;
    const double width = textWidth(text.store);
    return {
        text.store, fit(text.text(play ? ListingSlot::title : ListingSlot::name), Face{16, true}, width),
        fit(text.text(play ? ListingSlot::shortDescription : ListingSlot::subtitle), Face{14, false}, width)};
}

std::string Row::note() const {
    const bool play = store == Store::googlePlay;
    const std::string firstName = play ? Strings::Plan::cutTitle() : Strings::Plan::cutName();
    const std::string secondName = play ? Strings::Plan::cutShortDescription() : Strings::Plan::cutSubtitle();
    if (first.cut && second.cut)
        return Strings::Plan::cut(Strings::list({firstName, secondName}));
    if (first.cut)
        return Strings::Plan::cut(firstName);
    if (second.cut)
        return Strings::Plan::cut(secondName);
    return Strings::Plan::fitsWhole(store);
}

}  // namespace quorvel::SearchPreview
