// The application model's niche model: made at the first read over the runtime, then kept; absent
// for good without a runtime.
#include <gtest/gtest.h>

#include <stdexcept>

#include "QuorvelCore/Database/NicheStore.h"
#include "QuorvelModels/Niche/NicheModel.h"
#include "QuorvelModels/Screens/Screens.h"
#include "support/AppModelRig.h"
#include "support/MainAwait.h"
#include "support/ModelHandle.h"

namespace quorvel {
namespace {

TEST(AppModelNiche, TheNicheModelIsMadeOnceOverTheRuntime) {
    testing::AppModelRig rig;
    NicheModel* first = NicheModel::of(*rig.model);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(NicheModel::of(*rig.model), first);
    EXPECT_FALSE(first->genre.untracked());
    // Its reads go to the runtime's database.
    const NicheFinder::Run run =
        NicheStore::startNicheRun(rig.db(), *NicheFinder::Niche::make(Store::appStore, "fr", 6014),
                                  rig.handle().runtime()->today(), rig.handle().runtime()->now());
    ASSERT_TRUE(testing::awaitOnMain(rig.queue, first->load()));
    ASSERT_EQ(first->runs.untracked().size(), 1u);
    EXPECT_EQ(first->runs.untracked()[0].id, run.id);
    EXPECT_EQ(first->country.untracked(), "fr");
}

TEST(AppModelNiche, WithoutARuntimeThereIsNoneAndItStaysSo) {
    MainQueue queue;
    const auto model = makeAppModel(queue, []() -> Runtime { throw std::runtime_error("no disk"); });
    EXPECT_EQ(NicheModel::of(*model), nullptr);
    ASSERT_TRUE(testing::ModelHandle(model).nicheAnswer);  // the absent answer is kept
    EXPECT_EQ(NicheModel::of(*model), nullptr);
}

}  // namespace
}  // namespace quorvel
