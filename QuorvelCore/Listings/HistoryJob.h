#pragma once
// The past-data import's shared step: the App Store page name (slug) of an app, which the web
// archive's addresses of its store page carry. Looked up once per store id and kept in the setting
// "history.slug.<store id>"; a name not found is asked again next time.
#include <optional>
#include <string>

#include "QuorvelCore/Records/TrackedApp.h"

namespace quorvel {

class HTTPTransport;
class QuorvelDatabase;

class HistoryJob {
  public:
    // The kept name, else the one read from an App Store lookup (us storefront) sent through the
    // transport, which is then kept. Nothing when the lookup fails, answers another status than 200
    // or names no page, and when the task is cancelled meanwhile. Never throws.
    static std::optional<std::string> slug(const TrackedApp& app, const QuorvelDatabase& db,
                                           HTTPTransport& transport);

    // The setting that keeps the page name of an App Store id.
    static std::string slugSetting(const std::string& storeID);
};

}  // namespace quorvel
