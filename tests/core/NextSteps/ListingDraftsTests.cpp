// Where a keyword goes in a live listing and the edit that puts it there.
#include <gtest/gtest.h>

#include "QuorvelCore/NextSteps/NextSteps.h"
#include "support/Values.h"

namespace quorvel {
namespace {

using testvalues::day;

// Builds a live listing in the en-US locale. Without keywords, both the field and its reading date
// stay unset, which stands for a keyword field that is not known.
LiveListing listingOf(std::string first, std::string second,
                      std::optional<std::string> keywords = std::nullopt, Store store = Store::appStore) {
    LiveListing listing;
    listing.store = store;
    listing.day = day("2025-03-10");
    listing.first = std::move(first);
    listing.second = std::move(second);
    if (keywords) {
        listing.keywords = std::move(keywords);
        // Earlier than the day of the visible lines on purpose of comparison: a draft's readOn
        // shows which of the two dates it took.
        listing.keywordsReadOn = day("2025-03-01");
    }
    listing.language = ProposalLanguage("us", "en-US");
    return listing;
}

TEST(ListingDrafts, Placements) {
    using P = NextStep::Placement;
    // The slot is where the keyword is wanted, and an empty placement means that no edit is
    // proposed.
    struct Case {
        std::string name;
        std::string phrase;
        LiveListing listing;
        ListingSlot slot;
        std::set<std::string> brands;
        std::optional<P> placement;
    };
    // Words already in the name or subtitle are not put in again: photo editor against Photo Lab
    // leaves editor. A brand blocks a visible line altogether, while for the keyword field it is
    // only left out. A phrase that the keyword field already carries becomes a move to the
    // subtitle. In the plural case, photos is covered by Photo in the name, and the repeated frame
    // is put in once.
    const std::vector<Case> cases = {
        {"already in the name",
         "photo",
         listingOf("Photo Lab", "Edit"),
         ListingSlot::subtitle,
         {},
         std::nullopt},
        {"already in the subtitle",
         "edit",
         listingOf("Lab", "Edit fast"),
         ListingSlot::subtitle,
         {},
         std::nullopt},
        {"partly there",
         "photo editor",
         listingOf("Photo Lab", "Fast"),
         ListingSlot::subtitle,
         {},
         P::put({"editor"}, ListingSlot::subtitle)},
        {"absent",
         "collage",
         listingOf("Photo Lab", "Fast"),
         ListingSlot::subtitle,
         {},
         P::put({"collage"}, ListingSlot::subtitle)},
        {"a brand in a visible line",
         "acme notes",
         listingOf("Lab", "Fast"),
         ListingSlot::subtitle,
         {"acme"},
         std::nullopt},
        {"a brand into the keyword field",
         "acme notes",
         listingOf("Lab", "Fast"),
         ListingSlot::keywords,
         {"acme"},
         P::put({"notes"}, ListingSlot::keywords)},
        {"carried by the keyword field",
         "collage",
         listingOf("Lab", "Fast", "frames,collage"),
         ListingSlot::keywords,
         {},
         P::move(ListingSlot::subtitle)},
        {"keyword items drop plurals and repeats",
         "photos frame frame",
         listingOf("Photo Lab", "Fast"),
         ListingSlot::keywords,
         {},
         P::put({"frame"}, ListingSlot::keywords)},
        {"keyword items may give nothing",
         "the app",
         listingOf("Lab", "Fast"),
         ListingSlot::keywords,
         {},
         std::nullopt},
    };
    for (const Case& test : cases)
        EXPECT_EQ(NextSteps::placement(test.phrase, test.listing, test.slot, test.brands), test.placement)
            << test.name;
}

TEST(ListingDrafts, KeywordFieldCarries) {
    // The words must all be there: photo is in the field, but editing does not stand for editor.
    EXPECT_FALSE(NextSteps::keywordFieldCarries(listingOf("a", "b", "photo,editing"), "photo editor"));
    // Japanese is written without spaces, so the phrase is found inside a longer item.
    EXPECT_TRUE(NextSteps::keywordFieldCarries(listingOf("a", "b", "写真カメラ,x"), "カメラ"));
    // An unknown keyword field carries nothing.
    EXPECT_FALSE(NextSteps::keywordFieldCarries(listingOf("a", "b"), "photo"));
}

TEST(ListingDrafts, TextEdits) {
    // Each row holds the word, the line and the expected result. The line's own separator is
    // reused with its spacing, so “Edit·Share” gets a bare dot and “Edit · Share.” a spaced one.
    // Closing punctuation stays at the end, and a word that starts an empty line is capitalised.
    const std::vector<std::tuple<std::string, std::string, std::string>> appends = {
        {"photo", "Edit · Share.", "Edit · Share · photo."}, {"photo", "", "Photo"},
        {"写真", "カメラ・編集", "カメラ・編集・写真"},      {"写真", "編集、共有。", "編集、共有、写真。"},
        {"photo", "Edit·Share", "Edit·Share·photo"},         {"photo", "Edit, Share!", "Edit, Share, photo!"},
    };
    for (const auto& [word, line, result] : appends)
        EXPECT_EQ(NextSteps::appending(word, line), result) << line;
    // The trailing comma must not leave an empty item before the new one.
    EXPECT_EQ(NextSteps::appendingKeyword("photo", "edit,share,"), "edit,share,photo");
    // A field of spaces counts as empty, so no comma is put in front.
    EXPECT_EQ(NextSteps::appendingKeyword("photo", "   "), "photo");
    // Positions count from zero, so {1} takes out b together with the spaces around it.
    EXPECT_EQ(NextSteps::removingKeywords({1}, "a, b ,c"), "a,c");
}

TEST(ListingDrafts, KeptItems) {
    LiveListing listing = listingOf("a", "b");
    // The accent is a separate combining character here, and the first letter is a capital. The
    // lookup ignores case and outer spaces but still tells é from e.
    listing.keep = {"Cafe\u0301"};
    EXPECT_TRUE(listing.isKept("  café "));
    EXPECT_FALSE(listing.isKept("cafe"));
}

TEST(ListingDrafts, AMoveTakesRedundantItemsOutOfTheKeywordField) {
    // Once photo editor is in the subtitle, the items photo and Photo Editor add nothing and go.
    // The item editor would go too, but it is on the keep list. The item photo app stays because
    // app is not covered.
    LiveListing listing = listingOf("Lab", "Fast", "photo,editor, Photo Editor,photo app,kept");
    listing.keep = {"editor"};
    const ListingDraft draft =
        NextSteps::draft(NextStep::Placement::move(ListingSlot::subtitle), "photo editor", listing, 7);
    ASSERT_EQ(draft.fields.size(), 2u);
    EXPECT_EQ(draft.fields[0].slot, ListingSlot::subtitle);
    // Fast has no separator to copy, so a comma and a space are used.
    EXPECT_EQ(draft.fields[0].text, "Fast, photo editor");
    EXPECT_EQ(draft.fields[0].added, (std::vector<std::string>{"photo editor"}));
    EXPECT_EQ(draft.fields[1].slot, ListingSlot::keywords);
    EXPECT_EQ(draft.fields[1].text, "editor,photo app,kept");
    // Removed items come in field order, without outer spaces but with their original case.
    EXPECT_EQ(draft.fields[1].removed, (std::vector<std::string>{"photo", "Photo Editor"}));
    // The draft changes both fields but takes the date of the visible lines, not the older one of
    // the keyword field.
    EXPECT_EQ(draft.readOn, day("2025-03-10"));
    EXPECT_EQ(draft.shownName, "Lab");
    EXPECT_EQ(draft.appID, 7);

    // Nothing in the field is made redundant by collage, so the draft has the subtitle edit alone.
    const ListingDraft single = NextSteps::draft(NextStep::Placement::move(ListingSlot::subtitle), "collage",
                                                 listingOf("Lab", "Fast", "frames"), 7);
    EXPECT_EQ(single.fields.size(), 1u);
}

TEST(ListingDrafts, APutIntoTheKeywordField) {
    // With no known keyword field there is no text to extend and no reading date. The draft can
    // only name what to add, joined into the single string “a,b”.
    const ListingDraft without = NextSteps::draft(NextStep::Placement::put({"a", "b"}, ListingSlot::keywords),
                                                  "a b", listingOf("Lab", "Fast"), 7);
    ASSERT_EQ(without.fields.size(), 1u);
    EXPECT_FALSE(without.fields[0].live);
    EXPECT_FALSE(without.fields[0].text);
    EXPECT_EQ(without.fields[0].added, (std::vector<std::string>{"a,b"}));
    EXPECT_FALSE(without.readOn);

    // With the field known, the item is appended to its text and the date is that of the keyword
    // reading.
    const ListingDraft with = NextSteps::draft(NextStep::Placement::put({"a"}, ListingSlot::keywords), "a",
                                               listingOf("Lab", "Fast", "x"), 7);
    EXPECT_EQ(with.fields[0].text, "x,a");
    EXPECT_EQ(with.readOn, day("2025-03-01"));

    // In a visible line the words are joined by a space as one phrase, not by commas as keyword
    // items, and the date is the listing's own day.
    const ListingDraft subtitle = NextSteps::draft(
        NextStep::Placement::put({"a", "b"}, ListingSlot::subtitle), "a b", listingOf("Lab", "Fast"), 7);
    EXPECT_EQ(subtitle.fields[0].text, "Fast, a b");
    EXPECT_EQ(subtitle.readOn, day("2025-03-10"));
}

}  // namespace
}  // namespace quorvel
