// The search-result row: lines fitted to the page's own Inter widths, cut with an ellipsis at the
// longest prefix that fits, and the note of what was cut.
#include <gtest/gtest.h>

#include "QuorvelCore/Strings/Plan.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelModels/Proposer/ProposerPresenter.h"
#include "QuorvelModels/Proposer/SearchPreview.h"
#include "QuorvelModels/Shared/InterWidth.h"
#include "support/ProposerRig.h"

using namespace quorvel;
using namespace quorvel::testing;

namespace {

// Must keep the size and weight that boldWidth measures. Otherwise the checks below would compare
// widths of two different faces.
const SearchPreview::Face nameFace{16, true};

double boldWidth(const std::string& text) {
    return InterWidth::boldFace.width(text, 16);
}

}  // namespace

TEST(SearchPreview, AFittingTextIsTrimmedAndWhole) {
    // The line break goes along with the spaces. Trimming alone does not count as a cut, so the
    // flag stays false.
    EXPECT_EQ(SearchPreview::fit("  Pocket Ledger \n", nameFace, 198),
              (SearchPreview::Fit{"Pocket Ledger", false}));
    EXPECT_EQ(SearchPreview::fit("", SearchPreview::Face{14, false}, 198), (SearchPreview::Fit{"", false}));
}

TEST(SearchPreview, ALongTextKeepsTheLongestPrefixThatFitsWithTheEllipsis) {
    // Ordinary words, wide capitals and narrow letters reach 198 after very different numbers of
    // characters, so a cut at a fixed length would fail here.
    for (const std::string text :
         {"Pocket Ledger: Budget Planner & Bills", "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEF",
          "iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii"}) {
        const SearchPreview::Fit fitted = SearchPreview::fit(text, nameFace, 198);
        ASSERT_TRUE(fitted.cut) << text;
        ASSERT_TRUE(fitted.text.ends_with("\u2026")) << text;
        EXPECT_LE(boldWidth(fitted.text), 198) << text;
        // The ellipsis takes three bytes in UTF-8, and size() counts bytes.
        const std::string kept = fitted.text.substr(0, fitted.text.size() - 3);
        EXPECT_TRUE(text.starts_with(kept)) << text;
        // One character more would not fit (spaces aside, which the cut drops).
        size_t next = kept.size();
        // If the cut dropped a space, the next visible character lies beyond it. The texts are
        // plain ASCII, so one byte is one character.
        while (next < text.size() && text[next] == ' ')
            ++next;
        EXPECT_GT(boldWidth(text.substr(0, next + 1) + "\u2026"), 198) << text;
    }
}

TEST(SearchPreview, APrefixEndingInASpaceLosesTheSpaceBeforeTheEllipsis) {
    // Cut where the prefix ends just after "Budget ".
    const std::string text = "Budget Planner";
    // Exactly wide enough for "Budget " with its space and the ellipsis, so the longest fitting
    // prefix is the one that ends in the space.
    double width = boldWidth("Budget \u2026");
    const SearchPreview::Fit fitted = SearchPreview::fit(text, nameFace, width);
    EXPECT_EQ(fitted, (SearchPreview::Fit{"Budget\u2026", true}));
}

TEST(SearchPreview, TheNoteSaysWhichLinesWereCut) {
    // Sixty of a very wide letter overflow the row on either line.
    const std::string longText(60, 'W');
    const ListingText both{Store::appStore,
                           {{ListingSlot::name, longText}, {ListingSlot::subtitle, longText}}};
    EXPECT_EQ(SearchPreview::row(both).note(),
              Strings::Plan::cut(Strings::list({Strings::Plan::cutName(), Strings::Plan::cutSubtitle()})));
    // Here the title fits and just the second line is cut, so the note names one line and needs no
    // list.
    const ListingText play{Store::googlePlay,
                           {{ListingSlot::title, "Ledger"}, {ListingSlot::shortDescription, longText}}};
    EXPECT_EQ(SearchPreview::row(play).note(), Strings::Plan::cut(Strings::Plan::cutShortDescription()));
    const ListingText whole{Store::iPad, {{ListingSlot::name, "Ledger"}}};
    EXPECT_EQ(SearchPreview::row(whole).note(), Strings::Plan::fitsWhole(Store::iPad));
    // A listing without a subtitle gives an empty second line that does not count as cut.
    EXPECT_EQ(SearchPreview::row(whole).second, (SearchPreview::Fit{"", false}));
}

TEST(SearchPreview, WithoutAProposalTheRowIsTheAppsNameAndWithoutAnAppThereIsNone) {
    ProposerRig rig;
    // The rig has not opened its app yet, so there is no name to fall back on.
    EXPECT_FALSE(ProposerPresenter::preview(*rig.model));
    rig.open();
    const std::optional<JSON> preview = ProposerPresenter::preview(*rig.model);
    ASSERT_TRUE(preview);
    EXPECT_EQ((*preview)["first"]["text"], rig.app.displayName());
    EXPECT_EQ((*preview)["query"], "photo");
    // The note speaks of a proposal's lines, so the key is left out altogether when there is no
    // proposal.
    EXPECT_FALSE(preview->contains("note"));
    EXPECT_EQ((*preview)["apple"], true);
    EXPECT_EQ((*preview)["textWidth"], 198);
}
