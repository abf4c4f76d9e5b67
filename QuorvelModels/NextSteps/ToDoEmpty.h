#pragma once
// What the to-do page shows where an app has nothing to list: a title and its lines.
#include <string>
#include <vector>

namespace quorvel {

struct ToDoEmpty {
    std::string title;
    std::vector<std::string> lines;
    bool operator==(const ToDoEmpty&) const = default;
};

}  // namespace quorvel
