// Counting the tracked words in a Google Play long description, and what applying one writes into
// the facts pack.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuorvelCore/Listings/LongDescription.h"
#include "QuorvelCore/Records/FactsPack.h"

using namespace quorvel;

TEST(LongDescription, Counts) {
    struct Row {
        const char* word;
        const char* text;
        int64_t count;
    };
    const std::vector<Row> rows = {
        {"photo editor", "Photo-Editor! The best PHOTO editor.", 2},
        {"photo editor", "editor photo", 0},
        {"cafe", "Un Café noir", 1},
        {"Café", "CAFE", 1},
        {"go go", "go go go", 2},
        {"go", "go go go", 3},
        {"-", "a - b", 0},
        {"写真 編集", "写真編集アプリ、写真編集写真編集", 3},
        {"사진a", "x사진ay 사진A", 2},
        {"photo", "\n\n", 0},
    };
    for (const Row& row : rows)
        EXPECT_EQ(LongDescription::count(row.word, row.text), row.count) << row.word << " in " << row.text;
}

TEST(LongDescription, ApplyWritesTheLengthAndEveryCount) {
    FactsPack pack;
    pack.store = Store::googlePlay;
    FactWord photo;
    photo.text = "photo";
    FactWord collage;
    collage.text = "collage";
    pack.words = {photo, collage};
    LongDescription::apply("A photo, a PHOTO.\r\nÉdite.", pack);
    EXPECT_EQ(pack.descriptionLength, 24);
    EXPECT_EQ(pack.words[0].inDescription, 2);
    EXPECT_EQ(pack.words[1].inDescription, 0);
    LongDescription::apply("\r\n\n", pack);
    EXPECT_EQ(pack.descriptionLength, 2);
}
