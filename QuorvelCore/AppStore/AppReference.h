#pragma once
// What a user pastes to name an app (an App Store or Google Play link, an App Store id, an Android
// package name) read as a store and a store id; the apps page, the first-run flow, the server's
// add-by-link request and the tool server's follow tools all read pasted text here.
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace quorvel {

struct AppReference {
    enum class Kind { appStore, googlePlay };

    Kind kind = Kind::appStore;
    std::string id{};  // the App Store numeric id as text, or the Android package name

    static AppReference appStore(std::string id) { return {Kind::appStore, std::move(id)}; }
    static AppReference googlePlay(std::string id) { return {Kind::googlePlay, std::move(id)}; }

    // The app named by the text, trimmed of white space and line breaks first:
    // - a link with a host ending in the App Store's web host or the older store link host gives the
    //   digits of the first "id" followed by 5 to 12 ASCII digits in its path (at most the first 12);
    // - a link with a host ending in Google Play's web host gives the value of its first query item
    //   "id" when that value is a package name (PlayPage::isPackage);
    // - a text that is no link with a host gives an App Store id when it is 5 to 12 ASCII digits, else
    //   a package when it is a package name.
    // Nothing for anything else, links to other hosts included. Host names compare case-insensitively.
    static std::optional<AppReference> parse(std::string_view text);

    bool operator==(const AppReference&) const = default;
};

}  // namespace quorvel
