/*
 * Classifies where an application bundle lies by comparing path text alone. The checks run from
 * the most decisive to the fallback, so a translocated copy is recognised before any applications
 * folder is considered.
 */
#include "QuorvelCore/Records/Runtime/AppPlacement.h"

#include <string_view>

namespace quorvel {

namespace {

// Normal form without a trailing separator, so "Keldra.app/" still names Keldra.app.
std::filesystem::path standardized(const std::filesystem::path& path) {
    std::filesystem::path normal = path.lexically_normal();
    // The root keeps its separator, as it has no shorter form.
    if (!normal.has_filename() && normal.has_parent_path() && normal != normal.root_path())
        normal = normal.parent_path();
    return normal;
}

}  // namespace

AppPlacement AppPlacement::of(const std::filesystem::path& bundle, const std::filesystem::path& home) {
    const std::filesystem::path path = standardized(bundle);
    if (path.extension() != ".app")
        return unbundled();
    const std::string text = path.string();
    if (text.find("/AppTranslocation/") != std::string::npos)
        return translocated();
    // The closing separator keeps a sibling such as "/ApplicationsOld/Keldra.app" from matching.
    const std::string homeApplications = standardized(home).string() + "/Applications/";
    if (text.starts_with("/Applications/") || text.starts_with(homeApplications))
        return applications();
    const std::filesystem::path folder = path.parent_path();
    const std::string name = folder.filename().string();
    // A bundle directly under the root has a folder without a filename, so "/" itself is reported.
    return elsewhere(name.empty() ? folder.string() : name);
}

}  // namespace quorvel
