#pragma once
// The outcome of one search-traffic import of an app, and the failures of the analytics reports client.
#include <cstdint>
#include <iosfwd>
#include <optional>

#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Records/Common/Day.h"

namespace quorvel {

struct AnalyticsImport {
    // what() names the case and its status only.
    class Failure : public Error {
      public:
        enum class Kind {
            server,          // a status with no case of its own, or 0 for a transport failure
            badCredentials,  // no token from the key, or 401
            notAllowed,      // 403
            offline,
            damagedFile,  // a segment that fails its checksum, its size cap or its reading
            unreadable,   // an answer that cannot be used, paging gone wrong, or a request refused here
        };
        static Failure server(int64_t status) { return Failure(Kind::server, status); }
        static Failure badCredentials() { return Failure(Kind::badCredentials); }
        static Failure notAllowed() { return Failure(Kind::notAllowed); }
        static Failure offline() { return Failure(Kind::offline); }
        static Failure damagedFile() { return Failure(Kind::damagedFile); }
        static Failure unreadable() { return Failure(Kind::unreadable); }

        Kind kind() const { return kind_; }
        int64_t status() const { return status_; }
        bool operator==(const Failure& other) const {
            return kind_ == other.kind_ && status_ == other.status_;
        }

      private:
        explicit Failure(Kind kind, int64_t status = 0);
        Kind kind_;
        int64_t status_;
    };

    enum class Kind {
        imported,     // ran without failure: `files` stored, `lastDay` of the stored traffic
        failed,       // the first failure met
        preparing,    // no report instance yet and nothing stored
        roleMissing,  // no active request and App Store Connect declined to file one
    };

    Kind kind = Kind::preparing;
    int64_t files = 0;
    std::optional<Day> lastDay{};
    std::optional<Failure> failure{};

    static AnalyticsImport imported(int64_t files, std::optional<Day> lastDay) {
        return {Kind::imported, files, lastDay, std::nullopt};
    }
    static AnalyticsImport failed(Failure failure) {
        return {Kind::failed, 0, std::nullopt, std::move(failure)};
    }
    static AnalyticsImport preparing() { return {Kind::preparing, 0, std::nullopt, std::nullopt}; }
    static AnalyticsImport roleMissing() { return {Kind::roleMissing, 0, std::nullopt, std::nullopt}; }

    bool operator==(const AnalyticsImport&) const = default;
};

std::ostream& operator<<(std::ostream& out, const AnalyticsImport::Failure& failure);
std::ostream& operator<<(std::ostream& out, const AnalyticsImport& outcome);

}  // namespace quorvel
