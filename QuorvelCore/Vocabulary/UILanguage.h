#pragma once
// The two interface languages, the user's stored choice among them, and the rule that picks the
// language of a process from the environment, the stored choice and the system's languages.
//
// Both types are small value classes around a plain enumeration, so that cases read UILanguage::fr
// and switch statements see every case, while the stored text and the rules stay members.
#include <array>
#include <cstdint>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

class UILanguage {
  public:
    enum Value : uint8_t { en, fr };
    static constexpr std::array<Value, 2> allCases = {en, fr};

    constexpr UILanguage(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // "en", "fr".
    std::string_view rawValue() const;
    // The locale of dates and numbers: "en_GB", "fr_FR".
    std::string_view locale() const;

    // Exactly "en" or "fr"; nothing for any other text.
    static std::optional<UILanguage> fromRaw(std::string_view text);
    // The first tag whose primary language (case-insensitive, cut at "-" or "_") is French or
    // English; English when none is.
    static UILanguage first(const std::vector<std::string>& tags);

  private:
    Value value_;
};

std::ostream& operator<<(std::ostream& out, UILanguage language);

class LanguageChoice {
  public:
    enum Value : uint8_t { system, english, french };
    static constexpr std::array<Value, 3> allCases = {system, english, french};

    // Environment variables by name.
    using Environment = std::map<std::string, std::string>;

    // The key of the choice in the preferences file.
    static constexpr std::string_view storageKey = "language";

    constexpr LanguageChoice(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // "system", "en", "fr".
    std::string_view rawValue() const;

    // The choice whose stored text this is exactly; nothing otherwise.
    static std::optional<LanguageChoice> fromRaw(std::string_view text);
    // Like fromRaw, but nothing and unknown texts mean the system choice.
    static LanguageChoice fromStored(const std::optional<std::string>& text);

    // The preferences domain of this build, read once per process.
    static const std::string& domain();

    // QUORVEL_LANGUAGE when it is exactly "en" or "fr"; else a stored "en" or "fr"; else the first
    // French or English system language; else English. Pure: reads only its arguments.
    static UILanguage resolve(const Environment& environment, const std::optional<std::string>& stored,
                              const std::vector<std::string>& preferred);

    // The system's preferred languages as the environment states them, most preferred first: the
    // parts of LANGUAGE, then the messages locale (LC_ALL, else LC_MESSAGES, else LANG). "C" and
    // "POSIX" name no language and are left out; ".codeset" and "@modifier" are cut off.
    static std::vector<std::string> systemLanguages(const Environment& environment);

  private:
    Value value_;
};

std::ostream& operator<<(std::ostream& out, LanguageChoice choice);

}  // namespace quorvel
