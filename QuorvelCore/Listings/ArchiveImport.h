#pragma once
// How one import of an app's captures from the web archive ended (ListingArchive::importHistory).
//
// imported carries the counts of that call only. A failure keeps the rows and marks written before
// it; the next call resumes from them.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <variant>

#include "QuorvelCore/Base/Error.h"

namespace quorvel {

class ArchiveImport {
  public:
    // Why the archive could not be read. Also thrown between the reader's own steps.
    class Failure : public Error {
      public:
        enum class Kind { server, busy, offline, unreadable };

        // The HTTP status of a refused answer, or 0 for a transport error that is not an offline one.
        static Failure server(int64_t status);
        static Failure busy();  // the archive answered 429
        static Failure offline();
        static Failure unreadable();

        Kind kind() const { return kind_; }
        int64_t status() const { return status_; }  // 0 for every case but server
        // The case name, with the status in parentheses for a server failure: "server(503)", "busy".
        std::string code() const;

        bool operator==(const Failure& other) const {
            return kind_ == other.kind_ && status_ == other.status_;
        }

      private:
        Failure(Kind kind, int64_t status);
        Kind kind_;
        int64_t status_;
    };

    struct Imported {
        int64_t captures = 0;       // stored
        int64_t unreadable = 0;     // pages that gave no listing
        int64_t otherLanguage = 0;  // pages not in English, skipped
        bool operator==(const Imported&) const = default;
    };
    struct NoCaptures {
        bool operator==(const NoCaptures&) const = default;
    };

    static ArchiveImport imported(int64_t captures, int64_t unreadable, int64_t otherLanguage) {
        return ArchiveImport(Imported{captures, unreadable, otherLanguage});
    }
    static ArchiveImport failed(Failure failure) { return ArchiveImport(std::move(failure)); }
    // The archive holds no capture of any of the app's addresses.
    static ArchiveImport noCaptures() { return ArchiveImport(NoCaptures{}); }

    // The counts of an imported result; null for the other cases.
    const Imported* counts() const { return std::get_if<Imported>(&value_); }
    const Failure* failure() const { return std::get_if<Failure>(&value_); }
    bool isNoCaptures() const { return std::holds_alternative<NoCaptures>(value_); }

    bool operator==(const ArchiveImport&) const = default;

  private:
    using Value = std::variant<Imported, Failure, NoCaptures>;
    explicit ArchiveImport(Value value) : value_(std::move(value)) {}
    Value value_;
};

// For test failure messages: "imported(2, 1, 0)", "failed(server(503))", "noCaptures".
std::ostream& operator<<(std::ostream& out, const ArchiveImport& result);
std::ostream& operator<<(std::ostream& out, const ArchiveImport::Failure& failure);

}  // namespace quorvel
