/*
 * Splits texts into comparable words and works out which of a listing's first two lines carry the
 * words of a keyword. Both the keyword and the lines are lower-cased and composed, so that they
 * compare byte by byte. Placing a keyword goes through a small per-thread store of sheets already
 * read, where each line is split or folded only when a word first needs it. The character count of
 * a line uses the same lent grapheme iterator as the splitting.
 */
#include "QuorvelCore/Listings/Fiche.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "QuorvelCore/Base/Graphemes.h"
#include "QuorvelCore/Base/ICUText.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Listings/SpacelessScript.h"
#include "QuorvelCore/Strings/Listing.h"

namespace quorvel {

// Steps from one cluster boundary to the next and counts the steps, so a letter followed by a
// combining accent is one character; an empty text gives 0.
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

// Walks the text by grapheme cluster and cuts a piece wherever a cluster is not a letter or
// number: "PDF-Scan 2" gives "pdf", "scan", "2". Runs of separators give no empty pieces, and
// repeated words are kept.
std::vector<std::string> words(std::string_view text) {
    const icu::UnicodeString u = unicode(lowercased(text));
    const Graphemes::Lent iterator;
    iterator->setText(u);
    std::vector<std::string> pieces;
    // The UTF-16 offset where the current piece began, or -1 between pieces.
    int32_t pieceStart = -1;
    int32_t start = iterator->first();
    for (int32_t end = iterator->next(); end != icu::BreakIterator::DONE;
         start = end, end = iterator->next()) {
        // The first code point decides for its whole cluster, so an accent written as a separate
        // mark stays with its letter instead of cutting the word.
        const UChar32 c = u.char32At(start);
        const bool wordCharacter = u_isalpha(c) || u_hasBinaryProperty(c, UCHAR_ALPHABETIC) ||
                                   u_getNumericValue(c) != U_NO_NUMERIC_VALUE;
        if (wordCharacter) {
            if (pieceStart < 0)
                pieceStart = start;
        } else if (pieceStart >= 0) {
            // Composed only after the cut, so that both spellings of an accented letter give equal
            // bytes.
            pieces.push_back(composed(utf8(u.tempSubStringBetween(pieceStart, start))));
            pieceStart = -1;
        }
    }
    // A text that ends in a word has no separator after it to close the last piece.
    if (pieceStart >= 0)
        pieces.push_back(composed(utf8(u.tempSubStringBetween(pieceStart, u.length()))));
    return pieces;
}

namespace {

// A text as contains() reads it: its words, and its lower-cased composed form for a word of a script
// without spaces, each made at its first use and kept for the next word looked for.
class ReadText {
  public:
    // Keeps a view, not a copy: the text must outlive this object.
    explicit ReadText(std::string_view text) : text_(text) {}

    // The word must already be lower-cased, as words() returns it: only the text is lower-cased
    // here. The mutable caches are filled inside a const method without a lock, so an object
    // belongs to one thread.
    bool carries(std::string_view word) const {
        const std::string wanted = composed(word);
        // Without spaces, splitting cannot set such a word apart from its neighbours, so it is
        // looked for anywhere in the text. Any other word must match whole: "art" is not found in
        // "smart".
        if (inSpacelessScript(word)) {
            if (!folded_)
                folded_ = composed(lowercased(text_));
            return folded_->find(wanted) != std::string::npos;
        }
        if (!words_)
            words_ = words(text_);
        return std::find(words_->begin(), words_->end(), wanted) != words_->end();
    }

  private:
    std::string_view text_;
    mutable std::optional<std::vector<std::string>> words_;
    mutable std::optional<std::string> folded_;
};

// The first two lines of a sheet, read as contains() reads them. Never moved: its readers view its
// own texts.
struct Sheet {
    // All texts are stored before the first reader is made. A later push_back could move the
    // strings and leave the readers viewing freed memory.
    explicit Sheet(const std::vector<FicheLine>& lines) {
        for (size_t i = 0; i < lines.size() && i < 2; ++i)
            texts.push_back(lines[i].text);
        for (const std::string& text : texts)
            read.emplace_back(text);
    }
    // A copy's readers would still view the texts of the sheet it came from.
    Sheet(const Sheet&) = delete;
    Sheet& operator=(const Sheet&) = delete;

    // Compares only the texts that are read: labels, limits and lines after the second do not make
    // another sheet.
    bool isOf(const std::vector<FicheLine>& lines) const {
        if (texts.size() != std::min<size_t>(lines.size(), 2))
            return false;
        for (size_t i = 0; i < texts.size(); ++i)
            if (texts[i] != lines[i].text)
                return false;
        return true;
    }

    std::vector<std::string> texts;
    std::vector<ReadText> read;
};

// The latest sheets placed in on this thread: a market's or a country's keywords are placed one after
// another in the same lines, which are then split once, not once a keyword.
const Sheet& sheetOf(const std::vector<FicheLine>& lines) {
    // The slots are refilled in turn: a fifth distinct sheet replaces the first, however recently
    // that one was used. The reference returned holds until its slot is refilled, so use it at
    // once and do not store it.
    constexpr size_t kept = 4;
    thread_local std::array<std::unique_ptr<Sheet>, kept> latest;
    thread_local size_t next = 0;
    for (const std::unique_ptr<Sheet>& sheet : latest)
        if (sheet && sheet->isOf(lines))
            return *sheet;
    std::unique_ptr<Sheet>& slot = latest[next];
    next = (next + 1) % kept;
    slot = std::make_unique<Sheet>(lines);
    return *slot;
}

}  // namespace

// Reads the text afresh on each call; the kept sheets serve place() only.
bool contains(std::string_view text, std::string_view word) {
    return ReadText(text).carries(word);
}

// Tries the narrowest answer first: the whole keyword in the first line, then in the second, then
// spread over both. For "photo editor free" with the lines "Photo Lab" and "Easy editor", neither
// line has all, two of three words are found, and the result is partly with "free" missing.
FichePlace place(std::string_view keyword, const std::vector<FicheLine>& lines) {
    if (lines.empty())
        return FichePlace::of(FichePlace::Kind::absent);
    const std::vector<std::string> all = words(keyword);
    if (all.empty())
        return FichePlace::of(FichePlace::Kind::absent);
    // The empty check above guarantees that read[0] exists.
    const Sheet& sheet = sheetOf(lines);
    const ReadText& first = sheet.read[0];
    const ReadText* second = sheet.read.size() >= 2 ? &sheet.read[1] : nullptr;
    auto carriedBy = [&](const ReadText& line) {
        return std::all_of(all.begin(), all.end(),
                           [&](const std::string& word) { return line.carries(word); });
    };
    if (carriedBy(first))
        return FichePlace::of(FichePlace::Kind::name);
    if (second && carriedBy(*second))
        return FichePlace::of(FichePlace::Kind::second);
    // Kept by position, so the missing words come out in keyword order.
    std::vector<bool> found(all.size(), false);
    size_t foundCount = 0;
    for (size_t i = 0; i < all.size(); ++i)
        if (first.carries(all[i]) || (second && second->carries(all[i]))) {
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

// A field the snapshot lacks adds no line, so without a name the second field moves up to be the
// first line, which place() then reports as the name.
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
