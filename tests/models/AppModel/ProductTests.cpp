/*
 * Fills a product's two store slots, Android first, and checks that its lists still put the App
 * Store first and that a copy hashes like its original.
 */
#include "QuorvelModels/AppModel/Product.h"

#include <gtest/gtest.h>

using namespace quorvel;

TEST(Product, ListsItsAppsAndStoresInStoreOrder) {
    Product product{"mine|A", "A", true};
    product.android = TrackedApp{1, Store::googlePlay, "com.a", "A"};
    product.ios = TrackedApp{2, Store::appStore, "123", "A"};
    ASSERT_EQ(product.apps().size(), 2u);
    EXPECT_EQ(product.apps()[0].store, Store::appStore);
    EXPECT_EQ(product.stores(), (std::vector<Store>{Store::appStore, Store::googlePlay}));
    Product same = product;
    EXPECT_EQ(std::hash<Product>()(same), std::hash<Product>()(product));
}
