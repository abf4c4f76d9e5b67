/*
 * Checks how a product page and a lookup answer, either of which may be missing, are merged into
 * one snapshot of listing fields. Readings come from recorded or hand-made files, or from page()
 * and lookup(), which fill in only the values a test needs. fieldsOf() runs the merge and returns
 * the map of fields, and most tests compare that map whole so that an unexpected field fails as
 * well. A field that is absent and one that is empty mean different things throughout. The last
 * test repeats the number formatting under another locale.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "QuorvelCore/AppStore/AppStoreListing.h"
#include "QuorvelCore/Base/ListingHash.h"
#include "support/Fixtures.h"

namespace quorvel {
namespace {

using Fields = std::map<ListingField, std::string>;

std::string productPage(const std::string& name) {
    return fixtures::handMade("appstore-product", name);
}

// The one app of a recorded lookup answer.
LookupReading recordedLookup(const std::string& path) {
    // The readings are keyed by app. A file with more or fewer than one fails the check, and an
    // empty file gives a blank reading so that the test can run on.
    std::map<std::string, LookupReading> readings = ITunesLookup::parse(fixtures::storeFixture(path));
    EXPECT_EQ(readings.size(), 1u) << path;
    return readings.empty() ? LookupReading{} : readings.begin()->second;
}

// At least one of the two readings has to be given, since no reading at all gives no snapshot and
// fails the check here.
Fields fieldsOf(const std::optional<ProductPageReading>& page, const std::optional<LookupReading>& lookup) {
    std::optional<ListingSnapshot> snapshot = AppStoreListing::snapshot(page, lookup);
    EXPECT_TRUE(snapshot);
    return snapshot ? snapshot->fields : Fields{};
}

// Sets the name and subtitle only. The optional values stay unset and the list of screenshots
// stays empty, so a test sees just what it adds itself.
ProductPageReading page(std::string name, std::string subtitle = "") {
    ProductPageReading reading;
    reading.name = std::move(name);
    reading.subtitle = std::move(subtitle);
    return reading;
}

// Sets the name and description only. The description is plain text, not an optional, so a lookup
// always brings one, if only an empty one.
LookupReading lookup(std::string name, std::string description = "") {
    LookupReading reading;
    reading.name = std::move(name);
    reading.description = std::move(description);
    return reading;
}

// Runs the body with the C and C++ locales set to one that writes a decimal comma.
template <typename F>
void inFrenchLocale(F&& body) {
    // The text has to be copied, because a later setlocale call may overwrite the one it returned.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    // A default-constructed locale is a copy of the current global one, kept for restoring it.
    const std::locale global;
    // A failed assertion returns from this function without running the body. Nothing needs
    // restoring then, as a failed setlocale changes nothing.
    ASSERT_NE(std::setlocale(LC_ALL, "fr_FR.utf8"), nullptr) << "the fr_FR.utf8 locale is not installed";
    std::locale::global(std::locale("fr_FR.utf8"));
    body();
    // The C locale is restored last, because setting a named global C++ locale sets the C locale
    // too and would overwrite it.
    std::locale::global(global);
    std::setlocale(LC_ALL, before.c_str());
}

TEST(AppStoreListing, NoReadingGivesNoSnapshot) {
    EXPECT_EQ(AppStoreListing::snapshot(std::nullopt, std::nullopt), std::nullopt);
}

// The name and subtitle come from the page, the hashes from the lookup. The promotional text needs
// both: it is what the page shows ahead of the lookup's description.
TEST(AppStoreListing, MergesTheRecordedLookupWithItsProductPage) {
    const LookupReading whatsApp = recordedLookup("appstore-lookup/hk-lookup-2018.json");
    const ProductPageReading shown = AppStoreProductPage::parse(productPage("whatsapp-hk.html"));
    const Fields expected = {
        {ListingField::name, "WhatsApp Messenger"},
        {ListingField::subtitle, "Simple. Secure. Reliable messaging."},
        {ListingField::version, "2.18.10"},
        {ListingField::promotionalText, "Now in WhatsApp: send documents of up to 100 MB to any chat."},
        {ListingField::descriptionHash, ListingHash::text(whatsApp.description)},
        {ListingField::screenshotsHash, ListingHash::screenshots(whatsApp.screenshots)},
        // The lookup's 4 wins over the page's 4.07.
        {ListingField::rating, "4.0"},
        {ListingField::ratingCount, "98311"},
    };
    EXPECT_EQ(fieldsOf(shown, whatsApp), expected);
}

// Without a lookup there is neither a description hash nor a promotional text. The rating is now
// the page's 4.07, rounded to "4.1".
TEST(AppStoreListing, AProductPageAlone) {
    const ProductPageReading shown = AppStoreProductPage::parse(productPage("whatsapp-hk.html"));
    const LookupReading whatsApp = recordedLookup("appstore-lookup/hk-lookup-2018.json");
    const Fields expected = {
        {ListingField::name, "WhatsApp Messenger"},
        {ListingField::subtitle, "Simple. Secure. Reliable messaging."},
        {ListingField::version, "2.18.10"},
        // The page's size templates name the same pictures as the lookup's sized addresses.
        {ListingField::screenshotsHash, ListingHash::screenshots(whatsApp.screenshots)},
        {ListingField::rating, "4.1"},
        {ListingField::ratingCount, "98311"},
    };
    EXPECT_EQ(fieldsOf(shown, std::nullopt), expected);

    // Without optional parts: the name and the (empty) subtitle only.
    EXPECT_EQ(fieldsOf(page("Pixel"), std::nullopt),
              (Fields{{ListingField::name, "Pixel"}, {ListingField::subtitle, ""}}));
}

// Without a page there is no subtitle and no promotional text, and both fields are absent instead
// of empty.
TEST(AppStoreListing, ARecordedLookupAlone) {
    const LookupReading slack = recordedLookup("appstore-lookup/mac-slack-lookup-2018.json");
    // Makes sure that the screenshots were really read. Otherwise the hash of an empty list could
    // stand in both the expected and the actual fields.
    ASSERT_EQ(slack.screenshots.size(), 4u);
    const Fields expected = {
        {ListingField::name, "Slack"},
        {ListingField::version, "3.3.3"},
        {ListingField::descriptionHash, ListingHash::text(slack.description)},
        {ListingField::screenshotsHash, ListingHash::screenshots(slack.screenshots)},
        {ListingField::rating, "4.0"},
        {ListingField::ratingCount, "1467"},
    };
    EXPECT_EQ(fieldsOf(std::nullopt, slack), expected);

    // An empty description is hashed too.
    EXPECT_EQ(fieldsOf(std::nullopt, lookup("Pixel")),
              (Fields{{ListingField::name, "Pixel"},
                      {ListingField::descriptionHash,
                       "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"}}));
}

// The page text equals the description, so nothing is left ahead of it and the field is present
// but empty. A rating and a count of zero are also kept as values and not taken for missing ones.
TEST(AppStoreListing, APageShowingTheDescriptionAloneHasNoPromotionalText) {
    const LookupReading bbedit = recordedLookup("other/mac-itunes-search-bbedit-2020.json");
    const ProductPageReading shown = AppStoreProductPage::parse(productPage("bbedit-us-mac.html"));
    const Fields expected = {
        {ListingField::name, "BBEdit"},
        {ListingField::subtitle, ""},
        {ListingField::version, "13.1.3"},
        {ListingField::promotionalText, ""},
        {ListingField::descriptionHash, ListingHash::text(bbedit.description)},
        // The page shows Mac screenshots only; the lookup's list is the one hashed.
        {ListingField::screenshotsHash, ListingHash::screenshots(bbedit.screenshots)},
        {ListingField::rating, "0.0"},
        {ListingField::ratingCount, "0"},
    };
    EXPECT_EQ(fieldsOf(shown, bbedit), expected);
}

// The page text has to end with the lookup's description; what stands before it, trimmed at both
// ends, is the promotional text. "Half price!\n\nPlan your week." holds only part of the
// description, and an extra newline at the end breaks the match, so both give no field.
TEST(AppStoreListing, PromotionalTextIsWhatThePageShowsAheadOfTheDescription) {
    const std::string description = "Plan your week.\n\nEvery list syncs.";
    struct Case {
        std::optional<std::string> shown;
        std::string description;
        std::optional<std::string> promotion;
    };
    // An empty promotion means that the page shows the description alone, while nullopt means that
    // the two texts could not be matched or the page has none. Trimming also removes the no-break
    // space and the line separator U+2028.
    const Case cases[] = {
        {"Half price this week!\n\n" + description, description, "Half price this week!"},
        {" \u00A0Now with widgets.\r\n\u2028" + description, description, "Now with widgets."},
        {description, description, ""},
        {"", "", ""},
        // Every text ends with an empty description.
        {"\n  Only the page has text.  \n", "", "Only the page has text."},
        {"Half price!\n\nPlan your week.", description, std::nullopt},
        {description + "\n", description, std::nullopt},
        {std::nullopt, description, std::nullopt},
    };
    for (const Case& c : cases) {
        ProductPageReading shown = page("Planner");
        shown.text = c.shown;
        Fields fields = fieldsOf(shown, lookup("Planner", c.description));
        // Uses find, because the index operator would add the missing field as an empty string and
        // hide the difference this test is about.
        auto found = fields.find(ListingField::promotionalText);
        EXPECT_EQ(found == fields.end() ? std::nullopt : std::optional<std::string>(found->second),
                  c.promotion)
            << c.shown.value_or("(no text)");
    }

    // Without a lookup nothing tells the promotional text from the description.
    ProductPageReading shown = page("Planner");
    shown.text = "Half price this week!\n\n" + description;
    EXPECT_FALSE(fieldsOf(shown, std::nullopt).contains(ListingField::promotionalText));
}

// Both sources give each value in different forms, so the result shows which one was used. The
// name is the exception to the order: it comes from the page.
TEST(AppStoreListing, TheLookupsValuesComeFirst) {
    ProductPageReading shown = page("Page Name", "Sub");
    shown.version = "2.0";
    shown.rating = 3.14;
    shown.ratingCount = 10;
    shown.screenshots = {"https://is1-ssl.mzstatic.com/image/thumb/P/v4/page-shot/{w}x{h}{c}.{f}"};
    LookupReading listed = lookup("Lookup Name");
    listed.version = "2.1";
    listed.rating = 4.66;
    listed.ratingCount = 1234567;
    listed.screenshots = {"https://is1-ssl.mzstatic.com/image/thumb/P/v4/lookup-shot/392x696bb.jpg"};

    Fields fields = fieldsOf(shown, listed);
    EXPECT_EQ(fields[ListingField::name], "Page Name");
    EXPECT_EQ(fields[ListingField::version], "2.1");
    // Ratings are rounded to one decimal: 4.66 becomes 4.7, and the page's 3.14 below becomes 3.1.
    EXPECT_EQ(fields[ListingField::rating], "4.7");
    EXPECT_EQ(fields[ListingField::ratingCount], "1234567");
    EXPECT_EQ(fields[ListingField::screenshotsHash], ListingHash::screenshots(listed.screenshots));

    // Each missing lookup value is taken from the page.
    listed.version.reset();
    listed.rating.reset();
    listed.ratingCount.reset();
    listed.screenshots.clear();
    // Each value falls back on its own. An empty list of screenshots counts as missing, just as an
    // unset optional does.
    fields = fieldsOf(shown, listed);
    EXPECT_EQ(fields[ListingField::version], "2.0");
    EXPECT_EQ(fields[ListingField::rating], "3.1");
    EXPECT_EQ(fields[ListingField::ratingCount], "10");
    EXPECT_EQ(fields[ListingField::screenshotsHash], ListingHash::screenshots(shown.screenshots));

    // Neither has them: the fields are absent.
    shown.version.reset();
    shown.rating.reset();
    shown.ratingCount.reset();
    shown.screenshots.clear();
    // The description hash stays, because the lookup is still there with an empty description. The
    // page has no text set, so there is no promotional text.
    EXPECT_EQ(fieldsOf(shown, listed), (Fields{{ListingField::name, "Page Name"},
                                               {ListingField::subtitle, "Sub"},
                                               {ListingField::descriptionHash, ListingHash::text("")}}));
}

TEST(AppStoreListing, NumbersAreWrittenTheSameInEveryLocale) {
    // The rows cover rounding up, rounding down, a whole number that still needs its decimal, and
    // a value below one that needs its leading zero.
    const std::pair<double, std::string> ratings[] = {
        {4.66, "4.7"}, {4.04, "4.0"}, {5, "5.0"}, {0.05, "0.1"}};
    // Code that follows the locale could write 4,7 here, or group the digits of 1234567. Either
    // would make an unchanged listing look changed.
    inFrenchLocale([&] {
        for (const auto& [rating, text] : ratings) {
            LookupReading listed = lookup("Pixel");
            listed.rating = rating;
            listed.ratingCount = 1234567;
            // The snapshot has to be taken inside the body, while the French locale is in force.
            Fields fields = fieldsOf(std::nullopt, listed);
            EXPECT_EQ(fields[ListingField::rating], text) << rating;
            EXPECT_EQ(fields[ListingField::ratingCount], "1234567");
        }
    });
}

}  // namespace
}  // namespace quorvel
