#pragma once
// How the application model opens the process's runtime; the opener throws when the database cannot
// be opened.
#include <functional>

namespace quorvel {

struct Runtime;

using RuntimeOpener = std::function<Runtime()>;

}  // namespace quorvel
