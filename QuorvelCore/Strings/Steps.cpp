/*
 * Builds the English and French texts for suggested listing changes: titles, evidence, edits,
 * buttons and page states. Callers pass values already worked out, often ranks and dates as text,
 * and get a new string back; no state is kept here. Small phrases fit into larger ones: inYour
 * completes typedIn, old completes putBack, andMore completes usedBy. Where pick is used, both
 * wordings are formatted before it takes one; earlyDetail asks french() itself. The 7, 14 and 28
 * day figures are literal words repeated in several texts, so they have to be changed together.
 */
#include "QuorvelCore/Strings/Steps.h"

#include <fmt/format.h>
#include <cmath>

#include "QuorvelCore/Strings/Quoted.h"
#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Steps {

std::string mixedLegend() {
    return pick("Verdict: Mixed", "Verdict : partagé");
}

// Despite its name, this returns the heading for a change that hurt; helpedLegend, mixedLegend and
// noEffectLegend give the other verdicts.
std::string undoLegend() {
    return pick("Verdict: Hurt", "Verdict : a nui");
}

std::string helpedLegend() {
    return pick("Verdict: Helped", "Verdict : a aidé");
}

std::string noEffectLegend() {
    return pick("Verdict: No Effect", "Verdict : sans effet");
}

// waiting and waitingLost repeat this heading inside their sentences, so a new wording here has to
// be carried over there. waiting does the same with nearLegend.
std::string lostLegend() {
    return pick("Ground Lost", "Places perdues");
}

std::string nearLegend() {
    return pick("Near the Top 10", "Près du top 10");
}

std::string aheadLegend() {
    return pick("Competitors In, You Out", "Tes concurrents y sont, pas toi");
}

std::string wastedLegend() {
    return pick("Wasted Characters", "Caractères perdus");
}

std::string correctedLegend() {
    return pick("Corrected by the Store", "Corrigé par le store");
}

std::string wordLegend() {
    return pick("Your Competitors’ Words", "Les mots de tes concurrents");
}

// Each word gets its quotation marks before list joins them, so whatever separates the words falls
// outside the marks. Words are passed on in the order given, duplicates included, and the joined
// text is shared by both wordings.
std::string addEach(const std::vector<std::string>& words) {
    std::vector<std::string> quotedWords;
    for (const std::string& word : words)
        quotedWords.push_back(Strings::quoted(word));
    const std::string listed = Strings::list(quotedWords);
    return pick("Add " + listed + " to your keyword field", "Ajoute " + listed + " à ton champ mots-clés");
}

// The keyword field is worded as something one adds to, the other slots as something one puts the
// keyword in: "Put “notes” in your name", but "Add “notes” to your keyword field".
std::string put(std::string_view keyword, ListingSlot slot) {
    // A string_view can't be joined to a literal with +, hence the copy.
    const std::string k(keyword);
    // Without a default, a compiler that checks enum switches can point out a slot added later.
    // shortDescription breaks out to the return below, which also gives the function a value when
    // no case matches.
    switch (slot) {
        case ListingSlot::name:
            return pick("Put “" + k + "” in your name", "Mets « " + k + " » dans ton nom");
        case ListingSlot::subtitle:
            return pick("Put “" + k + "” in your subtitle", "Mets « " + k + " » dans ton sous-titre");
        case ListingSlot::keywords:
            return pick("Add “" + k + "” to your keyword field",
                        "Ajoute « " + k + " » à ton champ mots-clés");
        case ListingSlot::title:
            return pick("Put “" + k + "” in your title", "Mets « " + k + " » dans ton titre");
        case ListingSlot::shortDescription:
            break;
    }
    return pick("Put “" + k + "” in your short description", "Mets « " + k + " » dans ta description courte");
}

// Differs from put in its verb, which is "Add … to" for every slot. words goes inside a single
// pair of marks even if it holds several: "photo notes" for the subtitle gives "Add “photo notes”
// to your subtitle".
std::string add(std::string_view words, ListingSlot slot) {
    const std::string w(words);
    switch (slot) {
        case ListingSlot::name:
            return pick("Add “" + w + "” to your name", "Ajoute « " + w + " » à ton nom");
        case ListingSlot::subtitle:
            return pick("Add “" + w + "” to your subtitle", "Ajoute « " + w + " » à ton sous-titre");
        case ListingSlot::keywords:
            return pick("Add “" + w + "” to your keyword field",
                        "Ajoute « " + w + " » à ton champ mots-clés");
        case ListingSlot::title:
            return pick("Add “" + w + "” to your title", "Ajoute « " + w + " » à ton titre");
        case ListingSlot::shortDescription:
            break;
    }
    return pick("Add “" + w + "” to your short description", "Ajoute « " + w + " » à ta description courte");
}

// Call this qualified, as Steps::move. With a std::string argument, an unqualified call also finds
// std::move through argument-dependent lookup, and that template matches exactly, so it would win
// over the conversion to string_view.
std::string move(std::string_view keyword) {
    return pick(fmt::format("Move “{}” from your keyword field to your subtitle", keyword),
                fmt::format("Passe « {} » de ton champ mots-clés à ton sous-titre", keyword));
}

std::string seeWhoPassed(std::string_view keyword) {
    return pick(fmt::format("See who passed you on “{}”", keyword),
                fmt::format("Regarde qui t'a dépassé sur « {} »", keyword));
}

// The namespace keeps this apart from the C library's free. A count of 1 has its own wording; any
// other count takes the plural, so 3 gives "Free 3 characters in your keyword field".
std::string free(int64_t characters) {
    if (characters == 1)
        return pick("Free 1 character in your keyword field", "Libère 1 caractère dans ton champ mots-clés");
    return pick(fmt::format("Free {} characters in your keyword field", characters),
                fmt::format("Libère {} caractères dans ton champ mots-clés", characters));
}

std::string trackTheStoresWord(std::string_view word) {
    return pick(fmt::format("Track “{}”, the word the store searches", word),
                fmt::format("Suis « {} », le mot que le store cherche", word));
}

// The corrected word comes first and the typed one second, as in the four-argument corrected
// further down. Both are string_view, so the compiler can't notice a swap.
std::string writeInstead(std::string_view corrected, std::string_view typed) {
    return pick(fmt::format("Write “{}” instead of “{}”", corrected, typed),
                fmt::format("Écris « {} » au lieu de « {} »", corrected, typed));
}

std::string findOut(std::string_view keyword) {
    return pick(fmt::format("Find out where you stand on “{}”", keyword),
                fmt::format("Découvre ta place sur « {} »", keyword));
}

// Returns a lower-case phrase made to follow a verb: the name field on Google Play gives "your old
// title", which putBack turns into "Put back your old title". The phrase is written out whole for
// each field because French possessives and adjectives agree with the noun: "ton ancien titre",
// but "tes anciens mots-clés".
std::string old(ListingField field, Store store) {
    switch (field) {
        case ListingField::name:
            // One field serves both stores, but it is called a title on Google Play and a name
            // otherwise. This is the one case that reads store.
            return store == Store::googlePlay ? pick("your old title", "ton ancien titre")
                                              : pick("your old name", "ton ancien nom");
        case ListingField::subtitle:
            return pick("your old subtitle", "ton ancien sous-titre");
        case ListingField::keywords:
            return pick("your old keywords", "tes anciens mots-clés");
        case ListingField::shortDescription:
            return pick("your old short description", "ton ancienne description courte");
        // A field without a case of its own is worded as the description.
        default:
            return pick("your old description", "ton ancienne description");
    }
}

std::string putBack(std::string_view what) {
    return pick(fmt::format("Put back {}", what), fmt::format("Remets {}", what));
}

// The trailing underscore is there because new is a C++ keyword. The result fits keep and
// keepOrUndo: the keywords field gives "your new keywords", then "Keep your new keywords".
std::string new_(ListingField field, Store store) {
    switch (field) {
        case ListingField::name:
            return store == Store::googlePlay ? pick("your new title", "ton nouveau titre")
                                              : pick("your new name", "ton nouveau nom");
        case ListingField::subtitle:
            return pick("your new subtitle", "ton nouveau sous-titre");
        case ListingField::keywords:
            return pick("your new keywords", "tes nouveaux mots-clés");
        case ListingField::shortDescription:
            return pick("your new short description", "ta nouvelle description courte");
        default:
            return pick("your new description", "ta nouvelle description");
    }
}

std::string keepOrUndo(std::string_view what) {
    return pick(fmt::format("Keep or undo {}", what), fmt::format("Garde ou annule {}", what));
}

// Writes out the nouns of new_ instead of calling it: here the phrase opens a sentence and needs a
// capital, and the French verb agrees with it, "n'a" after a title but "n'ont" after keywords. A
// noun changed in new_ has to be changed here too.
std::string noEffect(ListingField field, Store store) {
    switch (field) {
        case ListingField::name:
            return store == Store::googlePlay ? pick("Your new title changed nothing measurable",
                                                     "Ton nouveau titre n'a rien changé de mesurable")
                                              : pick("Your new name changed nothing measurable",
                                                     "Ton nouveau nom n'a rien changé de mesurable");
        case ListingField::subtitle:
            return pick("Your new subtitle changed nothing measurable",
                        "Ton nouveau sous-titre n'a rien changé de mesurable");
        case ListingField::keywords:
            return pick("Your new keywords changed nothing measurable",
                        "Tes nouveaux mots-clés n'ont rien changé de mesurable");
        case ListingField::shortDescription:
            return pick("Your new short description changed nothing measurable",
                        "Ta nouvelle description courte n'a rien changé de mesurable");
        default:
            return pick("Your new description changed nothing measurable",
                        "Ta nouvelle description n'a rien changé de mesurable");
    }
}

std::string keep(std::string_view what) {
    return pick(fmt::format("Keep {}", what), fmt::format("Garde {}", what));
}

// A middle rank can fall between two places, so whole and fractional values are worded
// differently. 12.0 equals its rounded value and becomes 12 with its ordinal suffix; 12.5 rounds
// to 13, differs from it, and goes to decimal without a suffix.
std::string middle(double rank) {
    const double whole = std::round(rank);
    if (whole == rank) {
        // whole has no fraction, so the cast loses nothing as long as the rank is finite and
        // within the range of int64_t.
        const auto n = static_cast<int64_t>(whole);
        return fmt::format("{}{}", n, ordinalSuffix(n));
    }
    return decimal(rank, 1);
}

// Takes the rank as text, so middle's result fits whether it is an ordinal or a decimal. The final
// period is added here.
std::string middleRank(std::string_view rank) {
    return pick(fmt::format("Middle rank over the last 7 days: {}.", rank),
                fmt::format("Place du milieu sur les 7 derniers jours : {}.", rank));
}

std::string yourApp() {
    return pick("your app", "ton app");
}

// Lower-case form for the inside of a sentence; whenAtHead makes the same choice with a capital
// for the start of one. day isn't read when isToday is true.
std::string when(std::string_view day, bool isToday) {
    if (isToday)
        return pick("today", "aujourd'hui");
    return pick(fmt::format("on {}", day), fmt::format("le {}", day));
}

// The sentence puts the date before the name, the reverse of the parameters: name "Atlas" and when
// "today" give "10th today: Atlas."
std::string tenth(std::string_view name, std::string_view when) {
    return pick(fmt::format("10th {}: {}.", when, name), fmt::format("10e {} : {}.", when, name));
}

// keyword gets its marks here, while present is inserted as it comes. "photo notes" and an already
// quoted “photo” give "To carry all of “photo notes”: “photo” is already there."
std::string partly(std::string_view keyword, std::string_view present) {
    return pick(fmt::format("To carry all of “{}”: {} is already there.", keyword, present),
                fmt::format("Pour porter « {} » en entier : {} y est déjà.", keyword, present));
}

// For an app that is not among the first depth results this week: there is no current rank to
// print and so no number of places lost. lost covers the case where both weeks have a rank. from
// and to are the ends of the week; before is the earlier rank as text.
std::string lostAbsent(int64_t depth, std::string_view from, std::string_view to, std::string_view before) {
    return pick(
        fmt::format("Not in the first {} this week ({} to {}), {} the week before.", depth, from, to, before),
        fmt::format("Absent des {} premiers cette semaine (du {} au {}), {} la semaine d'avant.", depth, from,
                    to, before));
}

std::string noMover() {
    return pick(
        "None of your competitors and no newcomer to the top 10 passed you: the change comes from further "
        "down.",
        "Ni tes concurrents ni un nouveau du top 10 ne t'ont dépassé : le changement vient de plus bas.");
}

std::string aheadNow(std::string_view movers) {
    return pick(fmt::format("Ahead of you now: {}.", movers),
                fmt::format("Devant toi maintenant : {}.", movers));
}

// The first competitor of a list carries the verb and rivalNext leaves it out, which gives "Atlas
// is 3rd", then "Birch 7th".
std::string rivalFirst(std::string_view name, std::string_view rank) {
    return pick(fmt::format("{} is {}", name, rank), fmt::format("{} est {}", name, rank));
}

std::string rivalNext(std::string_view name, std::string_view rank) {
    return fmt::format("{} {}", name, rank);
}

// Has no wording of its own for 0, which would read "0 others you follow"; a caller with nobody
// left to count should leave the phrase out.
std::string othersYouFollow(int64_t n) {
    if (n == 1)
        return pick("1 other you follow", "1 autre que tu suis");
    return pick(fmt::format("{} others you follow", n), fmt::format("{} autres que tu suis", n));
}

std::string whenAtHead(std::string_view day, bool isToday) {
    if (isToday)
        return pick("Today", "Aujourd'hui");
    return pick(fmt::format("On {}", day), fmt::format("Le {}", day));
}

// when opens the sentence, so it takes whenAtHead's text rather than that of the function when.
// "Today", "Atlas is 3rd, Birch 7th" and 200 give "Today, Atlas is 3rd, Birch 7th; your app isn’t
// in the first 200."
std::string rivals(std::string_view when, std::string_view rivals, int64_t depth) {
    return pick(fmt::format("{}, {}; your app isn’t in the first {}.", when, rivals, depth),
                fmt::format("{}, {} ; ton app n'est pas dans les {} premiers.", when, rivals, depth));
}

// count isn't printed; it picks the verb and the pronoun, "is … it" for 1 and "are … them"
// otherwise. It has to match the number of words in the finished list passed as words. inSubtitle,
// inNameAndSubtitle and twice rely on the same agreement.
std::string inName(std::string_view words, int64_t count) {
    if (count == 1)
        return pick(fmt::format("{} is already in your name: the store reads it there.", words),
                    fmt::format("{} est déjà dans ton nom : le store le lit là.", words));
    return pick(fmt::format("{} are already in your name: the store reads them there.", words),
                fmt::format("{} sont déjà dans ton nom : le store les lit là.", words));
}

std::string inSubtitle(std::string_view words, int64_t count) {
    if (count == 1)
        return pick(fmt::format("{} is already in your subtitle: the store reads it there.", words),
                    fmt::format("{} est déjà dans ton sous-titre : le store le lit là.", words));
    return pick(fmt::format("{} are already in your subtitle: the store reads them there.", words),
                fmt::format("{} sont déjà dans ton sous-titre : le store les lit là.", words));
}

std::string inNameAndSubtitle(std::string_view words, int64_t count) {
    if (count == 1)
        return pick(fmt::format("{} is already in your name and subtitle.", words),
                    fmt::format("{} est déjà dans ton nom et ton sous-titre.", words));
    return pick(fmt::format("{} are already in your name and subtitle.", words),
                fmt::format("{} sont déjà dans ton nom et ton sous-titre.", words));
}

std::string twice(std::string_view words, int64_t count) {
    if (count == 1)
        return pick(fmt::format("{} is there twice.", words), fmt::format("{} y est deux fois.", words));
    return pick(fmt::format("{} are there twice.", words), fmt::format("{} y sont deux fois.", words));
}

// The plural comes first and the singular second. Both arrive bare, since the marks are added
// here; inName and twice add none, so their words must come with any marks they need.
std::string plural(std::string_view plural, std::string_view singular) {
    return pick(fmt::format("“{}” is the plural of “{}”, already there.", plural, singular),
                fmt::format("« {} » est le pluriel de « {} », déjà là.", plural, singular));
}

// Spaces and commas are counted in separate sentences, this one and commas, while removeSpaces
// gives a single instruction for both.
std::string spaces(int64_t n) {
    if (n == 1)
        return pick("1 space next to a comma: Apple asks for commas without spaces.",
                    "1 espace à côté d'une virgule : Apple demande des virgules sans espace.");
    return pick(fmt::format("{} spaces next to commas: Apple asks for commas without spaces.", n),
                fmt::format("{} espaces à côté des virgules : Apple demande des virgules sans espace.", n));
}

std::string commas(int64_t n) {
    if (n == 1)
        return pick("1 extra comma.", "1 virgule en trop.");
    return pick(fmt::format("{} extra commas.", n), fmt::format("{} virgules en trop.", n));
}

// count is the number of words, not of pages, yet it changes both nouns: one word goes with "a
// custom product page", several with "custom product pages".
std::string kept(std::string_view words, int64_t count) {
    if (count == 1)
        return pick(fmt::format("{} stays: a custom product page uses it.", words),
                    fmt::format("{} reste : une page produit personnalisée s'en sert.", words));
    return pick(fmt::format("{} stay: custom product pages use them.", words),
                fmt::format("{} restent : des pages produit personnalisées s'en servent.", words));
}

std::string readInConnect(std::string_view day) {
    return pick(fmt::format("Keyword field read in App Store Connect on {}.", day),
                fmt::format("Champ mots-clés lu dans App Store Connect le {}.", day));
}

// A lower-case phrase that completes typedIn: "fotos" with the name slot gives "“fotos” is in your
// name."
std::string inYour(ListingSlot slot) {
    switch (slot) {
        case ListingSlot::name:
            return pick("in your name", "dans ton nom");
        case ListingSlot::subtitle:
            return pick("in your subtitle", "dans ton sous-titre");
        case ListingSlot::keywords:
            return pick("in your keyword field", "dans ton champ mots-clés");
        case ListingSlot::title:
            return pick("in your title", "dans ton titre");
        case ListingSlot::shortDescription:
            break;
    }
    return pick("in your short description", "dans ta description courte");
}

std::string typedIn(std::string_view typed, std::string_view where) {
    return pick(fmt::format("“{}” is {}.", typed, where), fmt::format("« {} » est {}.", typed, where));
}

// more is the number of names left out, not the total: 5 apps with 2 of them named means more is
// 3. A value of 0 would still be printed, as "and 0 more", so a complete list should skip this
// function.
std::string andMore(std::string_view names, int64_t more) {
    if (more == 1)
        return pick(fmt::format("{} and 1 more", names), fmt::format("{} et 1 autre", names));
    return pick(fmt::format("{} and {} more", names, more), fmt::format("{} et {} autres", names, more));
}

// count is the whole number while names may be a shortened list. A count of 5 with andMore's text
// for two names and 3 more gives "5 apps above you use it in their name: Atlas, Birch and 3 more."
// namesOnly limits the claim to names and leaves subtitles unmentioned.
std::string usedBy(int64_t count, std::string_view names, bool namesOnly) {
    if (namesOnly)
        return pick(fmt::format("{} apps above you use it in their name: {}.", count, names),
                    fmt::format("{} apps devant toi l'ont dans leur nom : {}.", count, names));
    return pick(fmt::format("{} apps above you use it in their name or subtitle: {}.", count, names),
                fmt::format("{} apps devant toi l'ont dans leur nom ou leur sous-titre : {}.", count, names));
}

// andMore's pattern with the noun added, so that it can complete seenOn: "Seen in the top 10 of
// “notes” and 2 more keywords."
std::string moreKeywords(std::string_view keywords, int64_t more) {
    if (more == 1)
        return pick(fmt::format("{} and 1 more keyword", keywords),
                    fmt::format("{} et 1 autre mot", keywords));
    return pick(fmt::format("{} and {} more keywords", keywords, more),
                fmt::format("{} et {} autres mots", keywords, more));
}

std::string seenOn(std::string_view keywords) {
    return pick(fmt::format("Seen in the top 10 of {}.", keywords),
                fmt::format("Vu dans le top 10 de {}.", keywords));
}

// Quotes no text, unlike changeOf: an earlier description is kept as a fingerprint, as
// descriptionCantGoBack tells the user, so there is no old wording to show.
std::string changeOfDescription(std::string_view day, std::string_view country) {
    return pick(fmt::format("Change of {} ({}): your description.", day, country),
                fmt::format("Changement du {} ({}) : ta description.", day, country));
}

// The new text comes before the old one, in the parameters as in the sentence, whereas hurt and
// helped take before first. All are string_view, so swapped arguments compile and reverse the
// meaning.
std::string changeOf(std::string_view day, std::string_view country, std::string_view after,
                     std::string_view before) {
    return pick(
        fmt::format("Change of {} ({}): “{}” replaced “{}”.", day, country, after, before),
        fmt::format("Changement du {} ({}) : « {} » a remplacé « {} ».", day, country, after, before));
}

// A larger rank is a worse one, so a harmful change reads upwards: 12 and 19 give "Hurt “notes”:
// from 12 to 19 on average." Nothing is compared here; choosing between hurt and helped is up to
// the caller.
std::string hurt(std::string_view keyword, std::string_view before, std::string_view after) {
    return pick(fmt::format("Hurt “{}”: from {} to {} on average.", keyword, before, after),
                fmt::format("A nui à « {} » : de {} à {} en moyenne.", keyword, before, after));
}

std::string helped(std::string_view keyword, std::string_view before, std::string_view after) {
    return pick(fmt::format("Helped “{}”: from {} to {} on average.", keyword, before, after),
                fmt::format("A aidé « {} » : de {} à {} en moyenne.", keyword, before, after));
}

std::string same(int64_t n) {
    if (n == 1)
        return pick("No measurable effect on 1 keyword.", "Sans effet mesurable sur 1 mot.");
    return pick(fmt::format("No measurable effect on {} keywords.", n),
                fmt::format("Sans effet mesurable sur {} mots.", n));
}

// The two windows differ in length: 7 days before the change, and days 3 to 28 after it, which
// makes 26. Days 1 and 2 belong to neither. These figures are part of the text and don't follow a
// change made to the calculation.
std::string method(std::string_view day) {
    return pick(
        fmt::format("Verdict on day 28 ({}): the 7 days before the change against days 3 to 28 after it.",
                    day),
        fmt::format(
            "Verdict au 28e jour ({}) : les 7 jours avant le changement contre les jours 3 à 28 après.",
            day));
}

std::string popularity(int64_t value) {
    return pick(fmt::format("Apple popularity: {}.", value), fmt::format("Popularité Apple : {}.", value));
}

// then is the length once word is in place, and limit is printed in both halves. A 24-character
// name plus a space and "notes" gives "Name: 24/30 characters. With “notes”: 30/30." then isn't
// capped: at 33/30 the excess is 3, which tooMany puts into words.
std::string room(std::string_view field, int64_t now, int64_t limit, std::string_view word, int64_t then) {
    return pick(
        fmt::format("{}: {}/{} characters. With “{}”: {}/{}.", field, now, limit, word, then, limit),
        fmt::format("{} : {}/{} caractères. Avec « {} » : {}/{}.", field, now, limit, word, then, limit));
}

std::string tooMany(int64_t n) {
    return pick(fmt::format("{} too many: shorten the rest.", n),
                fmt::format("{} de trop : raccourcis le reste.", n));
}

std::string frees(int64_t n) {
    return pick(fmt::format("Moving it frees {} characters in your keyword field.", n),
                fmt::format("Le déplacer libère {} caractères dans ton champ mots-clés.", n));
}

// characters must already include the comma, as nothing is added here: a word of 5 letters is
// passed as 6. toAdd expects the same count.
std::string privateField(std::string_view word, int64_t characters) {
    return pick(fmt::format("“{}” takes {} characters with its comma. Your keyword field is private: Keldra "
                            "only sees it through App Store Connect.",
                            word, characters),
                fmt::format("« {} » prend {} caractères avec sa virgule. Ton champ mots-clés est privé : "
                            "Keldra ne le voit que par App Store Connect.",
                            word, characters));
}

std::string carried() {
    return pick("Your listing already carries it: open the keyword page to see the top 10 and what changed.",
                "Ta fiche le porte déjà : ouvre la page du mot pour voir le top 10 et ce qui a changé.");
}

// Only returns a sentence; the namespace keeps it apart from the C library's remove, which deletes
// a file.
std::string remove(std::string_view words) {
    return pick(
        fmt::format("Remove {} to make room for words your listing doesn’t have yet.", words),
        fmt::format("Retire {} pour faire de la place à des mots que ta fiche n'a pas encore.", words));
}

std::string removeSpaces() {
    return pick("Remove the extra spaces and commas.", "Retire les espaces et virgules en trop.");
}

// The long form, with the reason for tracking the word; trackTheStoresWord is the short one,
// without a final period.
std::string trackCorrected(std::string_view word) {
    return pick(fmt::format("Track “{}” to know where you stand on what the store reads.", word),
                fmt::format("Suis « {} » pour connaître ta place sur le mot que le store lit.", word));
}

std::string trackIfItFits() {
    return pick(
        "Track it if it describes your app: Keldra will measure where you stand every day. Your listing "
        "doesn’t have it.",
        "Suis-le s'il décrit ton app : Keldra mesurera ta place chaque jour. Ta fiche ne l'a pas.");
}

std::string before(std::string_view field, std::string_view text) {
    return pick(fmt::format("{} before the change: “{}”.", field, text),
                fmt::format("{} avant le changement : « {} ».", field, text));
}

std::string descriptionCantGoBack() {
    return pick("A description can’t be put back from here: Keldra keeps only its fingerprint.",
                "Une description ne se remet pas d'ici : Keldra n'en garde que l'empreinte.");
}

// Used when a later edit has replaced the text in question: putting the earlier text back would
// overwrite that edit as well.
std::string changedAgain() {
    return pick("The field changed again since: there is nothing to put back.",
                "Le champ a changé depuis : plus rien à remettre.");
}

std::string nothingToChange() {
    return pick("Nothing to change.", "Rien à changer.");
}

std::string withinWobble() {
    return pick("Nothing to do: the difference stays within the stores’ day-to-day wobble.",
                "Rien à faire : l'écart reste dans les variations normales des stores d'un jour à l'autre.");
}

std::string eyebrow(std::string_view what) {
    return pick(fmt::format("To Do · {}", what), fmt::format("À faire · {}", what));
}

// The word is the same in both languages, so pick isn't needed; store works the same way.
std::string app() {
    return "App";
}

std::string store() {
    return "Store";
}

std::string countries() {
    return pick("Countries", "Pays");
}

std::string step() {
    return pick("Step", "Action");
}

std::string evidence() {
    return pick("Evidence", "Preuves");
}

std::string edit() {
    return pick("Edit", "Modification");
}

// Uses eyebrow with a date in place of a subject: "3 May" gives "To Do · 3 May".
std::string tableName(std::string_view day) {
    return eyebrow(day);
}

// now and before are ranks, from and to are dates. "18th", "3 May", "9 May", "12th" and 6 give
// "Middle rank 18th this week (3 May to 9 May), 12th the week before: 6 places lost." The ranks
// arrive as text, so the difference, here 18 - 12, has to be passed in and agree with them.
std::string lost(std::string_view now, std::string_view from, std::string_view to, std::string_view before,
                 int64_t places) {
    return pick(
        fmt::format("Middle rank {} this week ({} to {}), {} the week before: {} places lost.", now, from, to,
                    before, places),
        fmt::format(
            "Place du milieu {} cette semaine (du {} au {}), {} la semaine d'avant : {} places perdues.", now,
            from, to, before, places));
}

// One of three ways to describe an app that moved ahead. This one is for a newcomer to the top 10,
// movedFromBeyond for an earlier place deeper than depth, and moved for two known ranks. All three
// put the name first and the details in brackets, so they can stand side by side in aheadNow's
// list.
std::string enteredTop10(std::string_view name, std::string_view rank) {
    return pick(fmt::format("{} (new in the top 10, {})", name, rank),
                fmt::format("{} (nouveau dans le top 10, {})", name, rank));
}

// depth stands in for the unknown earlier rank: "Atlas", 200 and "9th" give "Atlas (from beyond
// 200 to 9th)".
std::string movedFromBeyond(std::string_view name, int64_t depth, std::string_view rank) {
    return pick(fmt::format("{} (from beyond {} to {})", name, depth, rank),
                fmt::format("{} (d'au-delà de {} à {})", name, depth, rank));
}

std::string moved(std::string_view name, std::string_view from, std::string_view to) {
    return pick(fmt::format("{} (from {} to {})", name, from, to),
                fmt::format("{} (de {} à {})", name, from, to));
}

// since is a bare date: the French text adds its own article, "Depuis le". The sentence ends on
// the results of the other word, which correctedRank and correctedAbsent then call "those
// results", so either of them has to come after it.
std::string corrected(std::string_view since, std::string_view corrected, std::string_view typed,
                      std::string_view countries) {
    return pick(fmt::format("Since {}, the store searches “{}” when someone types “{}” ({}): they see the "
                            "results of the other word.",
                            since, corrected, typed, countries),
                fmt::format("Depuis le {}, le store cherche « {} » quand on tape « {} » ({}) : on voit les "
                            "résultats de l'autre mot.",
                            since, corrected, typed, countries));
}

std::string correctedRank(std::string_view rank) {
    return pick(fmt::format("Your app is {} in those results.", rank),
                fmt::format("Ton app est {} dans ces résultats.", rank));
}

std::string correctedAbsent() {
    return pick("Your app isn’t in those results.", "Ton app n'est pas dans ces résultats.");
}

// word is what the field holds and carried is what the name and subtitle hold; they may differ, as
// with a plural: "Keywords: remove “notes”: your name and subtitle already have “note”."
std::string dropCarried(std::string_view field, std::string_view word, std::string_view carried) {
    return pick(
        fmt::format("{}: remove “{}”: your name and subtitle already have “{}”.", field, word, carried),
        fmt::format("{} : retire « {} » : ton nom et ton sous-titre ont déjà « {} ».", field, word, carried));
}

// Inside this function old and new_ are the parameters, which hide the functions of the same
// names.
std::string becomes(std::string_view field, std::string_view old, std::string_view new_) {
    return pick(fmt::format("{}: “{}” becomes “{}”.", field, old, new_),
                fmt::format("{} : « {} » devient « {} ».", field, old, new_));
}

// Opens with "There", so it needs a sentence before it that says which country is meant.
// nameAndSubtitleRead has the same need and adds the subtitle.
std::string nameReads(std::string_view name) {
    return pick(fmt::format("There, your name reads “{}”.", name),
                fmt::format("Là-bas, ton nom est « {} ».", name));
}

std::string nameAndSubtitleRead(std::string_view name, std::string_view subtitle) {
    return pick(fmt::format("There, your name reads “{}” and your subtitle “{}”.", name, subtitle),
                fmt::format("Là-bas, ton nom est « {} » et ton sous-titre « {} ».", name, subtitle));
}

// eyebrow, preparedTitle, preparedNote and draftDetail write this page name out inside their own
// texts, in both languages. Renaming the page means changing them too.
std::string sidebar() {
    return pick("To Do", "À faire");
}

// Zero gets its own sentence, with the same words as quietTitle, so that a day without steps
// doesn't promise "0 steps to overtake your competitors".
std::string headline(int64_t n) {
    if (n == 1)
        return pick("1 step to overtake your competitors.", "1 action pour passer devant tes concurrents.");
    if (n == 0)
        return pick("Nothing to change today.", "Rien à changer aujourd'hui.");
    return pick(fmt::format("{} steps to overtake your competitors.", n),
                fmt::format("{} actions pour passer devant tes concurrents.", n));
}

std::string intro() {
    return pick(
        "What to change in your listings, read from your measurements, with the proof and the exact edit. "
        "Once you publish a change, Keldra tells you on day 28 whether it worked.",
        "Ce qu'il faut changer dans tes fiches, d'après tes mesures, avec la preuve et la modification "
        "exacte. Une fois le changement publié, Keldra te dit au 28e jour s'il a marché.");
}

// Describes the order of the steps; nothing is sorted here. If the sorting rules change, both
// wordings have to follow, or the page will explain an order it no longer shows.
std::string order() {
    return pick(
        "Most useful first: places you lost, then the keywords nearest the top 10, then the gaps your "
        "competitors fill; ties go to more countries, then to Apple’s popularity when it was measured.",
        "Le plus utile d'abord : les places perdues, puis les mots les plus près du top 10, puis les trous "
        "que tes concurrents remplissent ; à égalité, plus de pays, puis la popularité Apple quand elle est "
        "mesurée.");
}

std::string groupDetail(int64_t n) {
    if (n == 1)
        return pick("1 step", "1 action");
    return pick(fmt::format("{} steps", n), fmt::format("{} actions", n));
}

std::string prepare() {
    return pick("Prepare", "Préparer");
}

// Names the page by the text of Sidebar::proposeListing, typed out in both languages, so the two
// have to stay the same.
std::string prepareHelp() {
    return pick("Opens Propose a Listing with this change filled in. Nothing goes to the store.",
                "Ouvre Proposer une fiche avec cette modification déjà remplie. Rien ne part dans le store.");
}

std::string track() {
    return pick("Track", "Suivre");
}

std::string tracked() {
    return pick("Tracked", "Suivi");
}

std::string trackHelp(std::string_view keyword, std::string_view countries) {
    return pick(fmt::format("Adds “{}” to the daily measurement ({}).", keyword, countries),
                fmt::format("Ajoute « {} » à la mesure de chaque jour ({}).", keyword, countries));
}

std::string dismiss() {
    return pick("Dismiss", "Masquer");
}

// The 14 days are literal here and again in dismissed; neither text follows the actual delay if
// that changes.
std::string dismissHelp() {
    return pick("Hides this step for 14 days.", "Masque cette action pendant 14 jours.");
}

std::string keywordPage() {
    return pick("Keyword Page", "Page du mot");
}

std::string keywordHelp(std::string_view keyword, std::string_view country) {
    return pick(
        fmt::format("Opens “{}” ({}): its ranks, its top 10, its changes.", keyword, country),
        fmt::format("Ouvre « {} » ({}) : ses positions, son top 10, ses changements.", keyword, country));
}

// With 1 left, French drops the number and says "Voir l'autre", while English keeps it as "Show 1
// More".
std::string showMore(int64_t n) {
    if (n == 1)
        return pick("Show 1 More", "Voir l'autre");
    return pick(fmt::format("Show {} More", n), fmt::format("Voir les {} autres", n));
}

// day has two meanings. For one step it is the day that step returns; for several it is the
// earliest of their return days. With three steps due back on 4, 6 and 9 May, it should be 4 May.
std::string hidden(int64_t n, std::string_view day) {
    if (n == 1)
        return pick(fmt::format("1 step hidden until {}", day),
                    fmt::format("1 action masquée jusqu'au {}", day));
    return pick(fmt::format("{} steps hidden, the first back on {}", n, day),
                fmt::format("{} actions masquées, la première revient le {}", n, day));
}

std::string showHidden() {
    return pick("Show Them Again", "Les remontrer");
}

std::string dismissed() {
    return pick("Hidden for 14 days.", "Masquée pendant 14 jours.");
}

std::string evidenceLegend() {
    return pick("What Was Measured", "Ce qui a été mesuré");
}

std::string editLegend() {
    return pick("The Edit", "La modification");
}

std::string preparedTitle() {
    return pick("Prepared from To Do", "Préparée depuis À faire");
}

std::string preparedFootnote() {
    return pick(
        "Every rank comes from a dated Keldra measurement; the text in this column is the step’s edit, "
        "nothing more.",
        "Chaque position vient d'une mesure datée d'Keldra ; le texte de cette colonne est la modification "
        "de l'action, rien de plus.");
}

std::string preparedNote() {
    return pick(
        "Prepared from To Do: the code put the step’s words in. The agent wasn’t asked.",
        "Préparée depuis À faire : le code a placé les mots de l'action. L'agent n'a pas été sollicité.");
}

std::string noMeasurementTitle() {
    return pick("No measurements yet", "Pas encore de mesure");
}

std::string noMeasurementDetail() {
    return pick(
        "The first steps come with the first measurements. Meanwhile, add your competitors in Apps and "
        "Keywords: several rules compare you with them.",
        "Les premières actions arrivent avec les premières mesures. En attendant, ajoute tes concurrents "
        "dans Apps et mots-clés : plusieurs règles te comparent à eux.");
}

std::string earlyTitle() {
    return pick("Nothing to change yet", "Rien à changer pour l'instant");
}

// Joins three pieces: how many days were measured, the date nearFrom, and a tail that holds
// lostFrom. With 3 days, "5 May" and "12 May", the English reads "… has measured 3 days. From 5
// May, with 7 days measured, … from 12 May, the ones you lose."
std::string earlyDetail(int64_t days, std::string_view nearFrom, std::string_view lostFrom) {
    // Branching on the language here means that the pieces of one language alone are built, with
    // the singular chosen inside each branch.
    if (french()) {
        const std::string tail = fmt::format(
            ", avec 7 jours mesurés, cette page montre les mots proches du top 10 ; dès le {}, ceux que tu "
            "perds. "
            "D'ici là, elle montre où tes concurrents se classent et ce que ton champ mots-clés gaspille. En "
            "attendant, cherche de nouveaux mots dans Trouver des mots.",
            lostFrom);
        // The head ends in "Dès le " and the tail starts with a comma, so the date must sit
        // between them without extra spaces. nearFrom is converted because a std::string and a
        // string_view can't simply be joined with +.
        return (days == 1 ? std::string("Keldra a mesuré 1 jour. Dès le ")
                          : fmt::format("Keldra a mesuré {} jours. Dès le ", days)) +
               std::string(nearFrom) + tail;
    }
    const std::string tail = fmt::format(
        ", with 7 days measured, this page shows the keywords near the top 10; from {}, the ones you lose. "
        "Until "
        "then it shows what your competitors rank on and what your keyword field wastes. Meanwhile, look for "
        "new words in Find Keywords.",
        lostFrom);
    return (days == 1 ? std::string("Keldra has measured 1 day. From ")
                      : fmt::format("Keldra has measured {} days. From ", days)) +
           std::string(nearFrom) + tail;
}

std::string quietTitle() {
    return pick("Nothing to change today", "Rien à changer aujourd'hui");
}

// States the thresholds as words: places 11 to 20, a fall of 5 places, the top 10. They describe
// rules applied elsewhere and have to be kept in step with them.
std::string quietDetail() {
    return pick(
        "No keyword between 11th and 20th that your listing lacks, none down 5 places this week, no keyword "
        "where your competitors are in the top 10 without you. Keldra looks again after each measurement.",
        "Aucun mot entre la 11e et la 20e place qui manque à ta fiche, aucun en baisse de 5 places cette "
        "semaine, aucun mot où tes concurrents sont dans le top 10 sans toi. Keldra regarde à nouveau après "
        "chaque mesure.");
}

// Gives both start dates, for when neither list has enough days yet: 7 measured days for keywords
// near the top 10, 14 for lost ground, which compares one week with the week before. waitingLost
// is the form for when the second date alone is still ahead.
std::string waiting(std::string_view nearFrom, std::string_view lostFrom) {
    return pick(fmt::format("Near the top 10 starts on {} (7 days measured), ground lost on {} (14 days); a "
                            "change’s verdict comes on day 28.",
                            nearFrom, lostFrom),
                fmt::format("Près du top 10 commence le {} (7 jours mesurés), les places perdues le {} (14 "
                            "jours) ; le verdict d'un changement arrive au 28e jour.",
                            nearFrom, lostFrom));
}

std::string waitingLost(std::string_view lostFrom) {
    return pick(
        fmt::format("Ground lost starts on {}, with 14 days measured; a change’s verdict comes on day 28.",
                    lostFrom),
        fmt::format("Les places perdues commencent le {}, avec 14 jours mesurés ; le verdict d'un changement "
                    "arrive au 28e jour.",
                    lostFrom));
}

std::string draftTitle() {
    return pick("Your Change", "Ta modification");
}

std::string draftDetail() {
    return pick("from To Do, not yet live", "depuis À faire, pas encore en ligne");
}

std::string copy() {
    return pick("Copy", "Copier");
}

std::string copied(std::string_view what) {
    return pick(fmt::format("Copied: {}.", what), fmt::format("Copié : {}.", what));
}

std::string discard() {
    return pick("Discard", "Abandonner");
}

std::string toAdd(std::string_view word, int64_t characters) {
    return pick(fmt::format("To add: “{}” ({} characters with its comma).", word, characters),
                fmt::format("À ajouter : « {} » ({} caractères avec sa virgule).", word, characters));
}

// The same excess as tooMany, worded for a draft: a text of 33 characters in a field of 30 gives
// "3 too many: shorten the rest before you publish."
std::string overBy(int64_t n) {
    return pick(fmt::format("{} too many: shorten the rest before you publish.", n),
                fmt::format("{} de trop : raccourcis le reste avant de publier.", n));
}

// The French "Colle-la" agrees with "la modification", the noun used in draftTitle; another noun
// there may need another pronoun here. pastePlay is the same text for the Play Console, so the two
// should be edited together.
std::string pasteAppStore() {
    return pick(
        "Paste it into App Store Connect. Keldra reads your listing every day: once the change is live, it "
        "opens an experiment and gives its verdict on day 28.",
        "Colle-la dans App Store Connect. Keldra relit ta fiche chaque jour : une fois la modification en "
        "ligne, il ouvre une expérience et rend son verdict au 28e jour.");
}

std::string pastePlay() {
    return pick(
        "Paste it into the Play Console. Keldra reads your listing every day: once the change is live, it "
        "opens an experiment and gives its verdict on day 28.",
        "Colle-la dans la Play Console. Keldra relit ta fiche chaque jour : une fois la modification en "
        "ligne, il ouvre une expérience et rend son verdict au 28e jour.");
}

std::string otherTabs() {
    return pick("This change also has a draft in other tabs: choose them above.",
                "Cette modification a aussi un brouillon dans d'autres onglets : choisis-les au-dessus.");
}

}  // namespace quorvel::Strings::Steps
