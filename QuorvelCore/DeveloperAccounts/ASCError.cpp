/*
 * Turns an error's kind and payload into three texts: the developer name given to the base class,
 * the localised message for the user and a short form for streams. The constructor stores every
 * payload field whatever the kind, and each text picks the fields that its kind uses. A new kind
 * therefore needs a case in caseName and in message, and one in the stream operator if its payload
 * is not the plain text.
 */
#include "QuorvelCore/DeveloperAccounts/ASCError.h"

#include <ostream>

#include "QuorvelCore/Base/Joined.h"
#include "QuorvelCore/Strings/Connect.h"
#include "QuorvelCore/Strings/Listing.h"

namespace quorvel {

namespace {

// The switch has no default, so a compiler can warn when a new kind lacks a name. The last return
// serves only a value outside the enumeration.
const char* caseName(ASCError::Kind kind) {
    switch (kind) {
        case ASCError::Kind::forbidden:
            return "forbidden";
        case ASCError::Kind::languageMissing:
            return "languageMissing";
        case ASCError::Kind::customPagesUse:
            return "customPagesUse";
        case ASCError::Kind::conflict:
            return "conflict";
        case ASCError::Kind::invalid:
            return "invalid";
        case ASCError::Kind::refusedByQuorvel:
            return "refusedByQuorvel";
        case ASCError::Kind::server:
            return "server";
        case ASCError::Kind::unreadable:
            return "unreadable";
        case ASCError::Kind::partlyWritten:
            return "partlyWritten";
        case ASCError::Kind::badCredentials:
            return "badCredentials";
        case ASCError::Kind::unreadableKey:
            return "unreadableKey";
        case ASCError::Kind::notPreparable:
            return "notPreparable";
        case ASCError::Kind::noEditableVersion:
            return "noEditableVersion";
        case ASCError::Kind::noEditableAppInfo:
            return "noEditableAppInfo";
        case ASCError::Kind::offline:
            return "offline";
    }
    return "unknown";
}

}  // namespace

// The base class is initialised before the members, so the name comes from the kind parameter and
// not from kind_. The payload is left out of that name.
ASCError::ASCError(Kind kind, std::string text, std::vector<std::string> words,
                   std::vector<ListingSlot> fields, int64_t status)
    : DescribedError(std::string("ASCError.") + caseName(kind)),
      kind_(kind),
      text_(std::move(text)),
      words_(std::move(words)),
      fields_(std::move(fields)),
      status_(status) {}

// Every payload field is compared, including those that the kind leaves at their defaults.
bool ASCError::operator==(const ASCError& other) const {
    return kind_ == other.kind_ && text_ == other.text_ && words_ == other.words_ &&
           fields_ == other.fields_ && status_ == other.status_;
}

std::string ASCError::message() const {
    switch (kind_) {
        case Kind::forbidden:
            return Strings::Connect::forbidden(text_);
        case Kind::languageMissing:
            return Strings::Connect::languageMissing(text_);
        // Each word is quoted before joining, so the quotation marks enclose single words and not
        // the whole list.
        case Kind::customPagesUse: {
            std::vector<std::string> quoted;
            for (const std::string& word : words_)
                quoted.push_back(Strings::Connect::quoted(word));
            return Strings::Connect::customPagesUse(joined(quoted));
        }
        case Kind::conflict:
            return Strings::Connect::conflict(text_);
        case Kind::invalid:
            return Strings::Connect::invalid(text_);
        case Kind::refusedByQuorvel:
            return Strings::Connect::refusedByQuorvel(text_);
        // The only message built from the status; the text is empty for this kind.
        case Kind::server:
            return Strings::Connect::server(status_);
        case Kind::unreadable:
            return Strings::Connect::unreadable(text_);
        // The slots appear under their labels in the order the caller listed them, followed by the
        // reason kept in text_.
        case Kind::partlyWritten: {
            std::vector<std::string> labels;
            for (ListingSlot slot : fields_)
                labels.push_back(label(slot));
            return Strings::Connect::partlyWritten(joined(labels), text_);
        }
        case Kind::badCredentials:
            return Strings::Connect::badCredentials();
        case Kind::unreadableKey:
            return Strings::Connect::unreadableKey();
        case Kind::notPreparable:
            return Strings::Connect::notPreparable();
        case Kind::noEditableVersion:
            return Strings::Connect::noEditableVersion();
        case Kind::noEditableAppInfo:
            return Strings::Connect::noEditableAppInfo();
        case Kind::offline:
            return Strings::Connect::offline();
    }
    return {};
}

// Adds the payload that tells two errors of one kind apart. For partlyWritten that is the reason
// only; the fields are not printed.
std::ostream& operator<<(std::ostream& out, const ASCError& error) {
    out << caseName(error.kind());
    switch (error.kind()) {
        case ASCError::Kind::server:
            return out << "(" << error.status() << ")";
        case ASCError::Kind::customPagesUse:
            return out << "(" << joined(error.words()) << ")";
        default:
            // Kinds without text print the bare name, as in "offline", and so does a forbidden
            // error whose detail is empty.
            return error.text().empty() ? out : out << "(" << error.text() << ")";
    }
}

// The base class's hook for user text gives the same wording as message.
std::string ASCError::plainText() const {
    return message();
}

}  // namespace quorvel
