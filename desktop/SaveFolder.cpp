#include "desktop/SaveFolder.h"

#include <glib.h>

#include <filesystem>
#include <system_error>

namespace quorvel::SaveFolder {

namespace {

bool isFolder(const std::optional<std::string>& path) {
    std::error_code error;
    return path && !path->empty() && std::filesystem::is_directory(*path, error);
}

}  // namespace

std::string chosen(const std::optional<std::string>& lastSave, const std::optional<std::string>& documents,
                   const std::string& home) {
    if (isFolder(lastSave))
        return *lastSave;
    if (isFolder(documents))
        return *documents;
    return home;
}

std::string forUser(const std::optional<std::string>& lastSave) {
    // GLib reads user-dirs.dirs; without a documents entry it names none.
    const char* documents = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS);
    return chosen(lastSave, documents ? std::optional<std::string>(documents) : std::nullopt,
                  g_get_home_dir());
}

std::string of(const std::string& savedPath) {
    return std::filesystem::path(savedPath).parent_path().string();
}

}  // namespace quorvel::SaveFolder
