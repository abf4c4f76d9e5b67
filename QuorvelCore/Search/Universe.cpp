/*
 * Turns universe text into entries and back. Reading splits the text into lines, trims each one,
 * reads its fields and keeps the first entry of each key. Writing runs every line it builds
 * through that same reader, so the two directions cannot drift apart: a change to what parse
 * accepts also changes what csv writes.
 */
#include "QuorvelCore/Search/Universe.h"

#include <algorithm>
#include <optional>
#include <unordered_set>

#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Base/ValidUTF8.h"

namespace quorvel::Universe {

namespace {

// The length of the line break starting at `at`, or 0 when none starts there. U+0085, U+2028 and
// U+2029 are matched on their UTF-8 bytes.
size_t lineBreak(std::string_view text, size_t at) {
    // Past the end this reads as 0, so a sequence cut off at the end of the text matches no break.
    // The unsigned cast is needed because a signed char would never equal 0xC2 or 0xE2.
    const auto byte = [&](size_t index) {
        return index < text.size() ? static_cast<unsigned char>(text[index]) : 0u;
    };
    switch (byte(at)) {
        case '\n':
        case '\r':
        case '\v':
        case '\f':
            return 1;
        case 0xC2:
            return byte(at + 1) == 0x85 ? 2 : 0;
        case 0xE2:
            return byte(at + 1) == 0x80 && (byte(at + 2) == 0xA8 || byte(at + 2) == 0xA9) ? 3 : 0;
        default:
            return 0;
    }
}

// The non-empty pieces between line breaks, in order.
std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> found;
    size_t start = 0;
    for (size_t at = 0; at < text.size();) {
        const size_t length = lineBreak(text, at);
        if (length == 0) {
            ++at;
            continue;
        }
        // CR LF counts as two breaks of one byte each; the empty piece between them is dropped
        // here, as blank lines are.
        if (at > start)
            found.push_back(text.substr(start, at - start));
        at += length;
        start = at;
    }
    if (start < text.size())
        found.push_back(text.substr(start));
    return found;
}

std::optional<Store> universeStore(std::string_view text) {
    for (Store store : stores) {
        if (storedValue(store) == text)
            return store;
    }
    return std::nullopt;
}

// The entry a trimmed, non-comment line names, or nothing.
std::optional<UniverseEntry> entry(std::string_view line) {
    std::vector<std::string_view> fields;
    // Stops after three commas and leaves the rest as the last field. "ios,us,a,b,c" gives the
    // keyword "b,c"; "ios,us,a" yields only three fields and is refused below.
    while (fields.size() < 3) {
        const size_t comma = line.find(',');
        if (comma == std::string_view::npos)
            break;
        fields.push_back(trimmed(line.substr(0, comma), " \t"));
        line.remove_prefix(comma + 1);
    }
    fields.push_back(trimmed(line, " \t"));
    if (fields.size() != 4)
        return std::nullopt;
    const std::optional<Store> store = universeStore(fields[0]);
    if (!store || fields[1].empty() || fields[2].empty() || fields[3].empty())
        return std::nullopt;
    return UniverseEntry(*store, fields[1], std::string(fields[2]), std::string(fields[3]));
}

std::string line(const UniverseEntry& entry) {
    std::string text(storedValue(entry.store));
    for (const std::string* field : {&entry.country, &entry.language, &entry.keyword}) {
        text += ',';
        text += *field;
    }
    return text;
}

}  // namespace

std::vector<UniverseEntry> parse(std::string_view text) {
    std::vector<UniverseEntry> entries;
    std::unordered_set<std::string> seen;
    for (std::string_view raw : lines(text)) {
        const std::string_view line = trimmed(raw, " \t");
        // Checked line by line, so one malformed line does not cost the others.
        if (line.empty() || line.front() == '#' || !isValidUTF8(line))
            continue;
        std::optional<UniverseEntry> read = entry(line);
        // The test of read comes first because key() needs an entry; insert reports false for a
        // key already seen.
        if (read && seen.insert(read->key()).second)
            entries.push_back(std::move(*read));
    }
    return entries;
}

std::string csv(const std::vector<UniverseEntry>& entries) {
    std::string text;
    for (const UniverseEntry& entry : entries) {
        std::string written = line(entry);
        // A keyword "a\nios,us,en,b" reads back as two entries, and a country "us,x" moves the
        // later fields along, so both are left out. Each line is parsed alone, so entries with
        // equal keys are all written.
        const std::vector<UniverseEntry> back = parse(written);
        if (back.size() != 1 || back.front() != entry)
            continue;
        text += written;
        text += '\n';
    }
    // Also reached when every entry was left out above.
    if (text.empty())
        text.push_back('\n');
    return text;
}

}  // namespace quorvel::Universe
