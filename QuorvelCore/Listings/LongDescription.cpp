/*
 * Reads an app's Google Play description and records in its facts pack how long it is and how
 * often each of the pack's words occurs there. `read` picks the request language, fetches the page
 * and passes the description to `apply`, which calls `count` for each word. A pack for another
 * store is left alone.
 */
#include "QuorvelCore/Listings/LongDescription.h"

#include <unicode/uchar.h>

#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Base/Graphemes.h"
#include "QuorvelCore/Base/ICUText.h"
#include "QuorvelCore/Base/OrElse.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/GooglePlay/PlayDetails.h"
#include "QuorvelCore/Listings/Fiche.h"
#include "QuorvelCore/Records/Listings/FactsPack.h"
#include "QuorvelCore/Web/Fetcher.h"

namespace quorvel::LongDescription {

namespace {

// One character inside a range, ends included, is enough, so a word that mixes Latin letters with
// such characters is also counted by plain search.
bool inUnspacedScript(std::string_view word) {
    static constexpr std::pair<UChar32, UChar32> ranges[] = {
        {0x1100, 0x11FF}, {0x3040, 0x30FF}, {0x3400, 0x4DBF}, {0x4E00, 0x9FFF},
        {0xAC00, 0xD7AF}, {0xF900, 0xFAFF}, {0xFF66, 0xFF9F},
    };
    for (UChar32 c : codePoints(word)) {
        for (const auto& [low, high] : ranges) {
            if (c >= low && c <= high)
                return true;
        }
    }
    return false;
}

// Folded, without its white space (a character whose first scalar is White_Space).
std::string squeezed(std::string_view text) {
    const icu::UnicodeString folded = unicode(quorvel::folded(text));
    icu::UnicodeString kept;
    Graphemes::forEach(folded, [&](int32_t start, int32_t end) {
        if (!u_isUWhiteSpace(folded.char32At(start)))
            kept.append(folded, start, end - start);
    });
    return utf8(kept);
}

std::string playLanguage(const FactsPack& pack, const TrackedApp& app, const QuorvelDatabase& db) {
    // Only the language of the request depends on the trackings: any failure to read them falls back
    // to the pack's.
    return orElse(
        "Long description: the trackings",
        [&] {
            // The first tracking of this app on Google Play in the pack's country decides the
            // language; with none, the pack's locale is used.
            for (const TrackingRow& row : db.trackings()) {
                const Market& market = row.phrase.market;
                if (row.app.id == app.id && market.store == Store::googlePlay &&
                    market.country == pack.country)
                    return market.playLanguage();
            }
            return pack.locale;
        },
        [&](const std::exception_ptr&) { return pack.locale; });
}

std::optional<std::string> description(const FactsPack& pack, const TrackedApp& app,
                                       const QuorvelDatabase& db, const Fetcher& fetcher) {
    const HTTPRequest request = PlayDetails::request(app.storeID, playLanguage(pack, app, db), pack.country);
    // No circuit key is passed here, unlike the listing reads, which pass the host's "/listing"
    // key.
    const FetchOutcome outcome = fetcher.fetch(request, std::nullopt, Fetcher::Patience::background);
    if (outcome.kind != FetchOutcome::Kind::ok)
        return std::nullopt;
    return PlayDetails::description(outcome.response.body);
}

}  // namespace

void read(FactsPack& pack, const TrackedApp& app, const QuorvelDatabase& db, const Fetcher& fetcher) {
    if (pack.store != Store::googlePlay)
        return;
    // Whatever fails, a page without a readable description included, leaves the pack as it was: the
    // description then counts as not read.
    orElse(
        "Long description",
        [&] {
            if (const std::optional<std::string> text = description(pack, app, db, fetcher))
                LongDescription::apply(*text, pack);
        },
        [](const std::exception_ptr&) {});
}

void apply(std::string_view description, FactsPack& pack) {
    // Everything is counted before the pack changes, so that a failure leaves it whole.
    const int64_t length = Graphemes::count(description);
    // `counts[i]` belongs to `pack.words[i]`, so the words must keep their order until the last
    // loop has stored them.
    std::vector<int64_t> counts;
    counts.reserve(pack.words.size());
    for (const FactWord& word : pack.words)
        counts.push_back(count(word.text, description));
    pack.descriptionLength = length;
    for (size_t i = 0; i < counts.size(); ++i)
        pack.words[i].inDescription = counts[i];
}

int64_t count(std::string_view word, std::string_view text) {
    const std::vector<std::string> wanted = Fiche::words(folded(word));
    // An empty sequence would match at every position below, so a word that yields nothing counts
    // 0.
    if (wanted.empty())
        return 0;
    if (inUnspacedScript(word)) {
        const std::string needle = squeezed(word);
        const std::string haystack = squeezed(text);
        // An empty needle would be found at the same place forever, as the search moves on by the
        // needle's size.
        if (needle.empty())
            return 0;
        int64_t found = 0;
        // Matches do not overlap: "ああ" is found once in "あああ". White space is gone from both
        // sides, so a word broken over two lines is still found.
        for (size_t at = haystack.find(needle); at != std::string::npos;
             at = haystack.find(needle, at + needle.size()))
            ++found;
        return found;
    }
    const std::vector<std::string> words = Fiche::words(folded(text));
    if (words.size() < wanted.size())
        return 0;
    int64_t found = 0;
    // Slides a window one word at a time, so matches may overlap here: "go go" counts 2 in "go go
    // go". With 2 wanted words and 5 in the text, `i` runs from 0 to 3. Whole words must be equal,
    // so "map" does not match "maps".
    for (size_t i = 0; i + wanted.size() <= words.size(); ++i) {
        if (std::equal(wanted.begin(), wanted.end(), words.begin() + static_cast<std::ptrdiff_t>(i)))
            ++found;
    }
    return found;
}

}  // namespace quorvel::LongDescription
