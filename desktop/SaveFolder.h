#pragma once
// The folder a save dialog opens in: the folder of the last save while it is still there, else the
// user's documents folder (XDG_DOCUMENTS_DIR), else home. Never the program's working folder, which
// is wherever the window happened to be started from.
#include <optional>
#include <string>

namespace quorvel::SaveFolder {

// The first of the candidates that is an existing folder; home when neither is.
std::string chosen(const std::optional<std::string>& lastSave, const std::optional<std::string>& documents,
                   const std::string& home);

// The same with this user's documents folder and home, as GLib reads them.
std::string forUser(const std::optional<std::string>& lastSave);

// The folder of a saved file's path.
std::string of(const std::string& savedPath);

}  // namespace quorvel::SaveFolder
