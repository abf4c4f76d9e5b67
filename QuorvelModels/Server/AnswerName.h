#pragma once
// The name of what a request row answers, as the list of served requests writes it (RequestList.h)
// and the page's request contract reads it: a record's own name within the namespace
// ("Saved", "SidebarPresenter::Found"), "?" after one that may be null, "[]" after a list, "text" for
// a string, and "done" for ServerDone, the answer of a row that acts.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelModels/Server/ServerAnswer.h"

namespace quorvel {

namespace answerName {

// The record's name as the compiler spells it in this function's own name: g++ writes
// "… [with T = quorvel::Saved; …]", clang "… [T = quorvel::Saved]".
template <class T>
std::string_view spelled() {
    const std::string_view whole = __PRETTY_FUNCTION__;
    const size_t start = whole.find("T = ") + 4;
    return whole.substr(start, whole.find_first_of(";]", start) - start);
}

// The name without the namespace. A template or a record of no namespace of the project has no
// name the page can share.
std::string recordName(std::string_view spelled);

}  // namespace answerName

template <class T>
struct AnswerName {
    static std::string of() { return answerName::recordName(answerName::spelled<T>()); }
};

template <class T>
struct AnswerName<std::optional<T>> {
    static std::string of() { return AnswerName<T>::of() + "?"; }
};

template <class T>
struct AnswerName<std::vector<T>> {
    static std::string of() { return AnswerName<T>::of() + "[]"; }
};

template <>
struct AnswerName<std::string> {
    static std::string of() { return "text"; }
};

template <>
struct AnswerName<ServerDone> {
    static std::string of() { return "done"; }
};

}  // namespace quorvel
