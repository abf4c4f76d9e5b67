// The texts of a settings file too large to read or to write, in both languages, byte for byte.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "QuorvelCore/Strings/Errors.h"
#include "support/TextCases.h"

namespace quorvel {
namespace {

using textcases::expectBothLanguages;

// Both texts name the file and the 1 MiB limit. The read text stops there, while the write text
// also says that the change isn't kept.
TEST(StringsSettingsFile, TooLargeToReadOrToWrite) {
    // The lambdas below capture this path by reference, so it has to outlive the call that runs
    // them.
    const std::filesystem::path file = "/home/u/.config/app.keldra/preferences.json";
    // preferencesUnreadable gets its reason as an errno value, here EFBIG, the standard code for a
    // file that is too large; preferencesTooLarge needs no code.
    expectBothLanguages({
        {"too large to read", [&] { return Strings::Errors::preferencesUnreadable(file, EFBIG); },
         "the settings file /home/u/.config/app.keldra/preferences.json is larger than 1 MiB, more than "
         "Keldra reads",
         "le fichier de réglages /home/u/.config/app.keldra/preferences.json dépasse 1 Mio, plus qu'Keldra "
         "n'en lit"},
        {"too large to write", [&] { return Strings::Errors::preferencesTooLarge(file); },
         "the settings file /home/u/.config/app.keldra/preferences.json would grow past 1 MiB, more than "
         "Keldra reads, so the change isn't kept",
         "le fichier de réglages /home/u/.config/app.keldra/preferences.json dépasserait 1 Mio, plus "
         "qu'Keldra n'en lit : le changement n'est pas gardé"},
    });
}

}  // namespace
}  // namespace quorvel
