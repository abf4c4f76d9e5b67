// Reviews page texts and the texts of the reviews' state and failed replies, in both languages.
#include <gtest/gtest.h>

#include "QuorvelCore/Records/DeveloperAccounts/ReviewsFailure.h"
#include "QuorvelCore/Records/DeveloperAccounts/ReviewsStatus.h"
#include "QuorvelCore/Strings/Reviews.h"
#include "support/TextCases.h"
#include "support/Values.h"

namespace quorvel {
namespace StringsReviewsTests {

using testvalues::localTime;
using textcases::expectBothLanguages;
using textcases::in;
using namespace Strings::Reviews;

// Paris is one hour ahead of UTC in winter, and the date cases depend on it: 00:30 on 1 January
// here is still 23:30 on 31 December in UTC. Being at namespace scope, it can be used in lambdas
// that capture nothing.
const Calendar paris{"Europe/Paris"};

// Both languages share one rule: 1 takes the singular, and 0 takes the plural, in French too ("0
// étoiles"). all prints its number without grouping (1234), while counter groups both of its
// numbers. counter doesn't cap the first at the second either: a text of 1234 characters for a
// limit of 350 shows "1,234 / 350".
TEST(StringsReviews, SingularOnlyForOne) {
    expectBothLanguages({
        {"0 stars", [] { return stars(0); }, "0 Stars", "0 étoiles"},
        {"1 star", [] { return stars(1); }, "1 Star", "1 étoile"},
        {"5 stars", [] { return stars(5); }, "5 Stars", "5 étoiles"},
        {"1 out of 5", [] { return outOfFive(1); }, "1 star out of 5", "1 étoile sur 5"},
        {"4 out of 5", [] { return outOfFive(4); }, "4 stars out of 5", "4 étoiles sur 5"},
        {"all", [] { return all(1234); }, "All 1234", "Tous 1234"},
        {"unanswered", [] { return unanswered(0); }, "Unanswered \u00B7 0", "Sans réponse \u00B7 0"},
        {"counter from 0", [] { return counter(0, 5970); }, "0 / 5,970", "0 / 5\u202F970"},
        {"counter", [] { return counter(1234, 350); }, "1,234 / 350", "1\u202F234 / 350"},
    });
}

// A region after the hyphen is dropped, so "pt-BR" is named like "pt". A code without a known name
// comes back unchanged, capitals included. "fr_FR!" shows that a known beginning isn't enough: the
// whole text is returned instead of "French". An empty code gives an empty text.
TEST(StringsReviews, LanguageNames) {
    expectBothLanguages({
        {"French", [] { return language("fr"); }, "French", "Français"},
        {"German", [] { return language("de"); }, "German", "Allemand"},
        {"language of a region", [] { return language("pt-BR"); }, "Portuguese", "Portugais"},
        {"unknown code", [] { return language("xx"); }, "xx", "xx"},
        {"unknown code in capitals", [] { return language("XYZ"); }, "XYZ", "XYZ"},
        {"not a code", [] { return language("fr_FR!"); }, "fr_FR!", "fr_FR!"},
        {"empty", [] { return language(""); }, "", ""},
    });
}

// The year is shown when the date and now fall in different years, whatever the distance between
// them: one hour across New Year is enough. The test is for a different year, not an earlier one,
// so a date in 2027 seen from 2026 shows its year as well.
TEST(StringsReviews, DatesShowTheYearOnlyForAnotherYear) {
    // Mid-June is far from either end of the year, so the time zone can't change the year of the
    // cases that use it. The New Year cases bring their own now instead.
    const Instant now = localTime(paris, 2026, 6, 15, 12, 0);
    expectBothLanguages({
        {"this year", [&] { return date(localTime(paris, 2026, 3, 5, 9, 0), now, paris); }, "5 Mar",
         "5 mars"},
        {"last year, one day before",
         [] {
             return date(localTime(paris, 2025, 12, 31, 23, 30), localTime(paris, 2026, 1, 1, 0, 30), paris);
         },
         "31 Dec 2025", "31 déc. 2025"},
        // The same two instants are both in 2025 in UTC.
        {"years of the given calendar",
         [] {
             return date(localTime(paris, 2025, 12, 31, 23, 30), localTime(paris, 2026, 1, 1, 0, 30),
                         Calendar::utc());
         },
         "31 Dec", "31 déc."},
        {"a later year", [&] { return date(localTime(paris, 2027, 1, 2, 9, 0), now, paris); }, "2 Jan 2027",
         "2 janv. 2027"},
    });
}

// The text depends on the family of the store. The App Store, iPad and Mac values share one
// wording, which says "App Store" even for the Mac; Google Play has its own. The difference goes
// beyond the name: a reply sent to Apple is checked before it shows, and Google Play's noReviews
// speaks of the last week alone.
TEST(StringsReviews, StoreDecidesTheText) {
    // Each lambda copies the store of the current round, and the same expected texts are used for
    // the three values. A store that got its own wording would have to leave this loop.
    for (Store store : {Store::appStore, Store::iPad, Store::mac}) {
        expectBothLanguages({
            {"noReviews", [store] { return noReviews(store); }, "No review yet on the App Store.",
             "Aucun avis pour l'instant sur l'App Store."},
            {"publicOn", [store] { return publicOn(store); },
             "Public on the App Store, under your app's name.",
             "Publique sur l'App Store, au nom de ton app."},
            {"sent", [store] { return sent(store); }, "Reply sent: Apple checks it before it shows.",
             "Réponse envoyée : Apple la vérifie avant de l'afficher."},
        });
    }
    // sendMessage is listed twice under the same name, once for each family of stores.
    // deleteMessage takes no store because its text names the App Store directly; on Google Play a
    // reply can't be deleted, which is what the cannotDelete failure tells the user.
    expectBothLanguages({
        {"noReviews", [] { return noReviews(Store::googlePlay); },
         "No review written or changed on Google Play in the last week.",
         "Aucun avis écrit ou modifié sur Google Play la dernière semaine."},
        {"publicOn", [] { return publicOn(Store::googlePlay); },
         "Public on Google Play, under your app's name.", "Publique sur Google Play, au nom de ton app."},
        {"sendMessage", [] { return sendMessage(Store::googlePlay); },
         "Everyone who reads this review on Google Play will see it, under your app's name.",
         "Tous ceux qui lisent cet avis sur Google Play la verront, au nom de ton app."},
        {"sendMessage", [] { return sendMessage(Store::mac); },
         "Everyone who reads this review on the App Store will see it, under your app's name.",
         "Tous ceux qui lisent cet avis sur l'App Store la verront, au nom de ton app."},
        {"sent", [] { return sent(Store::googlePlay); }, "Reply sent: it shows on Google Play.",
         "Réponse envoyée : elle s'affiche sur Google Play."},
        {"deleteMessage", deleteMessage, "It disappears from the App Store. You can write another one.",
         "Elle disparaît de l'App Store. Tu pourras en écrire une autre."},
    });
}

// failed gets the cause as a stored string and has to cope with whatever it holds. "server(503)"
// is recognised with its number in parentheses, though the number isn't shown. A word it doesn't
// know, or "server" without the parentheses, falls back to the "unreadable" text rather than to an
// empty one.
TEST(StringsReviews, FailedReads) {
    // Kept once for each language because three cases below must give exactly this text: the real
    // "unreadable" cause and the two strings that fall back to it.
    const std::string unreadEn =
        "Google Play answered in a form Keldra couldn't read: tried again after the next measurement.";
    const std::string unreadFr =
        "Google Play a répondu sous une forme qu'Keldra n'a pas pu lire : nouvel essai après la prochaine "
        "mesure.";
    // The offline text names no store, since the connection of the PC is at fault and not the
    // store's server. In the keychain case the expected text is put together with keychainWordIn,
    // asked for each language explicitly, so the name of the key storage isn't written out here.
    expectBothLanguages({
        {"server", [] { return failed("server(503)", Store::googlePlay); },
         "Google Play didn't answer at the last try: tried again after the next measurement.",
         "Google Play n'a pas répondu au dernier essai : nouvel essai après la prochaine mesure."},
        {"unreadable", [] { return failed("unreadable", Store::googlePlay); }, unreadEn, unreadFr},
        {"never seen", [] { return failed("teapot", Store::googlePlay); }, unreadEn, unreadFr},
        {"server without its parenthesis", [] { return failed("server", Store::googlePlay); }, unreadEn,
         unreadFr},
        {"offline", [] { return failed("offline", Store::appStore); },
         "This PC had no connection at the last try. Press Refresh once it's back online.",
         "Ce PC n'avait pas de connexion au dernier essai. Appuie sur « Actualiser » une fois reconnecté."},
        {"bad credentials", [] { return failed("badCredentials", Store::iPad); },
         "App Store Connect refused the key: it may have been revoked. Replace it in Settings › Store "
         "Connections.",
         "App Store Connect a refusé la clé : elle a peut-être été révoquée. Remplace-la dans Réglages › "
         "Connexions aux stores."},
        {"keychain", [] { return failed("keychain", Store::appStore); },
         "The PC's " + textcases::keychainWordIn(UILanguage::en) +
             " didn't give the key. Open Keldra once; if it keeps happening, add the key again in Settings › "
             "Store Connections.",
         "Le " + textcases::keychainWordIn(UILanguage::fr) +
             " du PC n'a pas donné la clé. Ouvre Keldra une fois ; si ça continue, remets la clé dans "
             "Réglages › Connexions aux stores."},
    });
}

// state chooses which text, if any, goes with a status. Most checks here compare its result with
// the text function it should have picked, so a change of wording doesn't touch them; the wordings
// themselves are compared with literal texts in the tables.
TEST(StringsReviews, StateOfTheReviews) {
    for (UILanguage language : {UILanguage::en, UILanguage::fr}) {
        // Runs state with the given language set and returns its optional result, so that a status
        // without a text can be told apart from one whose text is empty.
        auto stateIn = [language](std::optional<ReviewsStatus> status, Store store) {
            return in(language, [&] { return state(status, store); });
        };
        // Wraps the expected text in an optional to give it the same type as the result of
        // stateIn. The parameter is auto so that it takes a text function by name as well as a
        // lambda that fills in arguments.
        auto text = [language](auto member) { return std::optional<std::string>(in(language, member)); };
        // No status at all means that the reviews were never read, which has its own text. It
        // isn't the same as a successful read.
        EXPECT_EQ(stateIn(std::nullopt, Store::appStore), text(notReadYet));
        // After a successful read there is nothing to explain, so the result is nullopt and not an
        // empty string. A caller has to check for it before showing anything.
        EXPECT_EQ(stateIn(ReviewsStatus::read(Instant{}), Store::appStore), std::nullopt);
        // The cause inside the status goes on to failed together with the store: "offline" here
        // must give the same text as calling failed("offline", Store::googlePlay) directly.
        EXPECT_EQ(stateIn(ReviewsStatus::failed("offline"), Store::googlePlay),
                  text([] { return failed("offline", Store::googlePlay); }));
        // The text for a missing connection depends on the store, so state has to pass on the one
        // it was given.
        EXPECT_EQ(stateIn(ReviewsStatus::notConnected(), Store::googlePlay),
                  text([] { return notConnected(Store::googlePlay); }));
        // These last two texts take no store: the missing role belongs to App Store Connect and
        // the missing permission to Google Play, and each wording names its own.
        EXPECT_EQ(stateIn(ReviewsStatus::roleMissing(), Store::appStore), text(roleMissing));
        EXPECT_EQ(stateIn(ReviewsStatus::permissionMissing(), Store::googlePlay), text(permissionMissing));
    }
    // Literal wording for texts that the loop above compares only with the function that makes
    // them. Without this table, a mistake inside such a function would change both sides of the
    // comparison and go unnoticed.
    expectBothLanguages({
        {"notReadYet", notReadYet,
         "Not read yet: your reviews come after the next measurement, or now with Refresh.",
         "Pas encore lus : tes avis arrivent après la prochaine mesure, ou maintenant avec « Actualiser »."},
        {"notConnected", [] { return notConnected(Store::mac); },
         "Add an App Store Connect key in Settings › Store Connections to read and answer your reviews here.",
         "Ajoute une clé App Store Connect dans Réglages › Connexions aux stores pour lire tes avis et y "
         "répondre ici."},
        {"permissionMissing", permissionMissing,
         "Your Google Play service account can't read reviews yet. In the Play Console's Users and "
         "permissions, give it “Reply to reviews” for this app. Once given, Google can take a few hours to "
         "pass it on.",
         "Ton compte de service Google Play ne peut pas encore lire les avis. Dans Utilisateurs et "
         "autorisations de la Play Console, donne-lui « Répondre aux avis » pour cette app. Une fois le "
         "droit "
         "donné, Google peut mettre quelques heures à le transmettre."},
    });
}

// Covers the text shown when a reply can't be sent or deleted. Unlike failed, which reads a stored
// string, failure gets a typed ReviewsFailure that carries its own details: an error number, the
// store's message, a length limit or another failure.
TEST(StringsReviews, FailedReplies) {
    // Makes the function for one table row. It returns a lambda instead of a finished text because
    // the text has to be built later, once for each language. The lambda holds copies, since the
    // parameters are gone when it is called.
    auto of = [](ReviewsFailure failure, Store store) {
        // The full name is needed: the parameter called failure hides the function of the same
        // name.
        return [failure, store] { return Strings::Reviews::failure(failure, store); };
    };
    expectBothLanguages({
        {"no answer", of(ReviewsFailure::server(0), Store::mac),
         "App Store Connect didn't answer: try again in a moment.",
         "App Store Connect n'a pas répondu : réessaie dans un instant."},
        {"server 500", of(ReviewsFailure::server(500), Store::mac),
         "App Store Connect answered with error 500: try again in a moment.",
         "App Store Connect a répondu une erreur 500 : réessaie dans un instant."},
        {"refused", of(ReviewsFailure::refused("Reply contains a link."), Store::googlePlay),
         "Google Play refused it: Reply contains a link.",
         "Google Play l'a refusée : Reply contains a link."},
        {"too long", of(ReviewsFailure::tooLong(5970), Store::appStore),
         "Too long: App Store Connect takes 5,970 characters at most.",
         "Trop long : App Store Connect prend 5\u202F970 caractères au plus."},
        {"old reply deleted, then offline",
         of(ReviewsFailure::oldReplyDeleted(ReviewsFailure::offline()), Store::googlePlay),
         "Your old reply was deleted, but the new one wasn't sent: No connection: nothing was sent. Your "
         "text "
         "is still here: send it again.",
         "Ton ancienne réponse a été supprimée, mais la nouvelle n'est pas partie : Pas de connexion : rien "
         "n'est parti. Ton texte est toujours là : renvoie-le."},
        {"inner failure for the same store",
         of(ReviewsFailure::oldReplyDeleted(ReviewsFailure::server(502)), Store::googlePlay),
         "Your old reply was deleted, but the new one wasn't sent: Google Play answered with error 502: try "
         "again in a moment. Your text is still here: send it again.",
         "Ton ancienne réponse a été supprimée, mais la nouvelle n'est pas partie : Google Play a répondu "
         "une "
         "erreur 502 : réessaie dans un instant. Ton texte est toujours là : renvoie-le."},
        {"not allowed, App Store", of(ReviewsFailure::notAllowed(), Store::iPad),
         "This App Store Connect key can't answer reviews: it needs the Admin, App Manager or Customer "
         "Support "
         "role.",
         "Cette clé App Store Connect ne peut pas répondre aux avis : il lui faut le rôle « Admin », « App "
         "Manager » ou « Customer Support »."},
        {"not allowed, Google Play", of(ReviewsFailure::notAllowed(), Store::googlePlay),
         "Your service account can't answer reviews: give it “Reply to reviews” for this app in the Play "
         "Console's Users and permissions.",
         "Ton compte de service ne peut pas répondre aux avis : donne-lui « Répondre aux avis » pour cette "
         "app "
         "dans Utilisateurs et autorisations de la Play Console."},
        {"unreadable", of(ReviewsFailure::unreadable(), Store::appStore),
         "App Store Connect answered in a form Keldra couldn't read: try again in a moment.",
         "App Store Connect a répondu sous une forme qu'Keldra n'a pas pu lire : réessaie dans un instant."},
        {"empty", of(ReviewsFailure::empty(), Store::appStore), "Write your reply first.",
         "Écris d'abord ta réponse."},
        {"cannot delete", of(ReviewsFailure::cannotDelete(), Store::googlePlay),
         "Google Play doesn't let apps delete a reply: change it instead.",
         "Google Play ne laisse pas une app supprimer une réponse : modifie-la plutôt."},
    });
    // These two failures reuse the texts of a failed or missing connection when reading, so the
    // user gets the same advice in both places. They are compared with those functions and not
    // with literals: changing the wording for reading changes it for replies too.
    for (UILanguage language : {UILanguage::en, UILanguage::fr}) {
        EXPECT_EQ(in(language, of(ReviewsFailure::badCredentials(), Store::googlePlay)),
                  in(language, [] { return failed("badCredentials", Store::googlePlay); }));
        // A missing connection has one text for reading and answering, chosen by store. That is
        // why its wording speaks of both: "to read and answer your reviews here".
        EXPECT_EQ(in(language, of(ReviewsFailure::notConnected(), Store::appStore)),
                  in(language, [] { return notConnected(Store::appStore); }));
    }
}

// Fixed texts, and two that insert a ready-made date or time. readOn puts its argument in
// unchanged, so the French line reads "Lus le 5 Mar" here: the caller must pass a day already
// written in the current language, such as the result of date. The wording of roleMissing is
// checked here, while StateOfTheReviews checks when it is chosen.
TEST(StringsReviews, SpotChecks) {
    expectBothLanguages({
        {"title", title, "Reviews", "Avis"},
        {"lead", lead,
         "What people write about your app on the store, newest first. Answer them here: your reply is "
         "public "
         "on the store, under your app's name.",
         "Ce que les gens écrivent sur ton app dans le store, les plus récents d'abord. Réponds-leur ici : "
         "ta "
         "réponse est publique sur le store, au nom de ton app."},
        {"reading", reading, "Reading\u2026", "Lecture\u2026"},
        {"readToday", [] { return readToday("09:15"); }, "Read today at 09:15", "Lus aujourd'hui à 09:15"},
        {"readOn", [] { return readOn("5 Mar"); }, "Read on 5 Mar", "Lus le 5 Mar"},
        {"allStars", allStars, "All Stars", "Toutes les notes"},
        {"yourReplyColumn", yourReplyColumn, "Your Reply", "Ta réponse"},
        {"anonymous", anonymous, "Someone", "Quelqu'un"},
        {"waitingForApple", waitingForApple, "Waiting for Apple's check",
         "En attente de la vérification d'Apple"},
        {"placeholder", placeholder, "Write your reply\u2026", "Écris ta réponse\u2026"},
        {"sendQuestion", sendQuestion, "Send this reply?", "Envoyer cette réponse ?"},
        {"deleted", deleted, "Reply deleted.", "Réponse supprimée."},
        {"roleMissing", roleMissing,
         "This App Store Connect key can't read this app's reviews. It needs the Admin, App Manager or "
         "Customer Support role, in the team the app belongs to: change its role in App Store Connect › "
         "Users "
         "and Access › Integrations, or add that team's key in Settings › Store Connections.",
         "Cette clé App Store Connect ne peut pas lire les avis de cette app. Il lui faut le rôle « Admin », "
         "« "
         "App Manager » ou « Customer Support », dans l'équipe à qui appartient l'app : change son rôle dans "
         "App Store Connect › Utilisateurs et accès › Intégrations, ou ajoute la clé de cette équipe dans "
         "Réglages › Connexions aux stores."},
    });
}

}  // namespace StringsReviewsTests
}  // namespace quorvel
