/*
 * Checks the small vocabularies that are stored as text, and some functions on plain values that
 * go with them. The stored enums are walked by index beside a table of expected texts, so that
 * order, writing and parsing are held against each other in one loop. JSON uses those same texts,
 * and a text that parsing refuses comes out as a decoding error with a kind. The later tests cover
 * the choice of a store-figures state, the comparison of terms and the change of letter case. The
 * expected texts are spelled out, so a renamed stored value fails here.
 */
#include "QuorvelCore/Records/Common/Store.h"

#include <gtest/gtest.h>

#include <unordered_set>

#include "QuorvelCore/Base/DecodingError.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/DeveloperAccounts/StoreFigures.h"
#include "QuorvelCore/Records/Common/AppFace.h"
#include "QuorvelCore/Records/Common/StoreHosts.h"
#include "QuorvelCore/Records/Listings/ListingField.h"
#include "QuorvelCore/Records/Measurement/MeasurementReasons.h"
#include "QuorvelCore/Vocabulary/TermMatching.h"

namespace StoreTests {

using namespace quorvel;

// Decodes `document` as T and answers the error's kind; fails the test when it decodes.
template <typename T>
std::optional<DecodingError::Kind> decodingFailure(const char* document) {
    // Only DecodingError is turned into an answer. Another exception leaves the helper and ends
    // the calling test.
    try {
        (void)parseJSON(document).get<T>();
    } catch (const DecodingError& e) {
        return e.kind();
    }
    // Reached only when decoding succeeded. An empty optional equals no kind, so it is the
    // caller's EXPECT_EQ that then fails.
    return std::nullopt;
}

TEST(Store, TraitsTable) {
    // One row holds the answers expected for one store. The rows are matched to allStores by
    // position, so they must stand in its order.
    struct Row {
        Store store;
        const char* stored;
        const char* displayName;
        int64_t searchCap;
        const char* sourceName;
        // Empty for the two stores without native search, Mac and Google Play.
        std::optional<std::string_view> searchPlatform;
        bool isApple;
        bool usesNativeSearch;
        std::string_view searchHost;
    };
    // The Mac row is the one where isApple and usesNativeSearch differ, so neither can stand in
    // for the other. The bytes C2 B7 are the UTF-8 form of the middle dot in the iPad name.
    const Row rows[] = {
        {Store::appStore, "ios", "App Store", 250, "appstore-native", "29", true, true,
         StoreHosts::appStoreSearch},
        {Store::iPad, "ipad", "App Store \xC2\xB7 iPad", 250, "ipad-native", "27", true, true,
         StoreHosts::appStoreSearch},
        {Store::mac, "mac", "Mac App Store", 15, "mac-web", std::nullopt, true, false,
         StoreHosts::appStoreWeb},
        {Store::googlePlay, "android", "Google Play", 30, "play-web", std::nullopt, false, false,
         StoreHosts::googlePlayWeb},
    };
    // An ASSERT, because the loop indexes allStores with the row number. A new store stops the
    // test here until it has a row.
    ASSERT_EQ(std::size(rows), allStores.size());
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        EXPECT_EQ(allStores[i], r.store) << "declaration order";
        EXPECT_EQ(storedValue(r.store), r.stored);
        EXPECT_EQ(parseStore(r.stored), r.store);
        EXPECT_EQ(displayName(r.store), r.displayName);
        EXPECT_EQ(searchCap(r.store), r.searchCap);
        EXPECT_EQ(sourceName(r.store), r.sourceName);
        EXPECT_EQ(searchPlatform(r.store), r.searchPlatform);
        EXPECT_EQ(isApple(r.store), r.isApple);
        EXPECT_EQ(usesNativeSearch(r.store), r.usesNativeSearch);
        // Has no column of its own: popularity is expected for exactly the stores that use native
        // search.
        EXPECT_EQ(hasAppleAdsPopularity(r.store), r.usesNativeSearch);
        EXPECT_EQ(searchHost(r.store), r.searchHost);
    }
    // The rows name the host constants instead of their texts, so they would still pass if two
    // constants became equal. These two lines compare the hosts with each other.
    EXPECT_EQ(searchHost(Store::iPad), searchHost(Store::appStore));
    EXPECT_NE(searchHost(Store::mac), searchHost(Store::appStore));
    // The middle dot is U+00B7 between two plain spaces.
    EXPECT_EQ(displayName(Store::iPad), "App Store \u00B7 iPad");
}

TEST(Store, ConstantsMatchTheTraits) {
    // TraitsTable expects the same caps and platform texts from the functions, so a change to one
    // of these values touches both tests.
    EXPECT_EQ(StoreConstants::appStoreCap, 250);
    EXPECT_EQ(StoreConstants::macCap, 15);
    EXPECT_EQ(StoreConstants::playCap, 30);
    EXPECT_EQ(StoreConstants::iPhonePlatform, "29");
    EXPECT_EQ(StoreConstants::iPadPlatform, "27");
    EXPECT_EQ(StoreConstants::appStoreUA,
              "AppStore/3.0 iOS/18.0 model/iPhone16,2 hwp/t8130 build/22A3354 (6; dt:300) AMS/1");
    // Adjacent literals are joined with nothing between them, hence the space at the end of the
    // first piece.
    EXPECT_EQ(StoreConstants::safariUA,
              "Mozilla/5.0 (Macintosh; Intel Mac OS X 14_0) AppleWebKit/605.1.15 (KHTML, like Gecko) "
              "Version/17.0 Safari/605.1.15");
    EXPECT_EQ(StoreConstants::chromeUA,
              "Mozilla/5.0 (Macintosh; Intel Mac OS X 14_0) AppleWebKit/537.36 (KHTML, like Gecko) "
              "Chrome/141.0.0.0 Safari/537.36");
}

TEST(Store, ParseIsExact) {
    // Parsing takes the stored text and nothing near it: no trimming, no change of case, and not
    // the enumerator's name. appStore and googlePlay are refused where ios and android are read.
    const char* rejected[] = {"IOS",      "Ios",        " ios",    "ios ", "ios\n", "",    "iphone",
                              "appStore", "googlePlay", "ANDROID", "iPad", "Mac",   "play"};
    for (const char* text : rejected)
        EXPECT_EQ(parseStore(text), std::nullopt) << "\"" << text << "\"";
    EXPECT_EQ(parseStore("android"), Store::googlePlay);
    // The length 4 brings the NUL into the view. Without it the literal would end after three
    // characters and read as ios.
    EXPECT_EQ(parseStore(std::string_view("ios\0", 4)), std::nullopt);
}

TEST(Store, JSON) {
    for (Store store : allStores) {
        // A store is encoded as a bare JSON string that holds its stored text, not as a number or
        // an object.
        EXPECT_EQ(JSON(store), JSON(std::string(storedValue(store))));
        EXPECT_EQ(JSON(store).get<Store>(), store);
    }
    EXPECT_EQ(writeJSON(JSON(std::vector<Store>(allStores.begin(), allStores.end()))),
              R"(["ios","ipad","mac","android"])");
    // A string that names no store is dataCorrupted, another JSON type is typeMismatch, and null
    // has a kind of its own.
    EXPECT_EQ(decodingFailure<Store>("\"IOS\""), DecodingError::Kind::dataCorrupted);
    EXPECT_EQ(decodingFailure<Store>("\"appStore\""), DecodingError::Kind::dataCorrupted);
    EXPECT_EQ(decodingFailure<Store>("0"), DecodingError::Kind::typeMismatch);
    EXPECT_EQ(decodingFailure<Store>("null"), DecodingError::Kind::valueNotFound);
}

TEST(Store, Hashing) {
    std::unordered_set<Store> set(allStores.begin(), allStores.end());
    // The set drops equal elements, so four entries mean that no two stores compare equal.
    EXPECT_EQ(set.size(), 4u);
}

TEST(MeasurementReasons, FailureReason) {
    // The position links three things: the name here, the entry in allFailureReasons and the
    // enumerator's number.
    const char* names[] = {"transient",   "blocked", "formatChanged", "invalidResponse",
                           "appNotFound", "offline", "dayEnded",      "runFailed"};
    ASSERT_EQ(std::size(names), allFailureReasons.size());
    for (size_t i = 0; i < std::size(names); ++i) {
        FailureReason reason = allFailureReasons[i];
        // offline must be number 5, for example. A reason inserted before it would shift it to 6
        // and fail here.
        EXPECT_EQ(static_cast<size_t>(reason), i) << "declaration order";
        EXPECT_EQ(storedValue(reason), names[i]);
        EXPECT_EQ(parseFailureReason(names[i]), reason);
        EXPECT_EQ(JSON(reason), JSON(names[i]));
        EXPECT_EQ(JSON(names[i]).get<FailureReason>(), reason);
    }
    EXPECT_EQ(parseFailureReason("offline"), FailureReason::offline);
    // noRunThatDay is a skip reason. The two vocabularies do not read each other's texts, and the
    // next test refuses offline in turn.
    for (const char* text : {"Offline", "OFFLINE", " offline", "", "noRunThatDay", "formatchanged"}) {
        EXPECT_EQ(parseFailureReason(text), std::nullopt) << text;
    }
    EXPECT_EQ(decodingFailure<FailureReason>("\"Offline\""), DecodingError::Kind::dataCorrupted);
    EXPECT_EQ(decodingFailure<FailureReason>("3"), DecodingError::Kind::typeMismatch);
}

TEST(MeasurementReasons, SkipReason) {
    const char* names[] = {"noRunThatDay", "notTrackedYet", "marketDisabled"};
    // The size has to match before the loop may use i for both the names and the list.
    ASSERT_EQ(std::size(names), allSkipReasons.size());
    for (size_t i = 0; i < std::size(names); ++i) {
        SkipReason reason = allSkipReasons[i];
        EXPECT_EQ(static_cast<size_t>(reason), i) << "declaration order";
        EXPECT_EQ(storedValue(reason), names[i]);
        EXPECT_EQ(parseSkipReason(names[i]), reason);
        EXPECT_EQ(JSON(reason).get<SkipReason>(), reason);
    }
    for (const char* text : {"NoRunThatDay", "offline", "", "marketdisabled"}) {
        EXPECT_EQ(parseSkipReason(text), std::nullopt) << text;
    }
    // transient is a failure reason: it has the right JSON type but names no skip reason, so the
    // kind is dataCorrupted and not typeMismatch.
    EXPECT_EQ(decodingFailure<SkipReason>("\"transient\""), DecodingError::Kind::dataCorrupted);
}

TEST(ListingField, StoredValues) {
    const char* names[] = {"name",
                           "subtitle",
                           "keywords",
                           "version",
                           "promotionalText",
                           "descriptionHash",
                           "screenshotsHash",
                           "shortDescription",
                           "rating",
                           "ratingCount",
                           "installs",
                           "icon"};
    // Guards the indexing below, and makes a new field fail until its stored name is added above.
    ASSERT_EQ(std::size(names), allListingFields.size());
    for (size_t i = 0; i < std::size(names); ++i) {
        ListingField field = allListingFields[i];
        EXPECT_EQ(static_cast<size_t>(field), i) << "declaration order";
        EXPECT_EQ(storedValue(field), names[i]);
        EXPECT_EQ(parseListingField(names[i]), field);
        EXPECT_EQ(JSON(field), JSON(names[i]));
        EXPECT_EQ(JSON(names[i]).get<ListingField>(), field);
    }
    // Close words are refused as well: the stored names are name and not title, descriptionHash
    // and not description.
    for (const char* text : {"Name", "title", "", "description", "ratingcount", " icon"}) {
        EXPECT_EQ(parseListingField(text), std::nullopt) << text;
    }
    EXPECT_EQ(decodingFailure<ListingField>("\"title\""), DecodingError::Kind::dataCorrupted);
    EXPECT_EQ(decodingFailure<ListingField>("[]"), DecodingError::Kind::typeMismatch);
}

TEST(AppFace, Equality) {
    EXPECT_TRUE(AppFace{}.empty());
    EXPECT_EQ(AppFace{}, AppFace{});
    const AppFace face{"https://example.com/i.png", 4.5, 120};
    EXPECT_FALSE(face.empty());
    EXPECT_EQ(face, (AppFace{"https://example.com/i.png", 4.5, 120}));
    // An absent value is unequal to a present one, so losing the count or the picture address
    // alone makes a different face.
    EXPECT_NE(face, (AppFace{"https://example.com/i.png", 4.5, std::nullopt}));
    EXPECT_NE(face, (AppFace{std::nullopt, 4.5, 120}));
    // A count of 0 is a value and not an absence, so this face is not empty.
    EXPECT_FALSE((AppFace{std::nullopt, std::nullopt, 0}).empty());
}

TEST(StoreFigures, Of) {
    using K = HistoryStatusKind;
    // Two flags and an optional status go in, one state comes out. An empty status means that none
    // is at hand.
    struct Case {
        bool downloads;
        bool accountSaved;
        std::optional<K> status;
        StoreFigures expected;
    };
    // The inputs are weighed in a fixed order. Downloads give known whatever else is set; without
    // them a missing account gives notConnected, even if the status is ready or failed; only then
    // does the status decide. With a saved account, no status and ready both give waiting, while
    // failed, roleMissing and permissionMissing keep their own state.
    const Case cases[] = {
        {true, false, std::nullopt, StoreFigures::known},  // downloads win over everything
        {true, true, K::failed, StoreFigures::known},
        {true, false, K::notConnected, StoreFigures::known},
        {false, false, std::nullopt, StoreFigures::notConnected},
        {false, false, K::failed, StoreFigures::notConnected},
        {false, false, K::ready, StoreFigures::notConnected},
        {false, true, std::nullopt, StoreFigures::waiting},
        {false, true, K::ready, StoreFigures::waiting},
        {false, true, K::failed, StoreFigures::failed},
        {false, true, K::notConnected, StoreFigures::notConnected},
        {false, true, K::preparing, StoreFigures::waiting},
        {false, true, K::roleMissing, StoreFigures::roleMissing},
        {false, true, K::permissionMissing, StoreFigures::permissionMissing},
        {false, true, K::reading, StoreFigures::waiting},
        {false, true, K::noCaptures, StoreFigures::waiting},
    };
    for (const auto& c : cases) {
        // A missing status is printed as -1. The parentheses around the choice are needed, because
        // << binds tighter than the conditional operator.
        EXPECT_EQ(storeFiguresOf(c.downloads, c.accountSaved, c.status), c.expected)
            << c.downloads << c.accountSaved << (c.status ? static_cast<int>(*c.status) : -1);
    }
}

TEST(StoreFigures, Connected) {
    EXPECT_TRUE(connected(StoreFigures::known));
    EXPECT_TRUE(connected(StoreFigures::waiting));
    EXPECT_TRUE(connected(StoreFigures::failed));  // failed is connected
    EXPECT_FALSE(connected(StoreFigures::notConnected));
    // The table above reaches this state and the next one with a saved account, yet neither counts
    // as connected.
    EXPECT_FALSE(connected(StoreFigures::permissionMissing));
    EXPECT_FALSE(connected(StoreFigures::roleMissing));
}

TEST(TermMatching, Same) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    // Two terms are the same when their normalised texts are equal. Normalising folds case, width
    // and accents, turns a run of whitespace into one space and drops it at both ends, but keeps
    // punctuation: e-mail and email stay apart. Full case folding may lengthen a text, as ß
    // becomes ss.
    const Case cases[] = {
        {"Café  Noir", " cafe noir", true},  // case, accent, repeated and leading spaces
        {"\xEF\xBC\xA3\xEF\xBD\x81\xEF\xBD\x86\xEF\xBD\x85", "cafe", true},  // full-width letters
        {"", "   ", true},               // both normalise to the empty text
        {"", "\t\n\u00A0\u2003", true},  // every whitespace character counts
        {"e-mail", "email", false},      // punctuation stays
        {"e-mail", "e mail", false},
        {"l'appli", "lappli", false},
        {"photo editor", "photo\u00A0editor", true},  // a no-break space is whitespace
        {"photo editor", "photo\r\neditor", true},
        {"Cafe\u0301", "café", true},  // decomposed and composed accents
        {"STRASSE", "straße", true},   // full case folding
        {"ｶﾀｶﾅ", "カタカナ", true},    // half-width katakana
        {"todo 2", "todo 3", false},
        {"app", "apps", false},
        {"été", "ete", true},
        {"Ünïcödé", "unicode", true},
        {"$ money", "money", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TermMatching::same(c.a, c.b), c.same) << "\"" << c.a << "\" vs \"" << c.b << "\"";
        // The order of the arguments must not matter, so each pair also runs reversed.
        EXPECT_EQ(TermMatching::same(c.b, c.a), c.same);
    }
    // Traced: the two leading spaces and the final tab go, the three inner spaces become one, and
    // É loses both its case and its accent.
    EXPECT_EQ(TermMatching::normalized("  Photo   Éditor\t"), "photo editor");
    EXPECT_EQ(TermMatching::normalized(""), "");
}

TEST(TextFolding, LowerAndUpperCasing) {
    // Unlike normalising a term, changing the case keeps the accents: ÉTÉ becomes été and not ete.
    EXPECT_EQ(lowercased("US"), "us");
    EXPECT_EQ(lowercased("PT-BR"), "pt-br");
    EXPECT_EQ(lowercased("ÉTÉ À ÅLAND"), "été à åland");  // not ASCII only
    EXPECT_EQ(lowercased("ΣΟΦΙΑ"), "σοφια");
    // The result can have more letters than the input: six become seven, because ß has SS as its
    // upper-case form.
    EXPECT_EQ(uppercased("straße"), "STRASSE");
    EXPECT_EQ(uppercased("br"), "BR");
    EXPECT_EQ(lowercased(""), "");
}

}  // namespace StoreTests
