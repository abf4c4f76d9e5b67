#pragma once
// Importing another tool's keyword export (a CSV file of the Astro keyword tool): the import block of
// the apps page with its preview, the outcomes of reading and importing the file, and the note on a
// popularity the import brought.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Records/Search/AstroPlan.h"

namespace quorvel::Strings::Import {

// The searches an import adds: "3 searches to add: 2 keywords in 1 country"; nothing to add reads
// the same whatever the other counts.
std::string searches(int64_t searches, int64_t keywords, int64_t countries);
// Why lines were left aside; only the French "illisible" takes a plural.
std::string skipReason(AstroSkip::Reason reason, int64_t count);
// "line 4", "lines 2, 3, 4, 5, 6 and 2 more": five numbers at most, then how many others.
std::string lineNumbers(const std::vector<int64_t>& lines);
std::string title();
std::string lead();
std::string choose();
std::string reading();
std::string notAnExport();
// A file past the rows, columns or cells that are read.
std::string tooLarge();
// An export that would add more trackings than one import adds (maxImportedSearches).
std::string tooManySearches();
std::string unreadable(std::string_view detail);
// The apps of an import in their order, a new one marked as added as the user's own.
std::string apps(const std::vector<AstroPlan::App>& apps);
std::string summary(const AstroPlan& plan);
std::string alreadyTracked(int64_t count);
std::string popularities(int64_t count);
// The countries left out, named as Strings::countryName names them.
std::string outside(const std::vector<std::string>& countries);
std::string unreleased(const std::vector<std::string>& names);
// Apps of platforms no followed store covers; Apple's platform texts get their product names.
std::string otherStores(const std::vector<AstroPlan::OtherStore>& stores);
// The lines left aside, grouped by reason in a fixed order; with several groups each one starts with
// its own count.
std::string skipped(const std::vector<AstroSkip>& skips);
// The lines, notes and tags left out as a typed one would be refused, five at most and then how many
// others, with the refusal's reason; the tags past a cell's cap are tagsPastCap's.
std::string leftOut(const std::vector<AstroLeftOut>& parts);
// The lines whose tags cell holds more than KeywordTags::maxTags tags, those past it left out.
std::string tagsPastCap(const std::vector<int64_t>& lines);
std::string importButton(int64_t count);
std::string cancel();
// The outcome of an import: the searches added and the apps that got them.
std::string done(int64_t searches, const std::vector<std::string>& apps);
std::string failed(std::string_view detail);
// "via Astro, " + day in both languages.
std::string viaAstro(std::string_view day);
std::string viaAstroHelp(std::string_view day);

// Importing keyword notes and tags from another tool's export.
std::string notes(int64_t n);
std::string tagged(int64_t n);
std::string onlyNotes();
std::string importNotes();
std::string notesAdded();

}  // namespace quorvel::Strings::Import
