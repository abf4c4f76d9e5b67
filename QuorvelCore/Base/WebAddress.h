#pragma once
// Small helpers for the web addresses that requests are built from and that store answers carry.
//
// Every reader that turns a text from a store answer into an address, and every builder that puts a
// user's term into a query, goes through here, so that a term can never change a query's shape and
// an answer can never hand the system something that is not an http(s) address.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvel::WebAddress {

// Keeps ASCII letters, digits and "-", ".", "_", "~"; every other byte becomes %XX (upper-case hex),
// so "&", "=", "#", "+" and spaces in a value never change the query they go into.
std::string percentEncoded(std::string_view text);

// The same, keeping also each byte of `alsoKept` as it is ("," for a list that must stay readable).
std::string percentEncoded(std::string_view text, std::string_view alsoKept);

// The text with every %XX escape decoded (either case of hex); nothing else changes, so a "+" stays
// a "+". Nothing when an escape is incomplete ("%4", "%zz") or the decoded bytes are no UTF-8.
std::optional<std::string> percentDecoded(std::string_view text);

using QueryItems = std::vector<std::pair<std::string, std::string>>;

// "name=value&name=value", names and values percent-encoded, in the given order; "" for no items.
std::string query(const QueryItems& items);

// One item of a query as the address writes it, not decoded; no value when the item has no "=".
struct QueryPart {
    std::string_view name;
    std::optional<std::string_view> value;

    bool operator==(const QueryPart&) const = default;
};

// The items of the address's query (after the first "?" that comes before any "#", up to the "#"),
// in order, views into `address`; empty items ("a&&b") are passed over. Callers decode and choose:
// the stores differ on what a "+" means and on which item of a name counts.
std::vector<QueryPart> queryParts(std::string_view address);

// The parts of an absolute address "scheme://authority/path?query#fragment", as written (views into
// `address`); nothing when it does not begin with a scheme (a letter, then letters, digits, "+", "-"
// or ".") and "://".
struct Parts {
    std::string_view scheme;
    std::string_view authority;  // up to the first "/", "?" or "#": "user@host:port"
    std::string_view host;       // without user and port, brackets kept ("[::1]"); "" for an unclosed "["

    bool operator==(const Parts&) const = default;
};
std::optional<Parts> parts(std::string_view address);

// Whether the text is an absolute http or https address with a host, made only of the characters an
// address may carry (percent escapes complete, brackets only around the host).
bool isWebAddress(std::string_view text);

// The text when it is a web address, else nothing.
std::optional<std::string> webAddress(std::optional<std::string> text);

// Whether the text is exactly two ASCII letters a-z (a country as it goes into paths and headers).
bool isCountryCode(std::string_view text);

}  // namespace quorvel::WebAddress
