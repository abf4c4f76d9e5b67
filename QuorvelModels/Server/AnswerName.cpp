/*
 * Turns a type name as the compiler spells it into the shared one, by checking it and cutting off
 * the namespace prefix.
 */
#include "QuorvelModels/Server/AnswerName.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace quorvel::answerName {

std::string recordName(std::string_view spelled) {
    constexpr std::string_view project = "quorvel::";
    // A template inside the namespace passes the prefix test, so the bracket and space characters
    // are what reject it.
    if (!spelled.starts_with(project) || spelled.find_first_of("<>(){} ") != std::string_view::npos)
        throw std::logic_error("an answer with no name the page can share: " + std::string(spelled));
    return std::string(spelled.substr(project.size()));
}

}  // namespace quorvel::answerName
