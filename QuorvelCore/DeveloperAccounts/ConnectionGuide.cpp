/*
 * Supplies the id, name, benefit text and steps of each service, with one switch per question.
 * Each enumerator returns inside its switch, so the empty value at the end is left for a number
 * outside the enum. A new service needs a case in all four switches and an entry in allServices,
 * which parseService() searches.
 */
#include "QuorvelCore/DeveloperAccounts/ConnectionGuide.h"

#include "QuorvelCore/Records/Common/StoreHosts.h"
#include "QuorvelCore/Strings/Guide.h"

namespace quorvel::ConnectionGuide {

namespace {

// Nothing is put between the two parts, so the host comes without a scheme and the path starts
// with its own slash.
std::string page(std::string_view host, std::string_view path) {
    return "https://" + std::string(host) + std::string(path);
}

// Sets link and title together, which keeps the rule that one is present exactly when the other
// is. Steps written as a bare {text} leave both empty.
Step linked(std::string text, std::string link, std::string title) {
    return Step{std::move(text), std::move(link), std::move(title)};
}

}  // namespace

std::string_view rawValue(Service service) {
    switch (service) {
        case Service::appStoreConnect:
            return "appStoreConnect";
        case Service::googlePlay:
            return "googlePlay";
        case Service::appleAds:
            return "appleAds";
    }
    return {};
}

std::optional<Service> parseService(std::string_view text) {
    // Compares against rawValue(), so the ids are spelled in one place: "googlePlay" matches the
    // second entry, "GooglePlay" none.
    for (Service service : allServices) {
        if (rawValue(service) == text)
            return service;
    }
    return std::nullopt;
}

std::string title(Service service) {
    switch (service) {
        case Service::appStoreConnect:
            return "App Store Connect";
        case Service::googlePlay:
            return "Google Play";
        case Service::appleAds:
            return "Apple Ads";
    }
    return {};
}

std::string unlocks(Service service) {
    switch (service) {
        case Service::appStoreConnect:
            return Strings::Guide::ascUnlocks();
        case Service::googlePlay:
            return Strings::Guide::playUnlocks();
        case Service::appleAds:
            return Strings::Guide::adsUnlocks();
    }
    return {};
}

// The position in the vector is the step's number, so reordering entries renumbers the guide.
std::vector<Step> steps(Service service) {
    namespace Guide = Strings::Guide;
    switch (service) {
        case Service::appStoreConnect:
            return {
                linked(Guide::asc1(), page(StoreHosts::appStoreConnectConsole, "/access/integrations/api"),
                       Guide::openASC()),
                {Guide::asc2()},
                {Guide::asc3()},
                {Guide::asc4()},
            };
        // The path of the second link ends in a StoreHosts constant, so a change to that constant
        // moves this link too.
        case Service::googlePlay:
            return {
                linked(Guide::play1(), page(StoreHosts::googleCloudConsole, "/iam-admin/serviceaccounts"),
                       Guide::openCloud()),
                {Guide::play2()},
                linked(Guide::play3(),
                       page(StoreHosts::googleCloudConsole,
                            "/apis/library/" + std::string(StoreHosts::googleAndroidPublisher)),
                       Guide::openAPI()),
                linked(Guide::play4(), page(StoreHosts::googlePlayWeb, "/console"), Guide::openPlayConsole()),
                {Guide::play5()},
                {Guide::play6()},
            };
        case Service::appleAds:
            return {
                linked(Guide::ads1(), page(StoreHosts::appleAdsConsole, "/cm/app"), Guide::openAppleAds()),
                {Guide::ads2()},
                {Guide::ads3()},
                {Guide::ads4()},
                {Guide::ads5()},
            };
    }
    return {};
}

}  // namespace quorvel::ConnectionGuide
