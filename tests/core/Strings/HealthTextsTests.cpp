/*
 * Checks the sentences shown for a nearly full disk and for a side source that has stopped
 * answering, in English and French. Each case gives a name, a function that builds the text, and
 * the two expected results. The text is a function so that it is built when called, not when the
 * table is filled.
 */
#include <gtest/gtest.h>

#include "QuorvelCore/Measurement/HealthError.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Strings/HealthRun.h"
#include "support/TextCases.h"

namespace quorvel {
namespace {

using textcases::TextCase;

// A megabyte is 1,000,000 bytes here and the rest is dropped: 1,999,999 gives 1, not 2. The
// 199,999,999 case tells the units apart, since dividing by 1,048,576 would give 190. For -5,
// rounding down would give -1; the text must say 0.
TEST(HealthTexts, TheDiskErrorCountsWholeMegabytesAndNeverBelowZero) {
    textcases::expectBothLanguages({
        {"1,999,999 bytes", [] { return Strings::Errors::plain(HealthError::diskAlmostFull(1'999'999)); },
         "only 1 MB left on the disk", "il ne reste que 1 Mo sur le disque"},
        {"a negative figure", [] { return Strings::Errors::plain(HealthError::diskAlmostFull(-5)); },
         "only 0 MB left on the disk", "il ne reste que 0 Mo sur le disque"},
        {"199,999,999 bytes", [] { return Strings::Errors::plain(HealthError::diskAlmostFull(199'999'999)); },
         "only 199 MB left on the disk", "il ne reste que 199 Mo sur le disque"},
    });
}

// Both listings sources warn of unseen listing changes, while the cross-check speaks of ranks not
// compared; all three say that ranks are still measured. Adjacent literals join into one string,
// so the space ending a piece is part of the sentence.
TEST(HealthTexts, ASideSourceFailingForDays) {
    textcases::expectBothLanguages({
        {"App Store listings", [] { return Strings::Health::sourceFailing(SideSource::listingsAppStore, 3); },
         "The App Store\u2019s listings haven\u2019t been read for 3 days: changes to listings go unseen; "
         "ranks are measured as usual.",
         "Les fiches de l'App Store ne sont plus lues depuis 3 jours : leurs changements passent "
         "inaper\u00e7us, les positions sont mesur\u00e9es normalement."},
        {"Google Play listings",
         [] { return Strings::Health::sourceFailing(SideSource::listingsGooglePlay, 1); },
         "Google Play\u2019s listings haven\u2019t been read for 1 days: changes to listings go unseen; "
         "ranks are measured as usual.",
         "Les fiches de Google Play ne sont plus lues depuis 1 jours : leurs changements passent "
         "inaper\u00e7us, les positions sont mesur\u00e9es normalement."},
        {"the cross-check", [] { return Strings::Health::sourceFailing(SideSource::crossCheck, 4); },
         "Apple\u2019s website search hasn\u2019t answered for 4 days: the App Store\u2019s ranks "
         "aren\u2019t "
         "cross-checked; they are measured as usual.",
         "La recherche du site d'Apple ne r\u00e9pond plus depuis 4 jours : les positions de l'App Store ne "
         "sont pas recoup\u00e9es, elles sont mesur\u00e9es normalement."},
    });
}

}  // namespace
}  // namespace quorvel
