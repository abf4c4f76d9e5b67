#pragma once
// Texts compared in both interface languages: each case runs once under English and once under
// French, through the task-local language override.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::textcases {

template <typename F>
auto in(UILanguage language, F&& body) {
    return Strings::scoped.withValue(language, std::forward<F>(body));
}

// The secret store's word as the interface names it, for expected texts that embed it.
inline std::string keychainWordIn(UILanguage language) {
    return in(language, [] { return keychainWord(); });
}
inline std::string keychainTitleWordIn(UILanguage language) {
    return in(language, [] { return keychainTitleWord(); });
}

struct TextCase {
    std::string what;
    std::function<std::string()> text;
    std::string en;
    std::string fr;
};

// One text in both languages, compared whole; printed "en | fr".
struct TextPair {
    std::string en;
    std::string fr;
    bool operator==(const TextPair&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const TextPair& pair) {
    return out << pair.en << " | " << pair.fr;
}

template <typename F>
TextPair both(F&& text) {
    return {in(UILanguage::en, text), in(UILanguage::fr, text)};
}

inline void expectBothLanguages(const std::vector<TextCase>& cases) {
    for (const TextCase& c : cases) {
        EXPECT_EQ(in(UILanguage::en, c.text), c.en) << c.what;
        EXPECT_EQ(in(UILanguage::fr, c.text), c.fr) << c.what;
    }
}

}  // namespace quorvel::textcases
