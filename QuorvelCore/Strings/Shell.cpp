/*
 * Words the desktop shell's refusals and failures, along with its file dialog titles. The
 * functions only build sentences: the decision to refuse is made by the caller, so each text has
 * to match the check that led to it. Most are offered to pick in English and French, and names or
 * reasons from outside are copied in unchanged.
 */
#include "QuorvelCore/Strings/Shell.h"

#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Shell {

std::string refusedProgram(std::string_view program) {
    // The view is turned into a std::string first because + doesn't join a string and a
    // string_view in the C++ standards before C++26. The same holds for the other views joined
    // here.
    return pick(
        "Keldra starts no program but its own server, not “" + std::string(program) + "”.",
        "Keldra ne lance aucun programme hormis son propre serveur, pas « " + std::string(program) + " ».");
}

std::string refusedArguments() {
    return pick("Keldra starts its server without arguments.", "Keldra lance son serveur sans arguments.");
}

std::string startFailed(std::string_view reason) {
    return pick("The Keldra server could not start: " + std::string(reason),
                "Le serveur de Keldra n'a pas pu démarrer : " + std::string(reason));
}

// Concerns writing only; refusedReadPath is its counterpart for reading, so the two shouldn't be
// swapped.
std::string refusedPath() {
    return pick("Keldra writes only to a file chosen in its own dialog.",
                "Keldra n'écrit que dans un fichier choisi dans sa propre fenêtre de dialogue.");
}

std::string refusedReadPath() {
    return pick("Keldra reads only a file chosen in its own dialog.",
                "Keldra ne lit qu'un fichier choisi dans sa propre fenêtre de dialogue.");
}

std::string refusedWrite() {
    return pick("Keldra passes its server one whole request at a time.",
                "Keldra transmet à son serveur une requête entière à la fois.");
}

std::string refusedService(std::string_view service) {
    return pick("Keldra doesn’t offer the page “" + std::string(service) + "”.",
                "Keldra n'offre pas à la page « " + std::string(service) + " ».");
}

// Names no child, so the same sentence serves whichever one the page addressed.
std::string unknownChild() {
    return pick("This server isn’t running in this window.", "Ce serveur ne tourne pas dans cette fenêtre.");
}

// The program's own failure line stays in English: it goes to standard error, for a developer.
std::string runFailed(std::string_view reason) {
    return "error while running Keldra: " + std::string(reason);
}

}  // namespace quorvel::Strings::Shell

namespace quorvel::Strings::Shell {

std::string saveTitle() {
    return pick("Save", "Enregistrer");
}
std::string openTitle() {
    return pick("Open", "Ouvrir");
}

}  // namespace quorvel::Strings::Shell
