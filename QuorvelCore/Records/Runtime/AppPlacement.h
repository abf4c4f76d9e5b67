#pragma once
// Where the running application lies. Only an application in an applications folder can rely on the
// background agent; an unbundled one (a developer's build) is never diagnosed.
#include <filesystem>
#include <string>
#include <utility>

namespace quorvel {

class AppPlacement {
  public:
    enum class Kind { elsewhere, applications, translocated, unbundled };

    static AppPlacement elsewhere(std::string folder) {
        return AppPlacement(Kind::elsewhere, std::move(folder));
    }
    static AppPlacement applications() { return AppPlacement(Kind::applications, {}); }
    static AppPlacement translocated() { return AppPlacement(Kind::translocated, {}); }
    static AppPlacement unbundled() { return AppPlacement(Kind::unbundled, {}); }

    // The placement of this build: always `applications`, since the package manager installs it.
    static AppPlacement current() { return applications(); }
    // Where a bundle at that path lies: not ending in ".app", unbundled; a translocated copy; under
    // "/Applications/" or the home folder's "Applications/"; else elsewhere, named by its folder.
    // Both paths are taken lexically, without asking the file system.
    static AppPlacement of(const std::filesystem::path& bundle, const std::filesystem::path& home);

    Kind kind() const { return kind_; }
    // The folder of an `elsewhere` placement; empty for the others.
    const std::string& folder() const { return folder_; }

    bool operator==(const AppPlacement&) const = default;

  private:
    AppPlacement(Kind kind, std::string folder) : kind_(kind), folder_(std::move(folder)) {}
    Kind kind_;
    std::string folder_;
};

}  // namespace quorvel
