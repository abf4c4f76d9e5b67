#pragma once
// The settings page's guides for connecting App Store Connect, Google Play and Apple Ads: the
// service's name, what connecting it unlocks and the numbered steps through its own web console, some
// with a link to the right console page. The texts follow the interface language.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::ConnectionGuide {

enum class Service { appStoreConnect, googlePlay, appleAds };

inline constexpr std::array<Service, 3> allServices = {Service::appStoreConnect, Service::googlePlay,
                                                       Service::appleAds};

// "appStoreConnect", "googlePlay", "appleAds": the id the settings page sends back.
std::string_view rawValue(Service service);
// Exactly one of the raw values (case-sensitive); nothing for any other text.
std::optional<Service> parseService(std::string_view text);

struct Step {
    std::string text;
    std::optional<std::string> link{};       // an absolute address of a console page
    std::optional<std::string> linkTitle{};  // present exactly when link is

    bool operator==(const Step&) const = default;
};

// "App Store Connect", "Google Play", "Apple Ads" in every language.
std::string title(Service service);
std::string unlocks(Service service);
// 4, 6 and 5 steps, built afresh on every call.
std::vector<Step> steps(Service service);

}  // namespace quorvel::ConnectionGuide
