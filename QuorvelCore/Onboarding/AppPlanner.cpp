/*
 * Checks an app plan, stores it, and splits typed keywords into phrases. create runs refusal first
 * and throws what it returns, so the write begins only with a plan that passed. The app, its mark,
 * its trackings and its brief then go through the one connection of a single db.write. phrases
 * works on text alone and touches neither a request nor the database.
 */
#include "QuorvelCore/Onboarding/AppPlanner.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <set>

#include "QuorvelCore/Base/Graphemes.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Base/VisibleText.h"
#include "QuorvelCore/Database/AppBriefs.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/StorageError.h"
#include "QuorvelCore/Database/UnreleasedApps.h"
#include "QuorvelCore/Onboarding/AppAdder.h"
#include "QuorvelCore/Onboarding/OnboardingSetup.h"
#include "QuorvelCore/Records/Onboarding/AppBrief.h"
#include "QuorvelCore/Strings/Notes.h"
#include "QuorvelCore/Strings/Notice.h"
#include "QuorvelCore/Strings/Plan.h"
#include "QuorvelCore/Vocabulary/OnboardingCountries.h"

namespace quorvel::AppPlanner {

namespace {

// The views point at string literals, so they stay valid after the call. The return after the
// switch covers a value that is none of the enumerators.
std::string_view kindName(Refusal::Kind kind) {
    switch (kind) {
        case Refusal::Kind::briefTooLong:
            return "briefTooLong";
        case Refusal::Kind::unknownCountry:
            return "unknownCountry";
        case Refusal::Kind::nameNeeded:
            return "nameNeeded";
        case Refusal::Kind::briefNeeded:
            return "briefNeeded";
        case Refusal::Kind::noCountry:
            return "noCountry";
        case Refusal::Kind::hiddenCharacter:
            return "hiddenCharacter";
    }
    return "refusal";
}

// In phrases a carriage return and line feed count as two breaks; the second ends an empty phrase,
// which is dropped.
bool isLineBreak(UChar32 c) {
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

}  // namespace

Refusal::Refusal(Kind kind, int64_t length, std::string country)
    : Error(std::string(kindName(kind))), kind_(kind), length_(length), country_(std::move(country)) {}

// length_ and country_ carry meaning only for their own kinds. The country is kept as requested
// and upper-cased only for display.
std::string Refusal::message() const {
    switch (kind_) {
        case Kind::briefTooLong:
            return Strings::Plan::briefTooLong(length_, AppBrief::limit);
        case Kind::unknownCountry:
            return Strings::Plan::unknownCountry(uppercased(country_));
        case Kind::nameNeeded:
            return Strings::Plan::nameNeeded();
        case Kind::briefNeeded:
            return Strings::Plan::briefNeeded();
        case Kind::noCountry:
            return Strings::Plan::noCountry();
        case Kind::hiddenCharacter:
            return Strings::Notice::addFailed(Strings::Notes::hiddenCharacter());
    }
    return Strings::Plan::nameNeeded();
}

// Returns at the first failed check, so a plan with several problems reports one: name, brief,
// length, visible characters, empty country list, then the first unknown country.
std::optional<Refusal> refusal(const AppPlanRequest& request) {
    if (trimmingWhitespace(request.name).empty())
        return Refusal::nameNeeded();
    // Emptiness and length are judged on the trimmed brief, so surrounding white space never
    // counts against the limit.
    const std::string brief = trimmingWhitespace(request.brief);
    if (brief.empty())
        return Refusal::briefNeeded();
    // A brief of exactly the limit passes; one grapheme more is refused.
    if (const int64_t length = Graphemes::count(brief); length > AppBrief::limit)
        return Refusal::briefTooLong(length);
    // What is stored is shown and exported as it was typed: nothing in it may hide or reorder it, as
    // typed or as it is kept (trimmed).
    const bool phrasesShown =
        std::all_of(request.phrases.begin(), request.phrases.end(), [](const std::string& phrase) {
            // A blank phrase passes here instead of refusing the plan.
            return VisibleText::isBlank(phrase) ||
                   (VisibleText::isLine(phrase) && VisibleText::isLine(trimmingWhitespace(phrase)));
        });
    const bool nameShown =
        VisibleText::isLine(request.name) && VisibleText::isLine(trimmingWhitespace(request.name));
    const bool briefShown =
        VisibleText::isLines(request.brief) && VisibleText::isLines(AppBriefs::kept(brief));
    if (!nameShown || !briefShown || !phrasesShown)
        return Refusal::hiddenCharacter();
    if (request.countries.empty())
        return Refusal::noCountry();
    // The market is looked up for the request's store; the first country without one is reported
    // as it was given.
    for (const std::string& country : request.countries)
        if (!OnboardingCountries::market(country, request.store))
            return Refusal::unknownCountry(country);
    return std::nullopt;
}

TrackedApp create(const AppPlanRequest& request, const QuorvelDatabase& db, Day today, Instant now) {
    if (std::optional<Refusal> refused = refusal(request))
        throw *refused;
    // Copied in the request's order, after refusal has looked up the codes as given.
    std::vector<std::string> countries;
    for (const std::string& country : request.countries)
        countries.push_back(lowercased(country));
    return db.write([&](SQLiteConnection& connection) {
        // The returned row carries the database id that the steps below need, so this comes first.
        const TrackedApp stored = QuorvelDatabase::upsert(
            connection, TrackedApp{std::nullopt, request.store, AppAdder::draftID(),
                                   trimmingWhitespace(request.name), true, std::nullopt});
        // The id is optional and is dereferenced below, hence the check before its first use.
        if (!stored.id)
            throw StorageError::corrupt("app without id");
        UnreleasedApps::set(connection, *stored.id, true);
        OnboardingSetup::track(connection, request.phrases, countries, {stored}, {}, today);
        // The brief is passed as typed; refusal has checked both this text and its kept form.
        AppBriefs::saveBrief(connection, *stored.id, request.brief, now);
        return stored;
    });
}

// Makes one pass over the UTF-8 text. " photo  editor,Photo Editor" gives just "photo editor": the
// second piece has the same key as the first.
std::vector<std::string> phrases(std::string_view text) {
    std::vector<std::string> found;
    std::set<std::string> seen;
    std::string phrase;
    bool gap = false;  // white space met since the phrase's last word
    auto endPhrase = [&] {
        // Repeats are found by the composed, lower-cased form, but the first spelling typed is
        // what is returned.
        if (!phrase.empty() && seen.insert(lowercased(composed(phrase))).second)
            found.push_back(phrase);
        phrase.clear();
        gap = false;
    };
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const int32_t length = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < length;) {
        const int32_t start = i;
        UChar32 c;
        // Moves i past a whole code point; ill-formed bytes give a negative c, fall to the last
        // branch and are copied unchanged.
        U8_NEXT(bytes, i, length, c);
        // Tested before white space, because line breaks are white space too and would otherwise
        // join two phrases.
        if (c == ',' || isLineBreak(c)) {
            endPhrase();
        } else if (c >= 0 && u_isUWhiteSpace(c)) {
            // Leading white space leaves the gap false, and trailing white space is never written,
            // since the space is added only ahead of a further character.
            gap = !phrase.empty();
        } else {
            if (gap)
                phrase += ' ';
            gap = false;
            phrase.append(text.substr(static_cast<size_t>(start), static_cast<size_t>(i - start)));
        }
    }
    // The last piece has no separator after it to end it.
    endPhrase();
    return found;
}

}  // namespace quorvel::AppPlanner
