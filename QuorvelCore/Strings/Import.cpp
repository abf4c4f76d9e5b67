#include "QuorvelCore/Strings/Import.h"

#include <fmt/format.h>

#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Import {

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
