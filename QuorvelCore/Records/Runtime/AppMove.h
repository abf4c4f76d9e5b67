#pragma once
// The move of the running application into an applications folder. This build never moves itself
// (AppPlacement::current() is always `applications`, so the move is never offered); the plan and the
// move stay whole for the application model's move action and the texts that word a refusal.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "QuorvelCore/Records/Runtime/AppPlacement.h"
#include "QuorvelCore/Records/Runtime/BuildKind.h"

namespace quorvel {

struct AppMove {
    // Why a move cannot be planned.
    struct Refusal {
        enum class Kind { anotherAppIsThere, nowhereToWrite };
        Kind kind = Kind::nowhereToWrite;
        // The path of the item of another application already at the destination (anotherAppIsThere).
        std::string url;

        static Refusal anotherAppIsThere(std::string url) {
            return {Kind::anotherAppIsThere, std::move(url)};
        }
        static Refusal nowhereToWrite() { return {Kind::nowhereToWrite, {}}; }
        bool operator==(const Refusal&) const = default;
    };

    // Whether a folder can be written; the identifier of whatever lies at a path (absent: nothing there,
    // empty: no readable identifier); what disposes of a replaced application.
    using IsWritable = std::function<bool(const std::filesystem::path&)>;
    using IdentifierAt = std::function<std::optional<std::string>(const std::filesystem::path&)>;
    using Trash = std::function<void(const std::filesystem::path&)>;

    std::filesystem::path source;       // the application as it lies now
    std::filesystem::path destination;  // inside the chosen applications folder, under source's name
    bool replacing = false;             // the same application already lies at destination

    // A release build outside its usual place (elsewhere or translocated) that never offered it before.
    static bool offers(BuildKind build, const AppPlacement& placement, bool alreadyOffered);

    // Into "/Applications", else the home folder's "Applications", whichever can be written first. An
    // item at the destination is replaced only when it carries this application's (non-empty)
    // identifier; anything else there refuses the move, without trying the other folder.
    static std::variant<AppMove, Refusal> plan(const std::filesystem::path& source,
                                               const std::filesystem::path& home, const std::string& bundleID,
                                               const IsWritable& isWritable,
                                               const IdentifierAt& identifierAt);
    // plan for the running program on the real file system. Nothing here carries a bundle identifier,
    // so an existing item at the destination is never replaced.
    static std::variant<AppMove, Refusal> planHere();

    // Copies the application beside the destination under a hidden name, then renames it into place;
    // an application being replaced is first renamed aside and handed to `trash` only once the new
    // copy is in place. A failure undoes what was done and throws the file system's error; leftovers
    // of an interrupted move are cleared by the next one.
    void perform(const Trash& trash = toTrash) const;
    // Removes the item at the path, whatever it holds.
    static void toTrash(const std::filesystem::path& path);

    bool operator==(const AppMove&) const = default;
};

}  // namespace quorvel
