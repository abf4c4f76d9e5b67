#pragma once
// The maker's addresses that the interface texts name: where users write for help, where the alert
// e-mails come from, and the product's web site. They belong to the deployment, so they live here once.
#include <string_view>

namespace quorvel::MakerAddresses {

// The support mailbox; forms a valid "mailto:" link on its own.
inline constexpr std::string_view support = "support@keldra.app";
// The sender of the alert e-mails.
inline constexpr std::string_view alertSender = "alerts@keldra.app";
// The product's web site, where a fresh copy can be downloaded.
inline constexpr std::string_view webSite = "https://keldra.app";

}  // namespace quorvel::MakerAddresses
