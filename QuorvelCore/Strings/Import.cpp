/*
 * Turns the counts and lists of an import plan into the sentences shown before, during and after
 * the import, in English and French. Longer sentences are assembled from shorter ones: summary
 * relies on searches, skipped on skipReason and lineNumbers, and tagsPastCap on lineNumbers again.
 * The pieces are already in one language when they are joined, so a piece and the sentence around
 * it must be picked under the same language. Nothing is stored here; each text depends on its
 * arguments, a few constants and the language.
 */
#include "QuorvelCore/Strings/Import.h"

#include <fmt/format.h>

#include <vector>

#include "QuorvelCore/Records/Search/KeywordTags.h"
#include "QuorvelCore/Strings/Notes.h"
#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Import {

namespace {

using Reason = AstroSkip::Reason;

// The order in which skipped lists its groups. A reason absent from this array would still count
// in the total of skipped lines but get no group, so a new reason has to be added here as well as
// in skipReason.
constexpr Reason reasonOrder[] = {Reason::noApp, Reason::noKeyword, Reason::noCountry, Reason::unreadable};

// The export's platform texts that name an Apple device, compared exactly; others stay as written.
std::string platformName(const std::string& platform) {
    // "macos" gives "Mac", while "macOS" matches nothing and is returned unchanged by the last
    // line.
    if (platform == "mac" || platform == "macos")
        return "Mac";
    if (platform == "appletv" || platform == "tvos")
        return "Apple TV";
    if (platform == "watch" || platform == "watchos")
        return "Apple Watch";
    if (platform == "vision" || platform == "visionos")
        return "Apple Vision Pro";
    return platform;
}

}  // namespace

// The total is passed in, not multiplied out of the other two counts, because some pairs may be
// tracked already: 5, 2 and 3 give "5 searches to add: 2 keywords in 3 countries", although 2
// times 3 is 6.
std::string searches(int64_t searches, int64_t keywords, int64_t countries) {
    if (searches == 0)
        return pick("Nothing to add: everything is already tracked.",
                    "Rien à ajouter : tout est déjà suivi.");
    const std::string k = std::to_string(keywords);
    const std::string c = std::to_string(countries);
    // Each noun is put in the singular or plural on its own, so mixed cases such as 3 keywords in
    // 1 country need no sentence of their own.
    const std::string keywordPart =
        keywords == 1 ? pick("1 keyword", "1 mot-clé") : pick(k + " keywords", k + " mots-clés");
    const std::string countryPart =
        countries == 1 ? pick("1 country", "1 pays") : pick(c + " countries", c + " pays");
    if (searches == 1)
        return pick("1 search to add: " + keywordPart + " in " + countryPart,
                    "1 recherche à ajouter : " + keywordPart + " dans " + countryPart);
    const std::string s = std::to_string(searches);
    return pick(s + " searches to add: " + keywordPart + " in " + countryPart,
                s + " recherches à ajouter : " + keywordPart + " dans " + countryPart);
}

// count matters for one text alone: the French adjective for unreadable lines takes an s in the
// plural, while the "sans" phrases and the English ones don't change.
std::string skipReason(AstroSkip::Reason reason, int64_t count) {
    switch (reason) {
        case Reason::noApp:
            return pick("without an app id", "sans identifiant d'app");
        case Reason::noKeyword:
            return pick("without a keyword", "sans mot-clé");
        case Reason::noCountry:
            return pick("without a country", "sans pays");
        case Reason::unreadable:
            break;
    }
    return pick("unreadable", count == 1 ? "illisible" : "illisibles");
}

// Names at most five lines, in the order given, and sums up the rest: with seven lines, the first
// five are followed by "2 more", from 7 - 5.
std::string lineNumbers(const std::vector<int64_t>& lines) {
    std::vector<std::string> items;
    for (size_t i = 0; i < lines.size() && i < 5; ++i)
        items.push_back(std::to_string(lines[i]));
    if (lines.size() > 5) {
        const std::string others = std::to_string(lines.size() - 5);
        items.push_back(pick(others + " more", others + " autres"));
    }
    const std::string joined = list(items);
    // The singular depends on the number of lines, not of items. At least one line is expected;
    // skipped drops its empty groups before calling.
    if (lines.size() == 1)
        return pick("line " + joined, "ligne " + joined);
    return pick("lines " + joined, "lignes " + joined);
}

std::string title() {
    return pick("Import from Astro", "Importer depuis Astro");
}

std::string lead() {
    return pick(
        "Coming from Astro? Bring your apps and keywords in one go. In Astro, Settings › Export all keywords "
        "(or a store’s ⋯ › Export Keywords), then choose the CSV here. Keldra measures them from its next "
        "run; Apple’s popularity comes along, dated, as Astro read it.",
        "Tu viens d'Astro ? Apporte tes apps et tes mots-clés d'un coup. Dans Astro, Settings › Export all "
        "keywords (ou le menu ⋯ d'un store › Export Keywords), puis choisis le CSV ici. Keldra les mesure "
        "dès sa prochaine mesure ; la popularité d'Apple suit, datée, telle qu'Astro l'a lue.");
}

std::string choose() {
    return pick("Choose Astro’s CSV…", "Choisir le CSV d'Astro…");
}

std::string reading() {
    return pick("Reading…", "Lecture…");
}

std::string notAnExport() {
    return pick(
        "This file isn’t an Astro export: its first line should start with App Name, App Id, Platform, "
        "Keyword.",
        "Ce fichier n'est pas un export d'Astro : sa première ligne doit commencer par App Name, App Id, "
        "Platform, Keyword.");
}

// The three limits are written into the text, with each language's own digit grouping, so a change
// to the limits that are enforced has to be repeated here by hand.
std::string tooLarge() {
    return pick(
        "This file is too large to import: Keldra reads up to 1,000,000 lines, 1,000 columns and "
        "10,000,000 cells.",
        "Ce fichier est trop grand pour être importé : Keldra lit jusqu'à 1 000 000 lignes, 1 000 "
        "colonnes et 10 000 000 cellules.");
}

// Unlike the limits in tooLarge, this one comes from maxImportedSearches, so the sentence follows
// the constant.
std::string tooManySearches() {
    return pick(
        fmt::format("This file adds too many trackings to import: one import adds up to {}, each a "
                    "keyword of an app in one country.",
                    grouped(maxImportedSearches)),
        fmt::format("Ce fichier ajoute trop de suivis pour être importé : un import en ajoute jusqu'à "
                    "{}, chacun un mot-clé d'une app dans un pays.",
                    grouped(maxImportedSearches)));
}

std::string unreadable(std::string_view detail) {
    return pick(fmt::format("The file couldn’t be read: {}", detail),
                fmt::format("Le fichier n'a pas pu être lu : {}", detail));
}

// The mark for a new app is added to its name before the names are joined, so it stays with that
// app wherever it falls in the list.
std::string apps(const std::vector<AstroPlan::App>& apps) {
    std::vector<std::string> texts;
    texts.reserve(apps.size());
    for (const AstroPlan::App& app : apps)
        texts.push_back(app.isNew ? app.name +
                                        pick(" (new, added as yours)", " (nouvelle, ajoutée comme la tienne)")
                                  : app.name);
    if (texts.size() == 1)
        return pick("1 app: " + texts.front(), "1 app : " + texts.front());
    const std::string n = std::to_string(texts.size());
    const std::string joined = list(texts);
    return pick(n + " apps: " + joined, n + " apps : " + joined);
}

// A plan with nothing to add but some searches already tracked still goes to searches, whose zero
// case says that everything is tracked. With both counts at 0 that would be untrue, so the plain
// sentence below answers instead.
std::string summary(const AstroPlan& plan) {
    if (plan.searches != 0 || plan.alreadyTracked != 0)
        return searches(plan.searches, plan.keywords, static_cast<int64_t>(plan.countries.size()));
    return pick("Nothing to add.", "Rien à ajouter.");
}

// The French participle is feminine because it agrees with "recherche", the thing counted.
std::string alreadyTracked(int64_t count) {
    if (count == 1)
        return pick("1 already tracked", "1 déjà suivie");
    const std::string n = std::to_string(count);
    return pick(n + " already tracked", n + " déjà suivies");
}

std::string popularities(int64_t count) {
    if (count == 1)
        return pick("Apple’s popularity for 1 search, as Astro read it",
                    "popularité d'Apple pour 1 recherche, telle qu'Astro l'a lue");
    const std::string n = std::to_string(count);
    return pick("Apple’s popularity for " + n + " searches, as Astro read it",
                "popularité d'Apple pour " + n + " recherches, telle qu'Astro l'a lue");
}

// The country codes are turned into names one by one, in the order given, before they are joined;
// repeats aren't merged.
std::string outside(const std::vector<std::string>& countries) {
    std::vector<std::string> names;
    names.reserve(countries.size());
    for (const std::string& code : countries)
        names.push_back(countryName(code));
    const std::string joined = list(names);
    return pick("Left out: " + joined + " (not among the countries Keldra measures)",
                "Laissés de côté : " + joined + " (hors des pays que mesure Keldra)");
}

// Not just the opening words but the whole explanation changes with the number, in both languages,
// hence two full sentences.
std::string unreleased(const std::vector<std::string>& names) {
    const std::string joined = list(names);
    if (names.size() == 1)
        return pick(
            "Left out: " + joined + ", an app Astro keeps before its release (it has no App Store id yet)",
            "Laissée de côté : " + joined +
                ", une app qu'Astro garde avant sa sortie (elle n'a pas encore d'identifiant App Store)");
    return pick(
        "Left out: " + joined + ", apps Astro keeps before their release (they have no App Store id yet)",
        "Laissées de côté : " + joined +
            ", des apps qu'Astro garde avant leur sortie (elles n'ont pas encore d'identifiant App Store)");
}

// Each name carries its platform in brackets, passed through platformName: "appletv" is shown as
// "Apple TV", and a text it doesn't know as written in the export.
std::string otherStores(const std::vector<AstroPlan::OtherStore>& stores) {
    std::vector<std::string> texts;
    texts.reserve(stores.size());
    for (const AstroPlan::OtherStore& store : stores)
        texts.push_back(store.name + " (" + platformName(store.platform) + ")");
    const std::string joined = list(texts);
    if (texts.size() == 1)
        return pick("Left out: " + joined + ", an app on a store Keldra doesn't measure",
                    "Laissée de côté : " + joined + ", une app d'un store que Keldra ne mesure pas");
    return pick("Left out: " + joined + ", apps on stores Keldra doesn't measure",
                "Laissées de côté : " + joined + ", des apps de stores que Keldra ne mesure pas");
}

std::string skipped(const std::vector<AstroSkip>& skips) {
    struct Group {
        int64_t count;
        std::string text;
    };
    std::vector<Group> groups;
    // One pass over the skips for each reason puts the groups in reasonOrder, while the lines
    // inside a group keep the order they came in.
    for (Reason reason : reasonOrder) {
        std::vector<int64_t> lines;
        for (const AstroSkip& skip : skips) {
            if (skip.reason == reason)
                lines.push_back(skip.line);
        }
        if (lines.empty())
            continue;
        const auto count = static_cast<int64_t>(lines.size());
        groups.push_back({count, skipReason(reason, count) + " (" + lineNumbers(lines) + ")"});
    }
    std::string joined;
    for (const Group& group : groups) {
        if (!joined.empty())
            joined += ", ";
        // With a single group, its count is the total that already opens the sentence, so it is
        // left out here to avoid saying it twice.
        if (groups.size() > 1)
            joined += std::to_string(group.count) + " ";
        joined += group.text;
    }
    if (skips.size() == 1)
        return pick("1 line skipped: " + joined, "1 ligne ignorée : " + joined);
    const std::string n = std::to_string(skips.size());
    return pick(n + " lines skipped: " + joined, n + " lignes ignorées : " + joined);
}

// Names up to five left-out lines, notes or tags, then gives the cause in the wording of Notes.
// Number and French gender are worked out over all the entries, not just the five shown, so that
// the sentence also agrees with those behind "more". It expects at least one entry other than
// tagsPastCap, as there is no sentence for an empty list.
std::string leftOut(const std::vector<AstroLeftOut>& all) {
    using Part = AstroLeftOut::Part;
    // The tags past a cell's cap have a line of their own (tagsPastCap).
    std::vector<AstroLeftOut> parts;
    // Filtering into a copy first keeps both the cut at five and the remainder right: an entry
    // that isn't named here takes no place and isn't counted among the others.
    for (const AstroLeftOut& part : all)
        if (part.part != Part::tagsPastCap)
            parts.push_back(part);
    int64_t things = 0;
    bool feminine = true;  // "ligne" and "note" are, "tag" is not
    for (const AstroLeftOut& part : parts) {
        // Counts the things left out, not the entries: a single entry for 3 tags adds 3, so the
        // plural sentence is chosen although parts holds one element.
        things += part.part == Part::tags ? part.tags : 1;
        // One entry of tags makes the whole sentence masculine, as French does for a mixed group;
        // once false, the flag stays false.
        feminine = feminine && part.part != Part::tags;
    }
    std::vector<std::string> items;
    for (size_t i = 0; i < parts.size() && i < 5; ++i) {
        const AstroLeftOut& part = parts[i];
        const std::string line = std::to_string(part.line);
        switch (part.part) {
            case Part::line:
                items.push_back(pick("line " + line, "la ligne " + line));
                break;
            case Part::note:
                items.push_back(pick("the note of line " + line, "la note de la ligne " + line));
                break;
            case Part::tags:
                items.push_back(part.tags == 1
                                    ? pick("a tag of line " + line, "un tag de la ligne " + line)
                                    : pick(fmt::format("{} tags of line {}", part.tags, line),
                                           fmt::format("{} tags de la ligne {}", part.tags, line)));
                break;
            // Filtered out before this loop, so never reached; naming it keeps a compiler's
            // warning about unhandled enum values quiet.
            case Part::tagsPastCap:
                break;
        }
    }
    // The remainder counts entries, so one that holds 3 tags adds 1 here, while it adds 3 to
    // things. With 8 entries the list ends in "3 more".
    if (parts.size() > 5) {
        const std::string others = std::to_string(parts.size() - 5);
        items.push_back(pick(others + " more", others + " autres"));
    }
    const std::string joined = list(items);
    if (things == 1)
        return feminine
                   ? pick("Left out: " + joined + ", as " + Notes::hiddenCharacter(),
                          "Laissée de côté : " + joined + ", car " + Notes::hiddenCharacter())
                   : pick("Left out: " + joined + ", as " + Notes::hiddenCharacter(),
                          "Laissé de côté : " + joined + ", car il contient " + Notes::unshownCharacter());
    return feminine
               ? pick("Left out: " + joined + ", as each holds " + Notes::unshownCharacter(),
                      "Laissées de côté : " + joined + ", car chacune contient " + Notes::unshownCharacter())
               : pick("Left out: " + joined + ", as each holds " + Notes::unshownCharacter(),
                      "Laissés de côté : " + joined + ", car chacun contient " + Notes::unshownCharacter());
}

// The companion of leftOut for the entries it passes over. The number comes from
// KeywordTags::maxTags and its ending from ordinalSuffix, so the text follows a change of the cap.
std::string tagsPastCap(const std::vector<int64_t>& lines) {
    const auto cap = static_cast<int64_t>(KeywordTags::maxTags);
    const std::string nth = std::to_string(cap) + ordinalSuffix(cap);
    const std::string where = lineNumbers(lines);
    // lineNumbers returns "ligne" or "lignes" without an article, so the French text adds "de la"
    // or "des" by the same test on the number of lines.
    return pick(
        "Left out: the tags past the " + nth + " of " + where,
        "Laissés de côté : les tags au-delà du " + nth + (lines.size() == 1 ? " de la " : " des ") + where);
}

std::string importButton(int64_t count) {
    if (count == 1)
        return pick("Import 1 Search", "Importer 1 recherche");
    const std::string n = std::to_string(count);
    return pick("Import " + n + " Searches", "Importer " + n + " recherches");
}

std::string cancel() {
    return pick("Cancel", "Annuler");
}

// Only the number of searches decides between singular and plural; the apps are joined into one
// list whatever their number.
std::string done(int64_t searches, const std::vector<std::string>& apps) {
    const std::string names = list(apps);
    if (searches == 1)
        return pick("1 search added for " + names + ": measured from the next run.",
                    "1 recherche ajoutée pour " + names + " : mesurée dès la prochaine mesure.");
    const std::string n = std::to_string(searches);
    return pick(n + " searches added for " + names + ": measured from the next run.",
                n + " recherches ajoutées pour " + names + " : mesurées dès la prochaine mesure.");
}

// The sentence promises that nothing was imported, so it fits only a failure that leaves none of
// the import's data behind.
std::string failed(std::string_view detail) {
    return pick(fmt::format("The import stopped: {}. Nothing was imported.", detail),
                fmt::format("L'import s'est arrêté : {}. Rien n'a été importé.", detail));
}

// The words are the same in both languages, so there is no pick; the day has to come already
// formatted for the reader.
std::string viaAstro(std::string_view day) {
    return "via Astro, " + std::string(day);
}

std::string viaAstroHelp(std::string_view day) {
    return pick(
        fmt::format("Apple’s popularity (1 to 100) as Astro read it on {}, brought by the import. It updates "
                    "each week once Apple Ads is connected in Settings.",
                    day),
        fmt::format("La popularité d'Apple (de 1 à 100) telle qu'Astro l'a lue le {}, apportée par l'import. "
                    "Elle se met à jour chaque semaine une fois Apple Ads connecté dans les Réglages.",
                    day));
}

// Like tagged below, this gives a lower-case fragment without a full stop, to be placed inside a
// longer line.
std::string notes(int64_t n) {
    if (n == 1)
        return pick("the note of 1 keyword", "la note de 1 mot-clé");
    return pick(fmt::format("the notes of {} keywords", n), fmt::format("les notes de {} mots-clés", n));
}

std::string tagged(int64_t n) {
    if (n == 1)
        return pick("tags on 1 keyword", "des tags sur 1 mot-clé");
    return pick(fmt::format("tags on {} keywords", n), fmt::format("des tags sur {} mots-clés", n));
}

// Goes with importNotes and notesAdded: the three cover a file that adds no search, for which
// importButton and done would announce 0 searches.
std::string onlyNotes() {
    return pick("Every search is tracked already: the file brings notes and tags.",
                "Toutes les recherches sont déjà suivies : le fichier apporte des notes et des tags.");
}

std::string importNotes() {
    return pick("Import Notes and Tags", "Importer les notes et tags");
}

std::string notesAdded() {
    return pick("Notes and tags added.", "Notes et tags ajoutés.");
}

}  // namespace quorvel::Strings::Import
