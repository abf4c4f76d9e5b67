#pragma once
// The live Google Play long description in the facts pack: its length and how often each tracked word
// occurs in it, so the AI knows which targeted words the description lacks. An absent length and
// absent counts mean the description was not read.
#include <cstdint>
#include <string_view>

namespace quorvel {

class Fetcher;
class QuorvelDatabase;
struct FactsPack;
struct TrackedApp;

namespace LongDescription {

// Fetches the app's details page (in the language of its Google Play market of the pack's country,
// else the pack's locale) and applies its description. Any failure, and every Apple store, leaves the
// pack as it was; trackings that cannot be read only leave the language at the pack's locale. Throws
// nothing but a cancellation; a failure that is not one of the system's errors is logged.
void read(FactsPack& pack, const TrackedApp& app, const QuorvelDatabase& db, const Fetcher& fetcher);
// The description's length in characters and every word's count. A failure leaves the pack as it was.
void apply(std::string_view description, FactsPack& pack);
// Occurrences of a tracked keyword: whole folded words in order (overlaps count), or plain folded
// substrings for a word of a script written without spaces.
int64_t count(std::string_view word, std::string_view text);

}  // namespace LongDescription

}  // namespace quorvel
