// Splitting a text into keyword tags: repeats dropped as case-insensitive equals, the cap on the tags
// of one text, and a cancelled task stopping the split.
#include <gtest/gtest.h>

#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Records/Search/KeywordTags.h"

namespace KeywordTagsTests {

using namespace quorvel;

// "t0,t1,...", `count` distinct tags from `from`.
std::string numbered(size_t from, size_t count) {
    std::string text;
    for (size_t at = from; at < from + count; ++at)
        text += (at == from ? "" : ",") + std::string("t") + std::to_string(at);
    return text;
}

TEST(KeywordTagsSplit, RepeatsThatDifferOnlyInCaseAreDropped) {
    struct Case {
        const char* what;
        const char* text;
        std::vector<std::string> tags;
    };
    const std::vector<Case> cases = {
        {"ASCII case", "Soup, SOUP;soup ,Stew", {"Soup", "Stew"}},
        {"accented letters", "ÉTÉ,été,Été", {"ÉTÉ"}},
        {"white space inside joined first", "main  words,Main\twords", {"main words"}},
        {"full-width letters stay apart", "ＳＯＵＰ,soup,ｓｏｕｐ", {"ＳＯＵＰ", "soup"}},
        {"sharp s stays apart from SS", "straße,STRASSE,Strasse", {"straße", "STRASSE"}},
        {"empty pieces", ",;, ;soup,,", {"soup"}},
        {"nothing", "", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeywordTags::split(c.text), c.tags) << c.what;
}

// A tag is kept to 32 characters as it reads: the cut mends what it can (an isolate it would leave
// open, a break or a direction mark it would leave at the end), and a tag it cannot leave reading as a
// line is none.
TEST(KeywordTagsClean, WhatIsKeptReadsAsALine) {
    const std::string hebrew = "\u05EA\u05E7\u05E6\u05D9\u05D1";            // 5 characters
    const std::string thai = "\u0E20\u0E32\u0E29\u0E32\u0E44\u0E17\u0E22";  // 7 characters
    struct Case {
        const char* what;
        std::string tag;
        std::optional<std::string> kept;
    };
    const std::vector<Case> cases = {
        {"a direction mark left at the end", "weekly budget planner for famil\u200F" + hebrew,
         "weekly budget planner for famil"},
        {"a direction mark left inside without its right-to-left letters",
         "weekly budget planner for fa\u200Fmil" + hebrew, std::nullopt},
        {"an isolate whose closing one is cut off", hebrew + " \u2066weekly budget planner app\u2069",
         hebrew},
        {"a soft hyphen left at the end", "Donaudampfschifffahrtsgesellsch\u00ADaftskapit\u00E4n",
         "Donaudampfschifffahrtsgesellsch"},
        {"a zero-width space left at the end",
         thai + "\u200B" + thai + "\u200B" + thai + "\u200B" + thai + "\u200B" + thai,
         thai + "\u200B" + thai + "\u200B" + thai + "\u200B" + thai},
        {"a zero-width space left at the end once trimmed", thai + "\u200B ", std::nullopt},
        {"a whole tag with its isolate", hebrew + " \u2066iOS 17\u2069", hebrew + " \u2066iOS 17\u2069"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeywordTags::clean(c.tag), c.kept) << c.what;
}

TEST(KeywordTagsSplit, KeepsTheFirstTagsUpToTheCap) {
    const std::vector<std::string> all = KeywordTags::split(numbered(0, KeywordTags::maxTags));
    ASSERT_EQ(all.size(), KeywordTags::maxTags);
    EXPECT_EQ(all.back(), "t" + std::to_string(KeywordTags::maxTags - 1));

    // Repeats take no place: the first maxTags distinct tags are kept, in order.
    const std::string text = "T0,t0," + numbered(0, KeywordTags::maxTags + 50);
    std::vector<std::string> expected = all;
    expected.front() = "T0";
    EXPECT_EQ(KeywordTags::split(text), expected);
}

TEST(KeywordTagsSplit, ACancelledTaskStopsTheSplit) {
    TaskContext::Scope scope(TaskContext(std::stop_source(), TaskContext::current().locals()));
    Task::cancelCurrent();
    EXPECT_THROW(KeywordTags::split("soup,stew"), CancellationError);
}

}  // namespace KeywordTagsTests
