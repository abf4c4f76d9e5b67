// The listing rule checks: each rule on the edge cases of the stores' limits and words, the order of
// the findings, the messages in both languages and the JSON form findings are stored in.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Base/DecodingError.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Listings/ListingRules.h"
#include "support/TextCases.h"

using namespace quorvel;
using Case = FindingKind::Case;

namespace {

// Sets all three slots, so an argument of "" gives a field that is present but empty, not one that
// is missing.
ListingText apple(std::string name, std::string subtitle, std::string keywords) {
    return ListingText{Store::appStore,
                       {{ListingSlot::name, std::move(name)},
                        {ListingSlot::subtitle, std::move(subtitle)},
                        {ListingSlot::keywords, std::move(keywords)}}};
}

// The text has no keywords slot, which is how the fill check below meets a store without a keyword
// field.
ListingText play(std::string title, std::string shortDescription) {
    return ListingText{Store::googlePlay,
                       {{ListingSlot::title, std::move(title)},
                        {ListingSlot::shortDescription, std::move(shortDescription)}}};
}

struct Inputs {
    std::optional<std::string> brand{};
    std::vector<std::string> competitors{};
    std::vector<std::string> tracked{};
    std::vector<std::string> keep{};
    // One string with commas, like the keyword field itself, while tracked and keep are lists of
    // words.
    std::optional<std::string> live{};
};

// competitors, tracked and keep have the same type, so swapping two of them here would still
// compile and quietly change which rule sees which words.
std::vector<RuleFinding> checked(const ListingText& text, const Inputs& inputs = {}) {
    return ListingRules::check(text, inputs.brand, inputs.competitors, inputs.tracked, inputs.keep,
                               inputs.live);
}

// No severity is passed: make derives it from the slot and the kind, so the expected findings
// below also check the severity when they are compared whole.
RuleFinding on(ListingSlot slot, FindingKind kind) {
    return RuleFinding::make(slot, std::move(kind));
}

}  // namespace

// The split drops and trims nothing. An empty field gives one empty piece, not an empty list, and
// "a,,b," has three commas and therefore four pieces, the second and the last of them empty.
TEST(ListingRules, KeywordItemsKeepEveryPiece) {
    EXPECT_EQ(ListingRules::keywordItems(""), std::vector<std::string>{""});
    EXPECT_EQ(ListingRules::keywordItems("a,,b,"), (std::vector<std::string>{"a", "", "b", ""}));
    EXPECT_EQ(ListingRules::keywordItems(" a , b"), (std::vector<std::string>{" a ", " b"}));
}

// The expected findings are compared as whole vectors, so their order counts too: a long name
// without the brand must give tooLong before brandMissing.
TEST(ListingRules, FirstLinesAndLimits) {
    struct Row {
        const char* what;
        ListingText text;
        Inputs inputs;
        std::vector<RuleFinding> expected;
    };
    // The lengths add up to 10 + 1 + 10 + 1 + 9 = 31, one above the limit of 30, so the message
    // numbers are (31, 30).
    const std::string thirtyOne = "Abcdefghij abcdefghij abcdefghi";  // 31 characters, no brand
    // Ten different items that raise nothing by themselves: "filters" and "stickers" end in s, but
    // their singulars are absent. With nine commas the field is 75 characters long, which fill
    // would report; the empty expectations below show that check does not.
    const std::string keywords =
        "editor,filters,collage,retouch,camera,frames,stickers,portrait,selfie,album";
    std::string accented;  // 30 characters of 3 bytes each: e and a combining acute accent
    // The result is 90 bytes and 60 code points but 30 graphemes. Counting bytes or code points
    // would put the name over its limit.
    for (int i = 0; i < 30; ++i)
        accented += "e\xCC\x81";
    // A blank name ends the checks of that field: with the brand "Snap" given, " \t\n" yields
    // empty and no brandMissing. The brand is compared after folding, so "SNAP" holds "Snap", and
    // "Cafe" followed by U+0301 holds "Café". An empty brand acts like no brand.
    const std::vector<Row> rows = {
        {"empty subtitle is allowed", apple("Snap Photo", "", keywords), {}, {}},
        {"blank name: empty, no brand check",
         apple(" \t\n", "Edit", keywords),
         {.brand = "Snap"},
         {on(ListingSlot::name, FindingKind::empty())}},
        {"31 characters without the brand: tooLong then brandMissing",
         apple(thirtyOne, "", keywords),
         {.brand = "Snap"},
         {on(ListingSlot::name, FindingKind::tooLong(31, 30)),
          on(ListingSlot::name, FindingKind::brandMissing("Snap"))}},
        {"the brand in capitals is kept", apple("SNAP Photo", "", keywords), {.brand = "Snap"}, {}},
        {"a decomposed accent keeps the brand",
         apple("Cafe\xCC\x81 Notes", "", keywords),
         {.brand = "Café"},
         {}},
        {"an empty brand turns the rule off", apple("Photo", "", keywords), {.brand = ""}, {}},
        {"a blank keyword field: only empty",
         apple("Snap", "", "  "),
         {},
         {on(ListingSlot::keywords, FindingKind::empty())}},
        {"graphemes, not bytes: 30 accented letters fit", apple(accented, "", keywords), {}, {}},
    };
    // EXPECT lets the remaining rows run after a mismatch, and the row's text tells which one
    // failed.
    for (const Row& row : rows)
        EXPECT_EQ(checked(row.text, row.inputs), row.expected) << row.what;
}

// Calls keywordFindings directly instead of going through check. The name is "Snap" in each row, a
// word that none of the fields holds, so no finding can stem from the first lines.
TEST(ListingRules, KeywordFieldFindings) {
    struct Row {
        const char* what;
        std::string field;
        std::vector<RuleFinding> expected;
    };
    auto kw = [](FindingKind kind) { return on(ListingSlot::keywords, std::move(kind)); };
    // The limits of each rule: "photo " has a trailing space but no comma, so there is no space
    // around a comma. "cats" has four letters and counts as a plural of "cat", while "bus" with
    // three does not. Repeats are counted by word, not by item, so "red car,car wash" repeats
    // "car". A word that repeats gets no plural finding on top. Findings carry the folded word:
    // "Photo,PHOTO" gives "photo".
    const std::vector<Row> rows = {
        {"one item with a trailing space: no comma finding", "photo ", {}},
        {"spaces after several commas: one finding",
         "photo, editor, filters",
         {kw(FindingKind::spaceAroundComma())}},
        {"a trailing comma", "photo,editor,", {kw(FindingKind::emptyKeyword())}},
        {"two commas in a row, reported once", "photo,,editor,,x", {kw(FindingKind::emptyKeyword())}},
        {"cat and cats", "cat,cats", {kw(FindingKind::plural("cats", "cat"))}},
        {"three letters ending in s is no plural", "bu,bus", {}},
        {"a Cyrillic word is never a plural", "кот,котs", {}},
        {"a typographic apostrophe is beyond Latin",
         "l\xE2\x80\x99"
         "art,l\xE2\x80\x99"
         "arts",
         {}},
        {"repeated and plural: only the repeat", "cats,cat,cats", {kw(FindingKind::duplicateWord("cats"))}},
        {"red car and car wash repeat car", "red car,car wash", {kw(FindingKind::duplicateWord("car"))}},
        {"the word app, once; apps is also its plural",
         "app,photo,apps",
         {kw(FindingKind::plural("apps", "app")), kw(FindingKind::wordApp())}},
        {"folded words repeat", "Photo,PHOTO", {kw(FindingKind::duplicateWord("photo"))}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ListingRules::keywordFindings(apple("Snap", "", row.field), {}, {}), row.expected)
            << row.what;
}

// A competitor's one-word name gives competitorWord, a longer one competitorName. Case is ignored:
// the rival "Lumio" is found as "lumio".
TEST(ListingRules, CompetitorNamesUnlessTheAppOwnsTheWord) {
    // "editor" belongs to no rival and must stay without a finding throughout.
    const ListingText text = apple("Snap", "", "lumio,photo lab,editor");
    const std::vector<std::string> rivals = {"Lumio", "Photo Lab"};
    EXPECT_EQ(
        checked(text, {.competitors = rivals}),
        (std::vector<RuleFinding>{on(ListingSlot::keywords, FindingKind::competitorWord("lumio")),
                                  on(ListingSlot::keywords, FindingKind::competitorName("photo lab"))}));
    // Each of the three sources clears the words by itself, so they are given one at a time: the
    // tracked words here, then the keep words, then the live field.
    EXPECT_EQ(checked(text, {.competitors = rivals, .tracked = {"lumio", "photo lab"}}),
              std::vector<RuleFinding>{});
    EXPECT_EQ(checked(text, {.competitors = rivals, .keep = {"lumio", "photo lab"}}),
              std::vector<RuleFinding>{});
    // The live keyword field is split at its commas first, so "photo lab" is cleared as one item.
    EXPECT_EQ(checked(text, {.competitors = rivals, .live = "lumio,photo lab"}), std::vector<RuleFinding>{});
    // A full name of several words blocks, while a single word, which may be an ordinary one, only
    // warns.
    EXPECT_EQ(on(ListingSlot::keywords, FindingKind::competitorName("x")).severity, Severity::blocking);
    EXPECT_EQ(on(ListingSlot::keywords, FindingKind::competitorWord("x")).severity, Severity::warning);
}

TEST(ListingRules, WordsAlreadyInTheFirstLines) {
    // "photo" stands in both the name and the subtitle but is reported once, against the name;
    // "video" is found just in the subtitle.
    EXPECT_EQ(checked(apple("Snap Photo", "Photo and video", "photo,video")),
              (std::vector<RuleFinding>{
                  on(ListingSlot::keywords, FindingKind::alsoIn("photo", ListingSlot::name)),
                  on(ListingSlot::keywords, FindingKind::alsoIn("video", ListingSlot::subtitle))}));
    // A hyphenated item stays one word; the name's words are split at the hyphen.
    EXPECT_EQ(checked(apple("Photo-Editor", "", "photo-editor")), std::vector<RuleFinding>{});
}

TEST(ListingRules, KeepWordsMustStay) {
    // The item " Editor" satisfies the keep word "editor" because blanks and case are ignored in
    // the comparison. The space itself is still reported, and that finding comes before mustKeep.
    EXPECT_EQ(checked(apple("Snap", "", "photo, Editor"), {.keep = {"editor", "collage"}}),
              (std::vector<RuleFinding>{on(ListingSlot::keywords, FindingKind::spaceAroundComma()),
                                        on(ListingSlot::keywords, FindingKind::mustKeep("collage"))}));
}

// Each of the two fields is checked by itself, and the findings on the title come before those on
// the short description.
TEST(ListingRules, GooglePlayFindings) {
    struct Row {
        const char* what;
        ListingText text;
        std::optional<std::string> brand;
        std::vector<RuleFinding> expected;
    };
    // Emoji are reported in the title alone. The heart U+2764 counts as one once the selector
    // U+FE0F follows it. A field gives at most one claim here: "Best #1 notes" reports "#1"
    // although "Best" stands first, so the place in the text does not decide. Capitals are
    // reported per run: "PDF to PDF" gives two equal findings, while "2024", the single "A" and
    // the brand written "SNAP" give none.
    const std::vector<Row> rows = {
        {"an emoji in the short description raises nothing",
         play("Snap Notes", "Notes \xF0\x9F\x93\x9D fast"),
         {},
         {}},
        {"a heart without the selector is no emoji", play("Snap \xE2\x9D\xA4 Notes", "Notes"), {}, {}},
        {"the heart with U+FE0F is",
         play("Snap \xE2\x9D\xA4\xEF\xB8\x8F Notes", "Notes"),
         {},
         {on(ListingSlot::title, FindingKind::emoji())}},
        {"#1 before best: one claim",
         play("Best #1 notes", "Notes"),
         {},
         {on(ListingSlot::title, FindingKind::claim("#1"))}},
        {"free in the short description is advice",
         play("Snap Notes", "Free notes for all"),
         {},
         {on(ListingSlot::shortDescription, FindingKind::claim("free"))}},
        {"French marks and words",
         play("Notes n°1", "Les meilleures notes"),
         {},
         {on(ListingSlot::title, FindingKind::claim("n°1")),
          on(ListingSlot::shortDescription, FindingKind::claim("meilleures"))}},
        {"capitals: digits are no run, one letter is nothing, the brand is spared",
         play("SNAP PDF 2024 A Notes", "Notes"),
         "Snap",
         {on(ListingSlot::title, FindingKind::allCaps("PDF"))}},
        {"every run, repeats included",
         play("PDF to PDF", "Notes"),
         {},
         {on(ListingSlot::title, FindingKind::allCaps("PDF")),
          on(ListingSlot::title, FindingKind::allCaps("PDF"))}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(checked(row.text, {.brand = row.brand}), row.expected) << row.what;
    // The kind is the same in both lines; the slot alone turns a blocking finding into advice.
    EXPECT_EQ(on(ListingSlot::title, FindingKind::claim("#1")).severity, Severity::blocking);
    EXPECT_EQ(on(ListingSlot::shortDescription, FindingKind::claim("free")).severity, Severity::advice);
}

// The finding starts below 90 of the 100 characters: 89 raises it and 90 does not.
TEST(ListingRules, FillCountsTheKeywordField) {
    EXPECT_EQ(ListingRules::fill(apple("Snap", "", std::string(89, 'a'))),
              std::vector<RuleFinding>{on(ListingSlot::keywords, FindingKind::underFilled(89, 100))});
    EXPECT_EQ(ListingRules::fill(apple("Snap", "", std::string(90, 'a'))), std::vector<RuleFinding>{});
    // Blanks count as used characters, so three spaces give 3 and not 0.
    EXPECT_EQ(ListingRules::fill(apple("Snap", "", "   ")),
              std::vector<RuleFinding>{on(ListingSlot::keywords, FindingKind::underFilled(3, 100))});
    EXPECT_EQ(ListingRules::fill(play("Snap", "")), std::vector<RuleFinding>{});
}

// The findings are built once, outside both language blocks. message() words them when it is
// called, so the same object reads in English first and in French later.
TEST(ListingRules, MessagesInBothLanguages) {
    using textcases::in;
    // The messages work out the difference themselves: 34 - 30 = 4 too many here, and 100 - 72 =
    // 28 unused for the next finding.
    const RuleFinding tooLong = on(ListingSlot::name, FindingKind::tooLong(34, 30));
    const RuleFinding underFilled = on(ListingSlot::keywords, FindingKind::underFilled(72, 100));
    const RuleFinding empty = on(ListingSlot::keywords, FindingKind::empty());
    const RuleFinding titleClaim = on(ListingSlot::title, FindingKind::claim("#1"));
    // Same claim as titleClaim, but on the other slot, where the wording changes from "forbids" to
    // "advises against".
    const RuleFinding shortClaim = on(ListingSlot::shortDescription, FindingKind::claim("#1"));
    const RuleFinding alsoSubtitle =
        on(ListingSlot::keywords, FindingKind::alsoIn("photo", ListingSlot::subtitle));
    in(UILanguage::en, [&] {
        EXPECT_EQ(tooLong.message(), "Name: 34/30 characters, 4 too many");
        EXPECT_EQ(underFilled.message(), "Keywords: 72/100 characters, 28 unused");
        EXPECT_EQ(empty.message(), "Keywords empty");
        EXPECT_EQ(titleClaim.message(),
                  "Title: “#1” (Google Play forbids ranking, price or promotion claims there)");
        EXPECT_EQ(shortClaim.message(),
                  "Short Description: “#1” (Google Play advises against this kind of claim)");
        EXPECT_EQ(alsoSubtitle.message(),
                  "Keywords: “photo” is already in the subtitle (Apple doesn’t say whether it counts twice)");
        EXPECT_EQ(
            on(ListingSlot::keywords, FindingKind::wordsLeftOut(3, 40)).message(),
            "3 of your 40 words were left out to fit what the agent reads at once: the ones that say least "
            "(not ranked, not in your listing).");
    });
    // The punctuation is part of the translation: French sets a space before the colon.
    in(UILanguage::fr, [&] {
        EXPECT_EQ(tooLong.message(), "Nom : 34/30 caractères, 4 de trop");
        EXPECT_EQ(empty.message(), "Mots-clés vide");
    });
}

// A kind is written as an object with one member named after its case, its values under "_0" and
// so on; a case without values becomes an empty object. Findings already stored have this form, so
// changing it would make them unreadable.
TEST(ListingRules, FindingsJSON) {
    const RuleFinding duplicate = on(ListingSlot::keywords, FindingKind::duplicateWord("car"));
    const RuleFinding emoji = on(ListingSlot::title, FindingKind::emoji());
    // Sorted keys fix the order of the members, without which the comparison with a literal text
    // would depend on how the object is built.
    EXPECT_EQ(writeJSON(JSON(duplicate), JSONStyle::sortedKeys()),
              R"({"kind":{"duplicateWord":{"_0":"car"}},"severity":"warning","slot":"keywords"})");
    EXPECT_EQ(writeJSON(JSON(emoji), JSONStyle::sortedKeys()),
              R"({"kind":{"emoji":{}},"severity":"blocking","slot":"title"})");
    // One kind for each shape of values: two numbers, two words, a word with a slot, a single
    // number and a single text.
    const std::vector<RuleFinding> all = {
        on(ListingSlot::name, FindingKind::tooLong(31, 30)),
        on(ListingSlot::keywords, FindingKind::plural("cats", "cat")),
        on(ListingSlot::keywords, FindingKind::alsoIn("photo", ListingSlot::subtitle)),
        on(ListingSlot::keywords, FindingKind::wordsLeftOut(2, 9)),
        on(ListingSlot::name, FindingKind::unknownFact(77)),
        on(ListingSlot::name, FindingKind::repairFailed("Network: timed out")),
    };
    EXPECT_EQ(parseJSON(writeJSON(JSON(all))).get<std::vector<RuleFinding>>(), all);
    // A stored severity is kept as stored.
    EXPECT_EQ(
        parseJSON(R"({"slot":"name","kind":{"emoji":{}},"severity":"advice"})").get<RuleFinding>().severity,
        Severity::advice);
    // Reading is strict: no kind at all, two kinds at once, a slot in the wrong case and an
    // unknown severity each throw instead of falling back to a default.
    for (const char* bad : {R"({"slot":"name","kind":{},"severity":"advice"})",
                            R"({"slot":"name","kind":{"emoji":{},"empty":{}},"severity":"advice"})",
                            R"({"slot":"Name","kind":{"emoji":{}},"severity":"advice"})",
                            R"({"slot":"name","kind":{"emoji":{}},"severity":"fatal"})"}) {
        EXPECT_THROW(parseJSON(bad).get<RuleFinding>(), DecodingError) << bad;
    }
}

TEST(ListingSlot, VocabularyOfTheFields) {
    EXPECT_EQ(slotsFor(Store::googlePlay),
              (std::vector<ListingSlot>{ListingSlot::title, ListingSlot::shortDescription}));
    // The Mac store shares the three App Store fields, and storeFamily below leads from such a
    // field back to appStore.
    EXPECT_EQ(slotsFor(Store::mac),
              (std::vector<ListingSlot>{ListingSlot::name, ListingSlot::subtitle, ListingSlot::keywords}));
    EXPECT_EQ(limit(ListingSlot::shortDescription), 80);
    EXPECT_EQ(limit(ListingSlot::keywords), 100);
    EXPECT_TRUE(isFirstLine(ListingSlot::title));
    EXPECT_FALSE(isFirstLine(ListingSlot::subtitle));
    EXPECT_EQ(storeFamily(ListingSlot::subtitle), Store::appStore);
    // Slot names are matched exactly, case included, which is also why the finding with the slot
    // "Name" above cannot be read.
    EXPECT_EQ(parseListingSlot("Name"), std::nullopt);
    // A slot that the text does not hold reads as empty text, so callers need not look for it
    // first.
    EXPECT_EQ(ListingText{}.text(ListingSlot::subtitle), "");
}

namespace quorvel {

// Findings print as their JSON in the failures of these tests.
void PrintTo(const RuleFinding& finding, std::ostream* out) {
    *out << writeJSON(JSON(finding), JSONStyle::sortedKeys());
}

}  // namespace quorvel
