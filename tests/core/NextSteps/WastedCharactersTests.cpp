// The wasted-characters rule over hand-built live listings.
#include <gtest/gtest.h>

#include "QuorvelCore/NextSteps/NextSteps.h"
#include "support/NextStepsRig.h"

namespace quorvel {
namespace {

using testing::NextStepsRig;
using testvalues::day;

// Checks how wasted characters in a keyword field are found and turned into a step.
// NextSteps::wasted takes the field text, the listing and a date, and gives back a reading with
// the cleaned text, or nothing when no character is freed. NextSteps::wastedCharacters works over
// a context's listings, where the field and its date come from the listing itself. The listings
// built here carry two dates, their own and the earlier one of the keyword field, and the draft
// must show the second.
LiveListing listingOf(std::string name, std::string subtitle, std::string keywords,
                      std::string country = "us", std::string locale = "en-US") {
    LiveListing listing;
    listing.day = day("2025-03-10");
    listing.first = std::move(name);
    listing.second = std::move(subtitle);
    listing.keywords = std::move(keywords);
    listing.keywordsReadOn = day("2025-03-01");
    listing.language = ProposalLanguage(country, locale);
    return listing;
}

TEST(WastedCharacters, TheAnalysisOfAKeywordField) {
    struct Case {
        std::string name;
        std::string field;
        std::optional<std::string> cleaned;  // nothing when nothing is freed
        std::vector<std::string> removed;
    };
    // Matching ignores case, and one item can be covered by both texts together: editor is in the
    // name, effects in the subtitle. The singular stays even when its plural comes first. The
    // blank item shows that an empty cleaned text is a result, not the same as none.
    const std::vector<Case> cases = {
        {"name, subtitle and both",
         "photo,filters,editor effects,collage",
         "collage",
         {"photo", "filters", "editor effects"}},
        {"two equal items", "collage, collage", "collage", {"collage"}},
        {"a plural of another item", "frames,collage,frame", "collage,frame", {"frames"}},
        {"four letters are enough", "logs,log", "log", {"logs"}},
        {"three are not", "bus,bu", std::nullopt, {}},
        {"a plural in another script", "фотоs,фото", std::nullopt, {}},
        {"empty items", "a,,b,", "a,b", {}},
        {"a lone blank item", " ", "", {}},
        {"already clean", "collage,frame", std::nullopt, {}},
    };
    for (const Case& test : cases) {
        const auto found = NextSteps::wasted(
            test.field, listingOf("Photo Editor", "Filters & Effects", test.field), day("2025-03-01"));
        ASSERT_EQ(found.has_value(), test.cleaned.has_value()) << test.name;
        if (!found)
            continue;
        EXPECT_EQ(found->second, *test.cleaned) << test.name;
        EXPECT_EQ(found->first.removed, test.removed) << test.name;
    }
    const auto reading =
        NextSteps::wasted("photo,filters,editor effects,collage",
                          listingOf("Photo Editor", "Filters & Effects", ""), day("2025-03-01"));
    EXPECT_EQ(reading->first.inName, (std::vector<std::string>{"photo"}));
    EXPECT_EQ(reading->first.inSubtitle, (std::vector<std::string>{"filters"}));
    EXPECT_EQ(reading->first.inNameAndSubtitle, (std::vector<std::string>{"editor effects"}));
    // The removed items have 5, 7 and 14 characters and each takes its comma along: 6 + 8 + 15 =
    // 29.
    EXPECT_EQ(reading->first.freed, 29);
    EXPECT_EQ(NextSteps::wasted("collage, collage", listingOf("A", "B", ""), day("2025-03-01"))->first.spaces,
              1);
    EXPECT_EQ(NextSteps::wasted("a,,b,", listingOf("A", "B", ""), day("2025-03-01"))->first.commas, 2);
}

TEST(WastedCharacters, KeptItemsStay) {
    LiveListing listing = listingOf("Photo Editor", "", "photo,collage");
    listing.keep = {"PHOTO"};
    EXPECT_FALSE(NextSteps::wasted("photo,collage", listing, day("2025-03-01")));
    // The repeated collage frees something, so there is now a reading that can list the kept item,
    // in the field's own spelling.
    listing.keywords = "photo,collage,collage";
    const auto found = NextSteps::wasted(*listing.keywords, listing, day("2025-03-01"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->first.kept, (std::vector<std::string>{"photo"}));
    EXPECT_EQ(found->second, "photo,collage");
}

TEST(WastedCharacters, OneStepPerListingLanguage) {
    NextStepsRig rig;
    NextStepsContext context = rig.context("2025-03-10");
    LiveListing gb = listingOf("Photo Editor", "", "photo,collage", "gb", "en-GB");
    gb.language.countries = {"gb", "ie"};
    LiveListing ie = gb;
    ie.keywords = "collage,,";
    LiveListing fr = listingOf("Photo Editor", "", "collage,collage", "fr", "fr-FR");
    fr.keywordsReadOn.reset();
    // Britain and Ireland share one en-GB listing language, so they give one step between them.
    // Had the Irish field been used, two commas would be freed instead of the six characters of
    // photo and its comma.
    context.listings = {{"ie", ie}, {"gb", gb}, {"fr", fr}};
    const std::vector<NextStep> steps = NextSteps::wastedCharacters(context);
    ASSERT_EQ(steps.size(), 1u);  // gb analysed first; fr lacks the day its field was read
    const NextStep& step = steps[0];
    EXPECT_EQ(step.id, "wasted|" + std::to_string(*rig.mine.id) + "|en-GB|photo|0|0");
    EXPECT_EQ(step.countries, (std::vector<std::string>{"gb", "ie"}));
    EXPECT_EQ(step.order, (std::vector<double>{-6.0}));
    ASSERT_EQ(step.drafts.size(), 1u);
    EXPECT_EQ(step.drafts[0].fields.at(0).text, "collage");
    EXPECT_EQ(step.drafts[0].readOn, day("2025-03-01"));
    EXPECT_EQ(step.title(), "Free 6 characters in your keyword field");

    // The same British listing gives no step on Google Play, which has no keyword field.
    NextStepsRig play(Store::googlePlay);
    NextStepsContext onPlay = play.context("2025-03-10");
    onPlay.listings = {{"gb", gb}};
    EXPECT_TRUE(NextSteps::wastedCharacters(onPlay).empty());
}

}  // namespace
}  // namespace quorvel
