/*
 * Checks how a Google Play search is asked for and read: PlaySearch::request builds the URL, and
 * PlaySearch::parse turns a page body and the searched term into a SearchPage or throws a
 * ParseError. Pages are recorded, hand-made or assembled here, where item or featured blocks go
 * into sections and searchPage wraps the sections in a page. The builders put values at fixed
 * array positions, so these must agree with the positions the parser reads. Expected errors are
 * largely compared by value, which also settles which check is reported when a page breaks several
 * rules. The notice and range helpers of PlaySearch are called directly near the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "QuorvelCore/Base/AnswerJSON.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/ParseError.h"
#include "QuorvelCore/GooglePlay/PlaySearch.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "support/AlteredPages.h"
#include "support/AnswerValues.h"
#include "support/Fixtures.h"
#include "support/Values.h"

namespace quorvel {
namespace {

using testvalues::thrown;

// Hand-made pages only; the recorded ones are loaded with fixtures::storeFixture.
std::string ownFixture(const std::string& name) {
    return fixtures::handMade("play-search", name);
}

// Pages built in the store's layout, for the cases that need many variants.
JSON nulls(size_t count) {
    // Unfilled slots stay null and read as absent fields. The count must exceed the highest index
    // a builder fills, such as 11 slots for index 10.
    return JSON(JSON::array_t(count, nullptr));
}

// One list entry. The app block is wrapped in an array, so from the entry the package is at
// [0][0][0], the icon at [0][1][3][2], the rating at [0][4][1] and the link at [0][10][4][2]. The
// package is written twice, in slot 0 and in the link, and the parser refuses an item where the
// two disagree.
JSON item(const std::string& package, std::optional<std::string> title, JSON icon = nullptr,
          JSON rating = nullptr) {
    JSON app = nulls(11);
    app[0] = JSON::array({package, 7});
    app[1] = JSON::array({nullptr, 2, nullptr, JSON::array({nullptr, nullptr, icon})});
    // Without a title slot 3 stays null, which the titleless case in UnreadablePages depends on.
    if (title)
        app[3] = *title;
    app[4] = JSON::array({"rating", rating});
    app[10] = JSON::array({nullptr, nullptr, nullptr, nullptr,
                           JSON::array({nullptr, nullptr, "/store/apps/details?id=" + package})});
    return JSON::array({app});
}

// Puts the kind at section[3][1][0][0]. The section is taken by value, so the caller's copy stays
// unmarked; it should have at least four slots.
JSON withKind(JSON section, const std::string& kind) {
    section[3] = JSON::array({"token", JSON::array({JSON::array({kind, 2}), nullptr, nullptr, 0})});
    return section;
}

// The items land at section[22][0], the same place the altered recorded pages edit. An empty kind
// leaves slot 3 null, giving an unmarked list that states no start position.
JSON list(const std::string& kind, JSON items) {
    JSON section = nulls(23);
    section[22] = JSON::array({std::move(items)});
    return kind.empty() ? section : withKind(section, kind);
}

// items(2) gives com.list.app0 and com.list.app1, titled "App 0" and "App 1". Two calls with one
// stem repeat the same packages, so a test that must tell two lists apart passes another stem.
JSON items(int count, const std::string& stem = "com.list.app") {
    JSON all = JSON::array();
    for (int i = 0; i < count; ++i)
        all.push_back(item(stem + std::to_string(i), "App " + std::to_string(i)));
    return all;
}

// A featured card as the store writes it now: title and app block inside the card value at (23).
JSON featured(const std::string& package, JSON title, double rating = 4.5) {
    // The package appears only in the link at card[10][0][2], so a bad package string makes the
    // card's package unreadable. The title is a JSON value so that a test can pass something other
    // than text. In the app block the rating is at [51][0][1] and the rating count, fixed at 10,
    // at [51][2][1]; no icon is set.
    JSON app = nulls(96);
    app[0] = JSON::array({title});
    app[51] = JSON::array({JSON::array({"r", rating}), nullptr, JSON::array({"n", 10})});
    JSON card = nulls(17);
    card[16] = JSON::array({nullptr, nullptr, app});
    card[10] = JSON::array({JSON::array({nullptr, nullptr, "/store/apps/details?id=" + package})});
    JSON section = nulls(24);
    section[23] = card;
    return section;
}

// The notices sit at section[25][0], one array deeper than the slot itself.
JSON notices(JSON all) {
    JSON section = nulls(26);
    section[25] = JSON::array({std::move(all)});
    return section;
}

// A page with that title (none when it is empty) and a "ds:4" block holding the sections.
std::string page(const std::string& title, const JSON& sections) {
    // An empty title drops the whole tag instead of writing an empty one, so the case tests a page
    // with no title at all.
    const std::string head = title.empty() ? "" : "<title>" + title + "</title>";
    // The two arrays around the sections put them at data[0][1], the path named by the
    // "ds:4[0][1]" error.
    return "<html><head>" + head + "</head><body><script>AF_initDataCallback({key: 'ds:4', " +
           "hash: '7', data:" + JSON::array({JSON::array({nullptr, sections})}).dump() +
           ", sideChannel: {}});</script></body></html>";
}

// The title carries the default term of read(), so the term check passes unless a test gives
// another term or title.
std::string searchPage(const JSON& sections) {
    return page("photo editor - Apps on Google Play", sections);
}

// Gives no asked language. The tests of the declared language call PlaySearch::parse themselves.
SearchPage read(const std::string& body, const std::string& term = "photo editor") {
    return PlaySearch::parse(body, term);
}

// The plus must become %2B, because a bare + in a query stands for a space and "1+1 math" would be
// searched as "1 1 math". The real space becomes %20. The language keeps its spelling while the
// country is upper-cased, br to BR.
TEST(PlaySearchRequest, SendsTheTermAsAPlusAndTheMarketUnchangedButTheCountry) {
    const HTTPRequest request = PlaySearch::request("1+1 math", "pt-BR", "br");
    EXPECT_EQ(request.url, "https://play.google.com/store/search?q=1%2B1%20math&c=apps&hl=pt-BR&gl=BR");
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.headers,
              (std::map<std::string, std::string>{{"User-Agent", std::string(StoreConstants::chromeUA)}}));
    EXPECT_FALSE(request.body);
}

// A bare & would end the q parameter and a bare # the whole query, so the term is percent-encoded,
// with é as its two UTF-8 bytes. The language goes through the same encoding: "fr&x=1" stays one
// hl value and adds no parameter x.
TEST(PlaySearchRequest, NoTermCanChangeTheQuery) {
    EXPECT_EQ(PlaySearch::request("a&b=c#d+e", "en", "us").url,
              "https://play.google.com/store/search?q=a%26b%3Dc%23d%2Be&c=apps&hl=en&gl=US");
    EXPECT_EQ(PlaySearch::request("café", "fr&x=1", "fr").url,
              "https://play.google.com/store/search?q=caf%C3%A9&c=apps&hl=fr%26x%3D1&gl=FR");
}

// The first id comes from the card and the other 19 from the list, so the expected order also
// checks how the two are joined.
TEST(PlaySearchRecorded, PandaReadsTheFeaturedCardThenTheList) {
    const SearchPage result = read(fixtures::storeFixture("play-search/panda-en-us-2026.html"), "panda");
    const std::vector<std::string> ids = {
        "com.pandaexpress.app",
        "com.sinyee.babybus.restaurant",
        "com.yq.xmmg.gp",
        "com.panda.mouse",
        "com.hungrypanda.web.merchant",
        "com.sgn.pandapop.gp",
        "com.pandavpn.androidproxy",
        "com.sinyee.babybus.cube.global",
        "com.sinyee.babybus.foodstreetII",
        "com.sinyee.babybus.kitchens",
        "com.sinyee.babybus.world",
        "com.sinyee.babybus.factoryII",
        "com.sinyee.babybus.taxi",
        "com.sinyee.babybus.garden",
        "com.sinyee.babybus.snacks",
        "com.sinyee.babybus.delicious",
        "com.sinyee.babybus.icecream",
        "com.pandasecurity.pandaav",
        "com.sinyee.babybus.shopping",
        "com.sinyee.babybus.foodcity",
    };
    EXPECT_EQ(result.ids, ids);
    EXPECT_EQ(result.totalCount, 20);
    EXPECT_EQ(result.termEcho, "panda");
    EXPECT_FALSE(result.spellCorrection);
    EXPECT_FALSE(result.storefront);
    // An assertion that stops the test, since indexing a shorter vector below would be undefined.
    ASSERT_EQ(result.top.size(), 20u);
    EXPECT_EQ(result.top[0], (SearchEntry{"com.pandaexpress.app", "Panda Express", std::nullopt}));
    EXPECT_EQ(result.top[1].name, "Little Panda's Restaurant");
    EXPECT_EQ(result.top[6].name, "PandaVPN: Fast & Private VPN");
    EXPECT_EQ(result.top[19].name, "Little Panda's Restaurant Chef");

    ASSERT_EQ(result.faces.size(), 20u);
    const AppFace& card = result.faces.at("com.pandaexpress.app");
    EXPECT_EQ(card.icon,
              "https://play-lh.googleusercontent.com/zAsMei2ck_WjsjJOqt7nGY6if-_0KByzcaEna1SJm0hgxp0duqq-"
              "eGonDEKpjnF_eiQdWPKUE51qDolkvYP7qw=s128");
    // With value_or(0) a missing rating fails as a wrong number instead of reading an empty
    // optional.
    EXPECT_DOUBLE_EQ(card.rating.value_or(0), 4.596675);
    EXPECT_EQ(card.ratingCount, 66991);
    const AppFace& listed = result.faces.at("com.sinyee.babybus.restaurant");
    EXPECT_EQ(listed.icon,
              "https://play-lh.googleusercontent.com/kKqTXmLFJJ_ECrjLwaunpQXB0Om26SfZ_Safc6-FLr6C9umwrPu-"
              "ts9WznCCZc3PVTuzEF434JR0sWFQH2if2w=s128");
    EXPECT_DOUBLE_EQ(listed.rating.value_or(0), 4.192623);
    // The rating count is given for the card but not for this listed app, so an absent count is
    // normal and must not turn into zero.
    EXPECT_FALSE(listed.ratingCount);
    EXPECT_FALSE(result.faces.at("com.hungrypanda.web.merchant").rating);  // shown without stars
}

TEST(PlaySearchRecorded, WhereAmIReadsThirtyListedApps) {
    const SearchPage result =
        read(fixtures::storeFixture("play-search/where-am-i-en-us-2026.html"), "where am i");
    // Must stop the test on a wrong size: begin() + 5 and ids[29] below are valid only with enough
    // entries. Thirty is also the cap that KeepsTheFirstThirty checks.
    ASSERT_EQ(result.ids.size(), 30u);
    EXPECT_EQ(result.totalCount, 30);
    const std::vector<std::string> firstFive(result.ids.begin(), result.ids.begin() + 5);
    EXPECT_EQ(firstFive, (std::vector<std::string>{"net.aleksandre.android.whereami",
                                                   "com.bigdatacloud.whereami", "me.syncrex.where_am_i",
                                                   "com.whereami.mylocation", "com.whereami.nesimapps"}));
    EXPECT_EQ(result.ids[13], "com.google.android.apps.maps");
    EXPECT_EQ(result.ids[29], "com.amazon.mShop.android.shopping");
    EXPECT_EQ(result.top[0].name, "Where Am I - Find My Location");
    EXPECT_EQ(result.top[22].name, "OsmAnd \u2014 Maps & GPS Offline");
    EXPECT_EQ(result.top[23].name, "Google\u2019s Find Hub");
    EXPECT_EQ(result.top[29].name, "Amazon Shopping");
    EXPECT_EQ(result.faces.size(), 30u);
    EXPECT_FALSE(result.spellCorrection);
}

TEST(PlaySearchRecorded, AnotherTermIsAMismatch) {
    // thrown hands back the caught error, or nothing when the call returned, so the result has to
    // be tested before it is dereferenced. The mismatch names the asked term first and the page's
    // own term second.
    auto error = thrown<ParseError>(
        [] { read(fixtures::storeFixture("play-search/panda-en-us-2026.html"), "red panda"); });
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, ParseError::termMismatch("red panda", "panda"));
}

// The recorded pages altered as a change of the store's layout, or a page that is no search page,
// would alter them: each is an unreadable answer, never a term mismatch or results read wrong. Only a
// result section that is there but empty reads as no results, as a rare term gives.
TEST(PlaySearchRecorded, AlteredPagesAreUnreadableOrEmptyButNeverAnotherTerm) {
    using testing::replacedAll;
    using testing::withDataBlock;
    struct Page {
        std::string file;
        std::string term;
    };
    const Page pages[] = {{"play-search/panda-en-us-2026.html", "panda"},
                          {"play-search/where-am-i-en-us-2026.html", "where am i"}};
    // Three outcomes are possible. With error set, exactly that error is expected; otherwise, with
    // unreadable set, any error but a term mismatch or a server error; with neither, the page must
    // parse and be empty. The exact error is looked at first, so unreadable has no effect beside
    // it.
    struct Alteration {
        std::string what;
        std::function<std::string(const std::string& page, const std::string& term)> alter;
        std::optional<ParseError> error;  // none: an empty page, unless `unreadable`
        bool unreadable = false;          // any error of an unreadable answer
    };
    // The explicit JSON& return type matters: without it the lambda would return a copy, and edits
    // to the sections would never reach the page.
    const auto sections = [](JSON& data) -> JSON& { return data[0][1]; };
    // The first three alterations hide the block by renaming its key, and two of them also change
    // the term in the title. All three expect the missing block, so that must be reported ahead of
    // a term mismatch.
    const std::vector<Alteration> alterations = {
        {"a consent page served with 200",
         [](const std::string& page, const std::string& term) {
             return replacedAll(replacedAll(page, term + " - Android Apps on Google Play",
                                            "Before you continue to Google Play"),
                                "key: 'ds:4'", "key: 'ds:9'");
         },
         ParseError::missing("ds:4")},
        {"an error page that names another term",
         [](const std::string& page, const std::string& term) {
             return replacedAll(
                 replacedAll(page, term + " - Android Apps", "Something went wrong - Android Apps"),
                 "key: 'ds:4'", "key: 'ds:9'");
         },
         ParseError::missing("ds:4")},
        {"the search block under another key",
         [](const std::string& page, const std::string&) {
             return replacedAll(page, "key: 'ds:4'", "key: 'ds:9'");
         },
         ParseError::missing("ds:4")},
        {"the sections moved",
         [&](const std::string& page, const std::string&) {
             return withDataBlock(page, "ds:4", [](JSON& data) {
                 // Shifts the sections from data[0][1] to data[0][2] and leaves null in their old
                 // place, which must not pass for an empty page.
                 data[0] = JSON::array({nullptr, nullptr, data[0][1]});
             });
         },
         ParseError::missing("ds:4[0][1]")},
        {"the result list moved out of its section",
         [&](const std::string& page, const std::string&) {
             return withDataBlock(page, "ds:4", [&](JSON& data) {
                 for (JSON& section : sections(data)) {
                     // The size is tested first because shorter sections have no slot 22, and a
                     // null there means the section holds no list. The list then moves from
                     // [22][0] to [22][1].
                     if (section.size() > 22 && !section[22].is_null())
                         section[22] = JSON::array({nullptr, section[22][0]});
                 }
             });
         },
         std::nullopt, true},
        {"every item wrapped once more",
         [&](const std::string& page, const std::string&) {
             return withDataBlock(page, "ds:4", [&](JSON& data) {
                 for (JSON& section : sections(data)) {
                     if (section.size() > 22 && !section[22].is_null()) {
                         // With one more array around each entry, the block that was entry[0] is
                         // now entry[0][0], so no package is found where it is read. The items are
                         // still there, so this must fail and not count as an empty list.
                         for (JSON& entry : section[22][0])
                             entry = JSON::array({entry});
                     }
                 }
             });
         },
         ParseError::missing("item package")},
        {"the result section there but empty, no featured card",
         [&](const std::string& page, const std::string&) {
             return withDataBlock(page, "ds:4", [&](JSON& data) {
                 // Collected apart and assigned after the loop, since replacing the array while
                 // walking it would invalidate the loop. Sections without a list are dropped, card
                 // included, which leaves the emptied list as the one sign of a result page.
                 JSON kept = JSON::array();
                 for (JSON& section : sections(data)) {
                     if (section.size() > 22 && !section[22].is_null()) {
                         section[22][0] = JSON::array();
                         kept.push_back(section);
                     }
                 }
                 sections(data) = kept;
             });
         },
         std::nullopt},
    };
    for (const Page& recorded : pages) {
        const std::string original = fixtures::storeFixture(recorded.file);
        for (const Alteration& alteration : alterations) {
            SCOPED_TRACE(recorded.term + ": " + alteration.what);
            const std::string altered = alteration.alter(original, recorded.term);
            // Catches an alteration that matched nothing in the recorded page; the checks below
            // would otherwise judge the unaltered page.
            ASSERT_NE(altered, original);
            const std::optional<ParseError> error = thrown<ParseError>([&] { read(altered, recorded.term); });
            if (alteration.error) {
                ASSERT_TRUE(error) << "read as a page";
                EXPECT_EQ(*error, *alteration.error);
            } else if (alteration.unreadable) {
                ASSERT_TRUE(error) << "read as a page";
                // The two recorded pages need not fail with the same error here, so only the two
                // kinds that would mislead are ruled out.
                EXPECT_FALSE(error->get<ParseError::TermMismatch>() || error->get<ParseError::ServerError>())
                    << "not counted as unreadable";
            } else {
                ASSERT_FALSE(error);
                // Parsed a second time because the first call kept only the error and dropped the
                // page.
                const SearchPage emptied = read(altered, recorded.term);
                EXPECT_TRUE(emptied.ids.empty());
                // An emptied list is no notice of the store's that nothing matched.
                EXPECT_FALSE(emptied.noResultsNotice);
            }
        }
    }
}

// The row of similar apps between card and list is passed over: its app must be neither in ids nor
// in faces, and the list follows the card directly.
TEST(PlaySearchPage, FeaturedCardThenSimilarRowThenList) {
    const SearchPage result = read(ownFixture("featured-similar-list.html"));
    EXPECT_EQ(result.ids, (std::vector<std::string>{"com.card.editor", "com.list.first", "com.list.second"}));
    EXPECT_FALSE(result.noResultsNotice);
    EXPECT_EQ(result.top[0].name, "Card Photo Editor");
    EXPECT_EQ(result.top[1].name, "Photo & Video");
    EXPECT_EQ(result.faces.at("com.card.editor"),
              (AppFace{"https://play-lh.googleusercontent.com/card=s128", 4.5, 1200}));
    // A rating written as an integer still reads; an item without an icon has none.
    EXPECT_EQ(result.faces.at("com.list.first"),
              (AppFace{"https://play-lh.googleusercontent.com/first=s128", 4.0, {}}));
    EXPECT_EQ(result.faces.at("com.list.second"), (AppFace{std::nullopt, 3.25, std::nullopt}));
    EXPECT_FALSE(result.faces.contains("com.similar.one"));
}

// Finding nothing is a valid answer and throws no ParseError. The notice flag tells it apart from
// an empty result list, which gives the same empty ids with the flag unset.
TEST(PlaySearchPage, NoResultsNoticeGivesAnEmptyPage) {
    const SearchPage result = read(ownFixture("no-results.html"), "zzqxv");
    EXPECT_TRUE(result.noResultsNotice);
    EXPECT_TRUE(result.ids.empty());
    EXPECT_EQ(result.totalCount, 0);
    EXPECT_TRUE(result.top.empty());
    EXPECT_EQ(result.termEcho, "zzqxv");
}

// The correction is reported beside the results and replaces nothing: the page still has to answer
// the misspelled term that was asked, and its list is read as usual.
TEST(PlaySearchPage, SpellingNoticeGivesTheCorrection) {
    const SearchPage result = read(ownFixture("correction.html"), "photo editer");
    EXPECT_EQ(result.spellCorrection, "photo editor");
    EXPECT_EQ(result.ids, std::vector<std::string>{"com.photo.editor"});
}

// The status has to win over the checks for title and block. The second body has neither, yet it
// must give 503 and not a missing field.
TEST(PlaySearchPage, TheStoresErrorPageIsAServerError) {
    auto error = thrown<ParseError>([] { read(ownFixture("error-502.html")); });
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, ParseError::serverError(502));
    // Without a title as well.
    error = thrown<ParseError>([] { read("<p>Error 503 (Service Unavailable)"); });
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, ParseError::serverError(503));
}

TEST(PlaySearchPage, UnreadablePages) {
    JSON fortyWithTitleless = items(40);
    // Entry 34 lies past the cap of 30 and would never be returned, but its missing title still
    // refuses the page: the list is checked before it is cut.
    fortyWithTitleless[34] = item("com.list.nameless", std::nullopt);
    JSON linked = items(1);
    // The path runs through entry 0, its app block and the link at [10][4][2]. Slot 0 still says
    // com.list.app0, so package and link now disagree.
    linked[0][0][10][4][2] = "/store/apps/details?id=com.other.app";
    struct Case {
        std::string what;
        std::string body;
        ParseError expected;
    };
    // The number in a list's kind counts from zero and must equal the number of cards read. After
    // one card, range_0 would put the list at position 1, which the card already holds, so it is
    // refused, while range_1 is right. Apps in an unread section ahead of a marked list also
    // refuse the page, since results could be lost unnoticed. The first case has no sections at
    // all and still expects the mismatch, so the term is compared before a list is looked for.
    const Case cases[] = {
        {"another term", page("photo editer - Apps on Google Play", JSON::array()),
         ParseError::termMismatch("photo editor", "photo editer")},
        {"no title", page("", JSON::array({list("", items(1))})), ParseError::missing("title")},
        {"no block", "<title>photo editor - Apps on Google Play</title>", ParseError::missing("ds:4")},
        {"block without sections",
         "<title>photo editor</title>AF_initDataCallback({key: 'ds:4', data:[[1]], sideChannel: "
         "{}});</script>",
         ParseError::missing("ds:4[0][1]")},
        {"no list, no card, no notice", searchPage(JSON::array({withKind(nulls(5), "similar_apps")})),
         ParseError::missing("ds:4 result list")},
        {"notice of another kind",
         searchPage(JSON::array({notices(JSON::array({JSON::array({nullptr, nullptr, 2})}))})),
         ParseError::missing("ds:4 result list")},
        {"card without a package", searchPage(JSON::array({featured("not a package", "Card")})),
         ParseError::missing("featured card package")},
        {"card without a title", searchPage(JSON::array({featured("com.card.app", 3)})),
         ParseError::missing("featured card title")},
        {"list starting at the card",
         searchPage(JSON::array(
             {featured("com.card.app", "Card"), list("search_results_cluster_apps_range_0", items(2))})),
         ParseError::malformed("the list starts at position 1 but 1 featured apps were read")},
        {"list range starting at the card",
         searchPage(JSON::array(
             {featured("com.card.app", "Card"), list("search_results_cluster_apps_range_0_20", items(2))})),
         ParseError::malformed("the list starts at position 1 but 1 featured apps were read")},
        {"row before the list",
         searchPage(JSON::array({withKind(list("", items(1, "com.row.app")), "top_charts"),
                                 list("search_results_cluster_apps_range_0_30", items(2))})),
         ParseError::malformed("an unread section before the list holds com.row.app0")},
        {"linking section between unmarked and marked lists",
         searchPage(
             JSON::array({list("", JSON::array()), JSON::array({"/store/apps/details?id=com.between.app"}),
                          list("search_results_cluster_apps_range_0_30", items(2))})),
         ParseError::malformed("an unread section before the list holds com.between.app")},
        {"card listed again",
         searchPage(JSON::array(
             {featured("com.list.app1", "Card"), list("search_results_cluster_apps_range_1_20", items(3))})),
         ParseError::malformed("duplicate results")},
        {"item without package",
         searchPage(JSON::array({list("", JSON::array({JSON::array({JSON::array({nullptr})})}))})),
         ParseError::missing("item package")},
        {"item with a bad package",
         searchPage(JSON::array({list("", JSON::array({item("bad..name", "x")}))})),
         ParseError::malformed("package bad..name")},
        {"item linking elsewhere", searchPage(JSON::array({list("", linked)})),
         ParseError::malformed("package com.list.app0 links to /store/apps/details?id=com.other.app")},
        {"item past the cap without a title", searchPage(JSON::array({list("", fortyWithTitleless)})),
         ParseError::malformed("title of com.list.nameless")},
        {"broken block",
         "<title>photo editor</title>AF_initDataCallback({key: 'ds:4', data:[[, sideChannel: {}});</script>",
         ParseError::malformed("not JSON")},
    };
    // The assertion ends the test at the first body that parses, so later cases do not run then; a
    // wrong error is only noted and the loop goes on.
    for (const Case& c : cases) {
        auto error = thrown<ParseError>([&] { read(c.body); });
        ASSERT_TRUE(error) << c.what;
        EXPECT_EQ(*error, c.expected) << c.what << ": " << error->what();
    }
}

// A marked list settles the choice and later lists are not appended to it, whereas an empty
// unmarked list still gives way to a marked one. An empty list is a valid result, with or without
// a card before it. Links count only inside array sections: the bare string naming com.text.app is
// skipped and does not refuse the page.
TEST(PlaySearchPage, ListChoice) {
    struct Case {
        std::string what;
        JSON sections;
        std::vector<std::string> ids;
    };
    const Case cases[] = {
        {"list after one card from position 1",
         JSON::array(
             {featured("com.card.app", "Card"), list("search_results_cluster_apps_range_1", items(2))}),
         {"com.card.app", "com.list.app0", "com.list.app1"}},
        {"unmarked list only", JSON::array({list("", items(2))}), {"com.list.app0", "com.list.app1"}},
        {"a later marked list replaces an empty unmarked one",
         JSON::array({list("", JSON::array()),
                      list("search_results_cluster_apps_range_0_30", items(1, "com.marked.app"))}),
         {"com.marked.app0"}},
        {"after a marked list others are ignored",
         JSON::array({list("search_results_cluster_apps_range_0_30", items(1)),
                      list("search_results_cluster_apps_range_0_30", items(1, "com.later.app"))}),
         {"com.list.app0"}},
        {"an empty list after a card",
         JSON::array({featured("com.card.app", "Card"), list("", JSON::array())}),
         {"com.card.app"}},
        {"a card alone", JSON::array({featured("com.card.app", "Card &amp; Co")}), {"com.card.app"}},
        {"non-array sections are skipped",
         JSON::array({7, "details?id=com.text.app", list("", items(1))}),
         {"com.list.app0"}},
        {"an empty list", JSON::array({list("search_results_cluster_apps_range_0_30", JSON::array())}), {}},
    };
    for (const Case& c : cases) {
        const SearchPage result = read(searchPage(c.sections));
        EXPECT_EQ(result.ids, c.ids) << c.what;
        // The total is the number of ids kept, cards included, and not a figure read from the
        // page.
        EXPECT_EQ(result.totalCount, static_cast<int64_t>(c.ids.size())) << c.what;
    }
    // Titles arrive HTML-escaped, so &amp; has to be decoded before the name is shown.
    EXPECT_EQ(read(searchPage(JSON::array({featured("com.card.app", "Card &amp; Co")}))).top[0].name,
              "Card & Co");
}

// The count tells how many leading ids are cards and so where the list begins. One card before two
// listed apps gives three ids but a count of 1.
TEST(PlaySearchPage, CountsTheFeaturedCardsAmongTheIDs) {
    EXPECT_EQ(
        read(searchPage(JSON::array({featured("com.card.app", "Card"), list("", JSON::array())}))).featured,
        1);
    EXPECT_EQ(read(searchPage(JSON::array({featured("com.card.app", "Card"),
                                           list("search_results_cluster_apps_range_1", items(2))})))
                  .featured,
              1);
    EXPECT_EQ(read(searchPage(JSON::array({list("", items(2))}))).featured, 0);
}

// A store that serves the visitor's language whatever was asked answers for another storefront:
// with the language asked, a page declaring another is refused, never read in its order.
TEST(PlaySearchPage, APageInAnotherLanguageThanAskedIsForAnotherStorefront) {
    // Holds the whole page as text. Its bare <html> tag is what declaring() swaps for the tag
    // under test.
    const std::string sections = searchPage(JSON::array({list("", items(2))}));
    const auto declaring = [&](const std::string& tag) {
        return quorvel::testing::replacedAll(sections, "<html>", tag);
    };
    struct Case {
        std::string tag;
        std::optional<std::string> asked;
        std::optional<ParseError> error;
    };
    // Tag and attribute names match in any case, with double, single or no quotes. A region alone
    // makes no mismatch, so en-US serves en. A page without a lang attribute passes, and xml:lang
    // or data-lang do not count as one. With no language asked nothing is compared. The error
    // keeps the asked tag as given but lower-cases the declared one, de-DE to de-de.
    const Case cases[] = {
        {"<html lang=\"de\" dir=\"ltr\">", "en", ParseError::storefrontMismatch("en", "de")},
        {"<HTML LANG='de-DE'>", "en-GB", ParseError::storefrontMismatch("en-GB", "de-de")},
        {"<html lang=\"en-US\">", "en", std::nullopt},
        {"<html dir=\"ltr\" lang=pt-BR>", "pt-BR", std::nullopt},
        {"<html>", "en", std::nullopt},
        {"<html xml:lang=\"\" data-lang=\"de\">", "en", std::nullopt},
        {"<html lang=\"de\">", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        const std::string body = declaring(c.tag);
        // The view points into c.asked, which outlives the call. It stays empty for the case that
        // asks for no language.
        std::optional<std::string_view> asked;
        if (c.asked)
            asked = *c.asked;
        const std::optional<ParseError> error =
            thrown<ParseError>([&] { PlaySearch::parse(body, "photo editor", asked); });
        EXPECT_EQ(error, c.error);
    }
}

// The store's pages may declare an older or a macrolanguage code for the language asked: the same
// language under another code is the storefront asked, both ways and in any case; two languages are
// still two ("nb" and "nn" are both Norwegian's, not each other's).
TEST(PlaySearchPage, APageDeclaringTheAskedLanguageUnderAnotherCodeIsItsOwn) {
    const std::string sections = searchPage(JSON::array({list("", items(2))}));
    const auto upper = [](std::string text) {
        // The lambda takes unsigned char because toupper is undefined for negative values other
        // than EOF, which a plain char can hold.
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return std::toupper(c); });
        return text;
    };
    // Hides the read() above within this test: it passes the asked language on and gives back the
    // error, or nothing when the page is accepted.
    const auto read = [&](const std::string& declared, const std::string& asked) {
        const std::string body =
            quorvel::testing::replacedAll(sections, "<html>", "<html lang=\"" + declared + "\">");
        return thrown<ParseError>([&] { PlaySearch::parse(body, "photo editor", asked); });
    };
    // "no" matches both "nb" and "nn", yet those two must stay apart below, so the relation is not
    // transitive. Mapping each code to a single canonical one would make "nb" equal "nn" and break
    // that. The last rows differ by region alone; zh-HK and zh-TW agree because both use
    // Traditional script.
    const std::pair<std::string, std::string> aliases[] = {
        {"iw", "he"},    {"in", "id"},       {"ji", "yi"},        {"jw", "jv"},       {"no", "nb"},
        {"no", "nn"},    {"tl", "fil"},      {"mo", "ro"},        {"sh", "sr"},       {"iw-IL", "he"},
        {"en-GB", "en"}, {"pt-BR", "pt-PT"}, {"es-ES", "es-419"}, {"zh-HK", "zh-TW"},
    };
    for (const auto& [older, current] : aliases) {
        for (const auto& [declared, asked] : {std::pair{older, current}, std::pair{current, older}}) {
            EXPECT_EQ(read(declared, asked), std::nullopt) << declared << " for " << asked;
            EXPECT_EQ(read(upper(declared), upper(asked)), std::nullopt) << declared << " for " << asked;
        }
    }
    const auto lower = [](std::string text) {
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        return text;
    };
    // Other languages, or one language in another script: a Simplified Chinese page for a
    // Traditional Chinese storefront is that other storefront's.
    const std::pair<std::string, std::string> apart[] = {
        {"nb", "nn"},       {"he", "yi"},       {"id", "ms"},           {"sr", "hr"},
        {"zh-CN", "zh-TW"}, {"zh-CN", "zh-HK"}, {"sr-Latn", "sr-Cyrl"},
    };
    for (const auto& [one, other] : apart) {
        // For a zh-CN page when zh-TW was asked, the expected error holds "zh-TW" as given and
        // "zh-cn" in lower case.
        for (const auto& [declared, asked] : {std::pair{one, other}, std::pair{other, one}})
            EXPECT_EQ(read(declared, asked), ParseError::storefrontMismatch(asked, lower(declared)))
                << declared << " for " << asked;
    }
    // A declared tag whose first subtag is empty or no letters names no language.
    for (const std::string declared : {"-fr", "_ja", "-", "1-en"}) {
        // A later subtag must not stand in for the bad first one: "-fr" is refused even when "fr"
        // was asked, and "1-en" even for "en". This differs from a page with no lang attribute,
        // which is accepted.
        for (const std::string asked : {"en", "fr", "ja"})
            EXPECT_EQ(read(declared, asked), ParseError::storefrontMismatch(asked, declared))
                << declared << " for " << asked;
    }
}

// Total, names and faces all follow the cap: of app0 to app39 the last kept is app29, the total is
// 30 and not 40, and app35 leaves no face behind.
TEST(PlaySearchPage, KeepsTheFirstThirty) {
    const SearchPage result = read(searchPage(JSON::array({list("", items(40))})));
    ASSERT_EQ(result.ids.size(), 30u);
    EXPECT_EQ(result.totalCount, 30);
    EXPECT_EQ(result.ids.back(), "com.list.app29");
    EXPECT_EQ(result.top.size(), 30u);
    EXPECT_EQ(result.faces.size(), 30u);
    EXPECT_FALSE(result.faces.contains("com.list.app35"));
}

TEST(PlaySearchPage, CardFaceWinsAndTheCapComesBeforeTheDuplicateCheck) {
    // The card's app listed again at position 31 is cut off by the cap and is no duplicate.
    JSON listed = items(29);
    // One card and 29 items fill the 30 places, so this entry is the first one cut. Its icon and
    // its rating of 1 differ from the card's, so a face taken from it would show in the last
    // check.
    listed.push_back(item("com.card.app", "Card again", "https://play-lh.googleusercontent.com/other", 1));
    const SearchPage result =
        read(searchPage(JSON::array({featured("com.card.app", "Card", 4.5), list("", listed)})));
    ASSERT_EQ(result.ids.size(), 30u);
    EXPECT_EQ(result.ids.front(), "com.card.app");
    EXPECT_EQ(result.faces.at("com.card.app"), (AppFace{std::nullopt, 4.5, 10}));
}

// An icon or rating of the wrong type is left out of the face and does not refuse the page. The
// number 12 and the text "no address" give no icon, and the quoted "4.5" gives no rating, while
// the integer 4 reads as 4.0. A size ending already on the address is replaced, =w10 by =s128.
TEST(PlaySearchPage, ItemFaces) {
    JSON odd =
        JSON::array({item("com.a.one", "One", 12, 4), item("com.a.two", "Two", "no address", "4.5"),
                     item("com.a.three", "Three", "https://play-lh.googleusercontent.com/p/x=w10", 2.5)});
    const SearchPage result = read(searchPage(JSON::array({list("", odd)})));
    EXPECT_EQ(result.faces.at("com.a.one"), (AppFace{std::nullopt, 4.0, std::nullopt}));
    EXPECT_EQ(result.faces.at("com.a.two"), AppFace{});
    EXPECT_EQ(result.faces.at("com.a.three"),
              (AppFace{"https://play-lh.googleusercontent.com/p/x=s128", 2.5, std::nullopt}));
}

TEST(PlaySearchNotices, NoResultsAndCorrection) {
    // The kind goes to slot 2 and the link to [3][4][2]. A null link leaves slot 3 out entirely,
    // so the notice has just three entries.
    auto notice = [](JSON kind, JSON link) {
        JSON n = JSON::array({nullptr, nullptr, kind});
        if (!link.is_null())
            n.push_back(
                JSON::array({nullptr, nullptr, nullptr, nullptr, JSON::array({nullptr, nullptr, link})}));
        return n;
    };
    // Goes through text because the notice functions take an AnswerJSON::Value and not the JSON
    // used to build it. That also keeps 1 and 1.0 distinct as written, and both must count as the
    // same kind.
    const AnswerJSON::Value empty = testvalues::answerText(notices(JSON::array({notice(1, nullptr)})).dump());
    EXPECT_TRUE(PlaySearch::saysNoResults(&empty));
    const AnswerJSON::Value emptyReal =
        testvalues::answerText(notices(JSON::array({notice(1.0, nullptr)})).dump());
    EXPECT_TRUE(PlaySearch::saysNoResults(&emptyReal));
    const AnswerJSON::Value otherKind =
        testvalues::answerText(notices(JSON::array({notice(2, nullptr)})).dump());
    EXPECT_FALSE(PlaySearch::saysNoResults(&otherKind));
    // The same kind with a link offers a correction, so it must not be taken to say that nothing
    // matched.
    const AnswerJSON::Value withLink =
        testvalues::answerText(notices(JSON::array({notice(1, "/store/search?q=x&c=apps")})).dump());
    EXPECT_FALSE(PlaySearch::saysNoResults(&withLink));
    EXPECT_FALSE(PlaySearch::saysNoResults(nullptr));

    struct Case {
        JSON notices;
        std::optional<std::string> correction;
    };
    // The first usable notice wins: one of another kind is passed over, and so is one whose q has
    // a broken escape such as %zz. Within a link the first q with a value counts, so
    // "q&q=&q=third" gives "third". A + decodes to a space and %2B to a plus, hence "c++". A raw
    // space in the query makes the link unusable, and a link that is no text is ignored.
    const Case cases[] = {
        {JSON::array({notice(1, "/store/search?q=photo+editor&c=apps")}), "photo editor"},
        {JSON::array({notice(1, "/store/search?c=apps&q=caf%C3%A9%20cr%C3%A8me")}), "café crème"},
        {JSON::array({notice(1, "/store/search?q=c%2B%2B&c=apps")}), "c++"},
        {JSON::array({notice(2, "/store/search?q=wrong"), notice(1, "/store/search?q=right")}), "right"},
        {JSON::array({notice(1, "/store/search?q=bad%zz"), notice(1, "/store/search?c=apps&q&q=&q=third")}),
         "third"},
        {JSON::array({notice(1, "/store/search?q=with space")}), std::nullopt},
        {JSON::array({notice(1, "/store/search?c=apps")}), std::nullopt},
        {JSON::array({notice(1, 5), notice(1, nullptr)}), std::nullopt},
        {JSON::array(), std::nullopt},
    };
    for (const Case& c : cases) {
        const AnswerJSON::Value section = testvalues::answerText(notices(c.notices).dump());
        EXPECT_EQ(PlaySearch::correction(&section), c.correction) << c.notices.dump();
    }
}

TEST(PlaySearchRange, Start) {
    // The start is the first number after "range" and its underscores, so range_1_20 gives 1 and
    // range__7_ gives 7. Without "range", or with another character before the digits as in
    // range_x7, there is no start, which is different from a start of 0.
    const std::pair<std::string, std::optional<int64_t>> cases[] = {
        {"search_results_cluster_apps_range_3", 3},
        {"search_results_cluster_apps_range", std::nullopt},
        {"search_results_cluster_apps_range_1_20", 1},
        {"search_results_cluster_apps_range_0_30", 0},
        {"range__7_", 7},
        {"7", std::nullopt},
        {"range_x7", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [kind, start] : cases)
        EXPECT_EQ(PlaySearch::rangeStart(kind), start) << kind;
}

// Cut and damaged pages are refused with a ParseError, never a crash or another exception.
TEST(PlaySearchRobustness, TruncatedAndDamagedPages) {
    // Reading the page successfully is fine too. Only ParseError is caught, so an exception of
    // another type leaves the lambda and fails the test.
    auto survives = [](const std::string& body, const std::string& term) {
        try {
            PlaySearch::parse(body, term);
        } catch (const ParseError&) {
        }
    };
    const std::string small = ownFixture("featured-similar-list.html");
    // Tries each prefix from the empty text to one byte short of the page. The work grows with the
    // square of the length, which a small page keeps bearable.
    for (size_t length = 0; length < small.size(); ++length)
        survives(small.substr(0, length), "photo editor");

    const std::string recorded = fixtures::storeFixture("play-search/where-am-i-en-us-2026.html");
    // The seed is fixed and the standard defines the sequence of mt19937, so a failing round comes
    // back with the same bytes on the next run.
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round) {
        survives(recorded.substr(0, random() % recorded.size()), "where am i");
        std::string damaged = small;
        // Each round damages a fresh copy of the small page. Any byte value may be written,
        // including NUL and bytes that are not valid UTF-8, and a position may be drawn twice, so
        // at most eight bytes differ.
        for (int flips = 0; flips < 8; ++flips)
            damaged[random() % damaged.size()] = static_cast<char>(random() % 256);
        survives(damaged, "photo editor");
    }
}

}  // namespace
}  // namespace quorvel
