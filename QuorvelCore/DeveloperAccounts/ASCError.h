#pragma once
// The error of every App Store Connect operation of the listings client, with its user texts.
//
// what() names the case only: it never holds a token, a key, an answer body or the service's detail,
// so it may go into a developer log as it is.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "QuorvelCore/Base/DescribedError.h"
#include "QuorvelCore/Records/Listings/ListingSlot.h"

namespace quorvel {

class ASCError : public DescribedError {
  public:
    std::string plainText() const override;

    enum class Kind {
        forbidden,         // 403, with the service's detail
        languageMissing,   // the version or app information lacks the locale
        customPagesUse,    // the new keyword field drops words custom product pages use
        conflict,          // 409, with the detail
        invalid,           // 422, with the detail
        refusedByQuorvel,  // a request this system never sends, or a store it does not write
        server,            // 429 or 5xx after the retries, with the last status
        unreadable,        // an answer that cannot be used, with why
        partlyWritten,     // some fields stayed written after a failed write and a failed restore
        badCredentials,    // App Store Connect refused the token, or the ids are empty
        unreadableKey,     // the private key cannot be read as a P-256 key
        notPreparable,     // the proposal has a blocking finding
        noEditableVersion,
        noEditableAppInfo,
        offline,  // no connection: nothing was sent
    };

    static ASCError forbidden(std::string detail) { return ASCError(Kind::forbidden, std::move(detail)); }
    static ASCError languageMissing(std::string locale) {
        return ASCError(Kind::languageMissing, std::move(locale));
    }
    static ASCError customPagesUse(std::vector<std::string> words) {
        return ASCError(Kind::customPagesUse, {}, std::move(words));
    }
    static ASCError conflict(std::string detail) { return ASCError(Kind::conflict, std::move(detail)); }
    static ASCError invalid(std::string detail) { return ASCError(Kind::invalid, std::move(detail)); }
    static ASCError refusedByQuorvel(std::string what) {
        return ASCError(Kind::refusedByQuorvel, std::move(what));
    }
    static ASCError server(int64_t status) { return ASCError(Kind::server, {}, {}, {}, status); }
    static ASCError unreadable(std::string why) { return ASCError(Kind::unreadable, std::move(why)); }
    static ASCError partlyWritten(std::vector<ListingSlot> fields, std::string why) {
        return ASCError(Kind::partlyWritten, std::move(why), {}, std::move(fields));
    }
    static ASCError badCredentials() { return ASCError(Kind::badCredentials); }
    static ASCError unreadableKey() { return ASCError(Kind::unreadableKey); }
    static ASCError notPreparable() { return ASCError(Kind::notPreparable); }
    static ASCError noEditableVersion() { return ASCError(Kind::noEditableVersion); }
    static ASCError noEditableAppInfo() { return ASCError(Kind::noEditableAppInfo); }
    static ASCError offline() { return ASCError(Kind::offline); }

    Kind kind() const { return kind_; }
    // The text of forbidden, languageMissing, conflict, invalid, refusedByQuorvel, unreadable, and the
    // why of partlyWritten; empty otherwise.
    const std::string& text() const { return text_; }
    const std::vector<std::string>& words() const { return words_; }
    const std::vector<ListingSlot>& fields() const { return fields_; }
    int64_t status() const { return status_; }

    // The text shown to the user, in the interface language.
    std::string message() const;

    // Same case and equal payloads.
    bool operator==(const ASCError& other) const;

  private:
    explicit ASCError(Kind kind, std::string text = {}, std::vector<std::string> words = {},
                      std::vector<ListingSlot> fields = {}, int64_t status = 0);
    Kind kind_;
    std::string text_;
    std::vector<std::string> words_;
    std::vector<ListingSlot> fields_;
    int64_t status_;
};

// "server(503)", "unreadable(<why>)": for test failures.
std::ostream& operator<<(std::ostream& out, const ASCError& error);

}  // namespace quorvel
