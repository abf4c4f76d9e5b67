/*
 * Builds the failure values of an archive import and writes failures and results as short texts.
 * Each factory passes through the one private constructor, and codeOf supplies the wording for the
 * exception message, code() and the stream operators alike, so the three agree.
 */
#include "QuorvelCore/Listings/ArchiveImport.h"

#include <fmt/format.h>

#include <ostream>

namespace quorvel {

namespace {

std::string_view caseName(ArchiveImport::Failure::Kind kind) {
    switch (kind) {
        case ArchiveImport::Failure::Kind::server:
            return "server";
        case ArchiveImport::Failure::Kind::busy:
            return "busy";
        case ArchiveImport::Failure::Kind::offline:
            return "offline";
        case ArchiveImport::Failure::Kind::unreadable:
            return "unreadable";
    }
    // Reached for a value outside the enumeration; the switch has no default case.
    return "unreadable";
}

std::string codeOf(ArchiveImport::Failure::Kind kind, int64_t status) {
    if (kind == ArchiveImport::Failure::Kind::server)
        return fmt::format("server({})", status);
    return std::string(caseName(kind));
}

}  // namespace

// The base class is initialised before kind_ and status_, so the message is made from the
// parameters through codeOf; calling code() here would read members not yet set.
ArchiveImport::Failure::Failure(Kind kind, int64_t status)
    : Error("web archive: " + codeOf(kind, status)), kind_(kind), status_(status) {}

ArchiveImport::Failure ArchiveImport::Failure::server(int64_t status) {
    return Failure(Kind::server, status);
}
// Equality compares the status too, so the kinds without one share a fixed 0.
ArchiveImport::Failure ArchiveImport::Failure::busy() {
    return Failure(Kind::busy, 0);
}
ArchiveImport::Failure ArchiveImport::Failure::offline() {
    return Failure(Kind::offline, 0);
}
ArchiveImport::Failure ArchiveImport::Failure::unreadable() {
    return Failure(Kind::unreadable, 0);
}

std::string ArchiveImport::Failure::code() const {
    return codeOf(kind_, status_);
}

std::ostream& operator<<(std::ostream& out, const ArchiveImport::Failure& failure) {
    return out << failure.code();
}

// Asks for each case in turn; what is neither imported nor failed is noCaptures.
std::ostream& operator<<(std::ostream& out, const ArchiveImport& result) {
    if (const ArchiveImport::Imported* counts = result.counts())
        return out << "imported(" << counts->captures << ", " << counts->unreadable << ", "
                   << counts->otherLanguage << ")";
    if (const ArchiveImport::Failure* failure = result.failure())
        return out << "failed(" << *failure << ")";
    return out << "noCaptures";
}

}  // namespace quorvel
