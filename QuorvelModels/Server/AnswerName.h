#pragma once
// The name of what a request row answers, as the list of served requests writes it (RequestList.h)
// and the page's request contract reads it: a record's own name within the namespace
// ("Saved", "SidebarPresenter::Found"), "?" after one that may be null, "[]" after a list, "text" for
// a string, and "done" for ServerDone, the answer of a row that acts.
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "QuorvelCore/Base/JSONFwd.h"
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

// The record as the server writes one made by its default constructor: its fields and their JSON
// types, which the page's contract holds its type of the record to. Empty for a record without one.
// (The writer is a parameter so that only a caller, which writes the record anyway, needs JSON.h.)
template <class T, class Writer = JSON>
std::string sample() {
    if constexpr (std::is_default_constructible_v<T>)
        return Writer(T{}).dump();
    else
        return {};
}

}  // namespace answerName

// The answer's name (of()) and, for a record, its sample (sample()): of a list or of a record that may
// be null, the record's own.
template <class T>
struct AnswerName {
    static std::string of() { return answerName::recordName(answerName::spelled<T>()); }
    static std::string sample() { return answerName::sample<T>(); }
};

template <class T>
struct AnswerName<std::optional<T>> {
    static std::string of() { return AnswerName<T>::of() + "?"; }
    static std::string sample() { return AnswerName<T>::sample(); }
};

template <class T>
struct AnswerName<std::vector<T>> {
    static std::string of() { return AnswerName<T>::of() + "[]"; }
    static std::string sample() { return AnswerName<T>::sample(); }
};

template <>
struct AnswerName<std::string> {
    static std::string of() { return "text"; }
    static std::string sample() { return {}; }
};

template <>
struct AnswerName<ServerDone> {
    static std::string of() { return "done"; }
    static std::string sample() { return {}; }
};

}  // namespace quorvel
