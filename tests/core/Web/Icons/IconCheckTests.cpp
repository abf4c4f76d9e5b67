/*
 * Puts a print into an in-memory database and a scripted reply into a FetchRig, then checks what
 * IconCheck::reading answers and how many requests went out. A print kept for the same store and
 * picture identity is answered straight from the database. Otherwise the fetch decides: a picture
 * or a 404 gives unreadable, while a lost connection, a 503 or a 429 gives unanswered. The send
 * counts matter as much as the readings, because different paths end in the same reading.
 */
#include "QuorvelCore/Web/Icons/IconCheck.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "QuorvelCore/Base/ListingHash.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "support/IconFetchRig.h"

using namespace quorvel;
using namespace quorvel::icontests;

namespace quorvel {
// GoogleTest finds this by argument-dependent lookup, so it has to stand in quorvel, the namespace
// around IconCheck, and not in the unnamed namespace below.
void PrintTo(const IconCheck::Reading& reading, std::ostream* out) {
    switch (reading.kind) {
        case IconCheck::Reading::Kind::print:
            *out << "print(" << reading.print.text() << (reading.image ? ", with image)" : ")");
            return;
        case IconCheck::Reading::Kind::unreadable:
            *out << "unreadable";
            return;
        case IconCheck::Reading::Kind::unanswered:
            *out << "unanswered";
            return;
    }
}
}  // namespace quorvel

namespace {

using Reading = IconCheck::Reading;

// Differs from icon128 only in the size at the end of the path, which the identity leaves out.
const std::string icon512 =
    "https://is1-ssl.mzstatic.com/image/thumb/Purple126/v4/3f/aa/01/AppIcon.png/512x512bb.png";
const std::string icon128 =
    "https://is1-ssl.mzstatic.com/image/thumb/Purple126/v4/3f/aa/01/AppIcon.png/128x128bb.png";

// A stored print whose bytes are all `value`.
IconPrint flat(uint8_t value) {
    // 40 is hexadecimal 28, so flat(40).text() is "28" repeated storedLength times.
    return IconPrint{std::vector<uint8_t>(IconPrint::storedLength, value)};
}

// Files the row under the identity of the url, the key that a lookup for another size arrives at
// too. The print goes in as raw text, so a test can also store one that does not parse.
void keepPrint(const QuorvelDatabase& db, Store store, const std::string& url, const std::string& print) {
    db.write([&](SQLiteConnection& connection) {
        connection.execute("INSERT INTO icon_print (store, identity, print, read_at) VALUES (?, ?, ?, ?)",
                           storedValue(store), ListingHash::identity(url), print, "2026-01-05 06:00:00.000");
    });
}

// A picture the image server could send: the check can make no print of it.
const std::string png16 =
    std::string("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\0\0\x10\0\0\0\x10\x08\x02\0\0\0", 29);

}  // namespace

TEST(IconCheck, AStoredPrintAnswersWithoutARequest) {
    const auto db = QuorvelDatabase::inMemory();
    keepPrint(*db, Store::appStore, icon512, flat(40).text());
    FetchRig rig({{icon128, answer(png16)}});
    const IconCheck check(db, rig.fetcher);

    // Another size of the same picture has the same identity, so it reads the stored print.
    EXPECT_EQ(check.reading(Store::appStore, icon128), Reading::printed(flat(40)));
    // The rig does hold a reply for icon128, so a needless request would succeed unnoticed if the
    // sent list were not checked.
    EXPECT_TRUE(rig.transport->sent().empty());
}

TEST(IconCheck, WithoutAStoredPrintTheAnswerDecides) {
    const std::string offTheHosts = "https://tracker.example/icon.png";
    struct Case {
        const char* name;
        std::string url;
        std::vector<std::pair<std::string, Reply>> replies;
        Reading expected;
        size_t sends;
    };
    // A 503 is tried a second time before the check gives up, hence 2 sends, while a 429 ends it
    // after the first. The last case has a picture ready at its address, so 0 sends shows that the
    // host was turned down before any request.
    const std::vector<Case> cases = {
        {"a picture: no print can be made of it",
         icon128,
         {{icon128, answer(png16)}},
         Reading::unreadable(),
         1},
        {"404", icon128, {{icon128, status(404)}}, Reading::unreadable(), 1},
        {"the network down",
         icon128,
         {{icon128, failure(TransportError::Code::notConnectedToInternet)}},
         Reading::unanswered(),
         1},
        {"503 until the retries run out", icon128, {{icon128, status(503)}}, Reading::unanswered(), 2},
        {"refused with 429", icon128, {{icon128, status(429)}}, Reading::unanswered(), 1},
        {"an address off the image hosts is never requested",
         offTheHosts,
         {{offTheHosts, answer(png16)}},
         Reading::unreadable(),
         0},
    };
    for (const Case& c : cases) {
        // A new database and rig for every case keep the send count and the stored rows of one
        // case out of the next.
        const auto db = QuorvelDatabase::inMemory();
        keepPrint(*db, Store::iPad, c.url, flat(1).text());  // another store's print does not count
        FetchRig rig({c.replies.begin(), c.replies.end()});
        const IconCheck check(db, rig.fetcher);
        EXPECT_EQ(check.reading(Store::appStore, c.url), c.expected) << c.name;
        EXPECT_EQ(rig.transport->sent().size(), c.sends) << c.name;
    }
}

TEST(IconCheck, FetchesWithAPlainGet) {
    FetchRig rig({{icon128, answer(png16)}});
    const IconCheck check(QuorvelDatabase::inMemory(), rig.fetcher);
    check.reading(Store::appStore, icon128);
    // Has to be an ASSERT: with nothing sent, the index below would reach into an empty list.
    ASSERT_EQ(rig.transport->sent().size(), 1u);
    const HTTPRequest sent = rig.transport->sent()[0];
    // Compares the whole request, so an additional header fails the test as well.
    EXPECT_EQ(sent, (HTTPRequest{icon128, "GET", {{"User-Agent", std::string(StoreConstants::safariUA)}}}));
}

TEST(IconCheck, AnUnreadablePrintOrDatabaseCountsAsNoPrint) {
    {
        const auto db = QuorvelDatabase::inMemory();
        // This text cannot be parsed as a print. The send count below is what tells the two ways
        // to unreadable apart: the answer has to come from the 404, not from the broken row.
        keepPrint(*db, Store::appStore, icon128, "not a print");
        FetchRig rig({{icon128, status(404)}});
        EXPECT_EQ(IconCheck(db, rig.fetcher).reading(Store::appStore, icon128), Reading::unreadable());
        EXPECT_EQ(rig.transport->sent().size(), 1u);
    }
    {
        const auto db = QuorvelDatabase::inMemory();
        // Without the table the lookup itself fails, and that must neither escape from reading nor
        // stop the request.
        db->write([](SQLiteConnection& connection) { connection.execute("DROP TABLE icon_print"); });
        FetchRig rig({{icon128, failure(TransportError::Code::notConnectedToInternet)}});
        EXPECT_EQ(IconCheck(db, rig.fetcher).reading(Store::appStore, icon128), Reading::unanswered());
        EXPECT_EQ(rig.transport->sent().size(), 1u);
    }
}
